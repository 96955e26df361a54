#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace maruclock {

// Moves a title-less window when its body (or a child that passes presses on) is
// dragged with the left button. The move starts only once the pointer has travelled
// the platform's drag distance, so clicks and double-clicks still reach the window.
class DragToMove : public QObject {
public:
    // Watches window's mouse events; lives as the window's child.
    explicit DragToMove(QWidget& window);

    // Forget a pressed button, so a press the window handles itself (a border
    // resize) does not also start a move.
    void cancel() { m_Pressed = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveWith(QPoint globalPosition);

    QWidget& m_Window;
    bool m_Pressed = false;
    bool m_Moving = false;
    QPoint m_PressGlobal;
    QPoint m_WindowAtPress;
};

} // namespace maruclock
