/*
 * Converts between Qt's window and screen geometry and the plain rectangles that the placement
 * functions work on. Each restore reads the screens and the minimum size afresh, lets limitSize or
 * placeOnScreens decide, and applies the result in one setGeometry call.
 */
#include "WindowPlacement.h"

#include "platform/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace maruclock {

namespace {

std::vector<PixelRect> availableScreens()
{
    std::vector<PixelRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return screens;
}

SizeLimits sizeLimits(const QWidget& window)
{
    const QSize minimum = window.minimumSize();
    // Qt reports 0 by 0 when no minimum is set, which becomes 1 by 1 here.
    return {std::max(1, minimum.width()), std::max(1, minimum.height())};
}

void setPlacement(QWidget& window, const PixelRect& placement)
{
    window.setGeometry(placement.x, placement.y, placement.width, placement.height);
}

} // namespace

PixelRect windowPlacement(const QWidget& window)
{
    const QRect g = window.geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void restoreWindowSize(QWidget& window, const PixelRect& saved)
{
    const PixelRect now = windowPlacement(window);
    const PixelRect sized = limitSize(saved, availableScreens(), sizeLimits(window));
    // Only the size comes from sized: a window at 50,60 restored from a saved 10,10 stays at
    // 50,60.
    setPlacement(window, {now.x, now.y, sized.width, sized.height});
}

void restoreWindowPlace(QWidget& window, const PixelRect& saved, const PixelRect& shown)
{
    setPlacement(window, placeOnScreens(saved, shown, availableScreens(), sizeLimits(window)));
}

} // namespace maruclock
