#pragma once

#include <QWidget>

namespace maruclock {

// A small caption bar for a title-less window, with a close button. Its body passes
// mouse presses on to the window, so dragging the bar moves the window like
// dragging the window's body does.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* window);

signals:
    void closeClicked();
};

} // namespace maruclock
