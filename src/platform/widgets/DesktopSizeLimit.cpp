#include "DesktopSizeLimit.h"

#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace maruclock {

DesktopSizeLimit::DesktopSizeLimit(QWidget& window) : QObject(&window), m_Window(window)
{
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { update(); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        update();
    });
    // Sent while the screen is still listed.
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) { update(gone); });
    update();
}

void DesktopSizeLimit::update(const QScreen* leaving)
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != leaving)
            desktop |= screen->geometry();
    }
    // No screen known: no limit to take from it.
    if (!desktop.isEmpty())
        m_Window.setMaximumSize(desktop.size().expandedTo(m_Window.minimumSize()));
    enforce();
}

bool DesktopSizeLimit::enforce()
{
    const QSize within = m_Window.size().boundedTo(m_Window.maximumSize());
    if (within == m_Window.size())
        return false;
    // Without a window manager the window was left where it stood, most of it, and
    // the caption bar's close button at its top right, perhaps off the screen.
    const PixelRect now = windowPlacement(m_Window);
    restoreWindowPlace(m_Window, {now.x, now.y, within.width(), within.height()}, {0, 0, within.width(), within.height()});
    return true;
}

} // namespace maruclock
