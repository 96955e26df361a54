#include "WindowPlacement.h"

#include "platform/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace maruclock {

PixelRect windowPlacement(const QWidget& window)
{
    const QRect g = window.geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void restoreWindowPlacement(QWidget& window, const PixelRect& saved)
{
    std::vector<PixelRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const QSize minimum = window.minimumSize();
    const PixelRect placed
        = placeOnScreens(saved, screens, {std::max(1, minimum.width()), std::max(1, minimum.height())});
    window.setGeometry(placed.x, placed.y, placed.width, placed.height);
}

} // namespace maruclock
