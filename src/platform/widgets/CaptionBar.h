#pragma once

#include <QWidget>

namespace maruclock {

// A small caption bar for a title-less window, with a close button. Its body passes
// mouse presses on to the window, so dragging the bar moves the window like
// dragging the window's body does.
//
// Its button is made when the bar is first shown: a round clock never shows it. It
// paints its own background rather than being an opaque child, so that the window's
// repaints stay single rectangles where they cross it.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* window);

    void setVisible(bool visible) override;

signals:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    bool m_Built = false;
};

} // namespace maruclock
