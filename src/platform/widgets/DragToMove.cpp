#include "DragToMove.h"

#include "X11Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace maruclock {

DragToMove::DragToMove(QWidget& window) : QObject(&window), m_Window(window)
{
    m_Window.installEventFilter(this);
}

bool DragToMove::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_Pressed = true;
            m_Moving = false;
            m_PressGlobal = mouse->globalPosition().toPoint();
            m_WindowAtPress = m_Window.pos();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_Pressed || !(mouse->buttons() & Qt::LeftButton)) {
            m_Pressed = false;
            break;
        }
        moveWith(mouse->globalPosition().toPoint());
        if (m_Moving)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_Pressed = false;
        m_Moving = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DragToMove::moveWith(QPoint globalPosition)
{
    if (!m_Moving) {
        if ((globalPosition - m_PressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        m_Moving = true;
        // The window manager moves the window from here on and the button release
        // goes to it; where there is none to ask, the window follows the pointer
        // itself. The EWMH request is sent directly, with the press position, so the
        // point grabbed stays under the pointer (QWindow::startSystemMove starts
        // from wherever the pointer is now).
        const bool byWindowManager = startWindowManagerMove(m_Window, m_PressGlobal)
            || (m_Window.windowHandle() != nullptr && m_Window.windowHandle()->startSystemMove());
        if (byWindowManager) {
            m_Pressed = false;
            m_Moving = false;
            return;
        }
    }
    m_Window.move(m_WindowAtPress + (globalPosition - m_PressGlobal));
}

} // namespace maruclock
