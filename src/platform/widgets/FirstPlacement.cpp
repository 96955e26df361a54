/*
 * Records the geometry at the first show and waits for whichever comes first: a move away from it,
 * user input or the timer. Each of these ends the watch for good through finish(), and only the
 * move is answered.
 */
#include "FirstPlacement.h"

#include <QEvent>
#include <QWidget>

namespace maruclock {

namespace {

// How long after the first show a move is taken as the window manager's placement.
constexpr int kPlacingMs = 1000;

} // namespace

FirstPlacement::FirstPlacement(QWidget& window) : QObject(&window), m_Window(window)
{
    m_Moment.setSingleShot(true);
    m_Moment.setInterval(kPlacingMs);
    connect(&m_Moment, &QTimer::timeout, this, &FirstPlacement::finish);
    m_Window.installEventFilter(this);
}

bool FirstPlacement::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!m_Placing && !m_Moment.isActive()) {
            m_Asked = m_Window.geometry();
            m_Placing = true;
            m_Moment.start();
        }
        break;
    case QEvent::Move:
        if (m_Placing && m_Window.pos() != m_Asked.topLeft()) {
            // Ends the watch first, so the move requested next is not answered in turn. The size
            // stays as it is now; only the position goes back.
            finish();
            m_Window.setGeometry(QRect(m_Asked.topLeft(), m_Window.size()));
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        finish();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FirstPlacement::finish()
{
    m_Placing = false;
    m_Moment.stop();
    m_Window.removeEventFilter(this);
}

} // namespace maruclock
