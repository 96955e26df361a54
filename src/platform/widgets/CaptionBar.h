#pragma once

#include <QStyle>
#include <QWidget>

class QToolButton;

namespace maruclock {

// A small caption bar for a title-less window: close, minimise and maximise
// buttons, each optional. Its body passes mouse presses on to the window, so
// dragging the bar moves the window like dragging the window's body does.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* window);

    void setMaxButton(bool shown);
    void setMinButton(bool shown);

signals:
    void closeClicked();

private:
    QToolButton* makeButton(QStyle::StandardPixmap icon, const char* objectName);

    QToolButton* m_Minimise;
    QToolButton* m_Maximise;
    QToolButton* m_Close;
};

} // namespace maruclock
