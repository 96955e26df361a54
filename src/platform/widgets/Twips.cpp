/*
 * Works out a screen's twips per pixel from its logical DPI: 120 DPI gives 1440 / 120 = 12.
 */
#include "Twips.h"

#include <QScreen>
#include <QWidget>

namespace maruclock {

TwipsPerPixel twipsPerPixel(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (screen == nullptr || screen->logicalDotsPerInchX() <= 0 || screen->logicalDotsPerInchY() <= 0)
        return {};
    return {1440.0 / screen->logicalDotsPerInchX(), 1440.0 / screen->logicalDotsPerInchY()};
}

} // namespace maruclock
