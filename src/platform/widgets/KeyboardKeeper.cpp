#include "KeyboardKeeper.h"

#include "X11Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace maruclock {

namespace {

// A window manager that gives a window the keyboard as it maps it does so within a
// turn or two of its event loop; a user's own move to the window comes later.
constexpr qint64 kMapFocusMs = 1000;

} // namespace

void keepKeyboardWhereItIs(QWidget& window)
{
    markNextMapNotByTheUser(window);
    if (windowManagerFocusesMappedWindows())
        new KeyboardKeeper(window);
}

KeyboardKeeper::KeyboardKeeper(QWidget& window) : QObject(&window), m_Window(window), m_HadKeyboard(activeX11Window())
{
    m_Since.start();
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyboardKeeper::stop()
{
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (m_Since.elapsed() > kMapFocusMs) {
        stop();
        return false;
    }
    if (watched == &m_Window && event->type() == QEvent::WindowActivate) {
        if (m_HadKeyboard != 0 && m_HadKeyboard != m_Window.winId())
            activateX11Window(m_Window, m_HadKeyboard);
        return false;
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
        || event->type() == QEvent::ShortcutOverride;
    return key && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &m_Window;
}

} // namespace maruclock
