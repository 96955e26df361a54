/*
 * Turns lengths in twips into whole pixels by the scale of the screen a widget is on, and uses
 * that scale to size and centre dialogs.
 */
#include "ScreenTwips.h"

#include "base/Layout.h"

#include <QScreen>
#include <QWidget>

namespace maruclock {

TwipsPerPixel twipsPerPixel(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    // Zero or negative DPI would give a useless scale, so the default stands.
    if (screen == nullptr || screen->logicalDotsPerInchX() <= 0 || screen->logicalDotsPerInchY() <= 0)
        return {};
    return TwipsPerPixel::atDotsPerInch(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

QRect toPixels(const TwipsRect& box, const TwipsPerPixel& tpp)
{
    const PixelRect pixels = tpp.wholePixels(box);
    return {pixels.x, pixels.y, pixels.width, pixels.height};
}

void centreOnScreen(QWidget& dialog, double clientWidthTwips, double clientHeightTwips)
{
    const TwipsPerPixel tpp = twipsPerPixel(dialog);
    const QSize client(tpp.wholePixelsX(clientWidthTwips), tpp.wholePixelsY(clientHeightTwips));
    // Without a screen the client's own size stands in for the screen's.
    const QRect screen = dialog.screen() != nullptr ? dialog.screen()->geometry() : QRect(QPoint(), client);
    const double x = centredStart(screen.width() * tpp.x, client.width() * tpp.x);
    const double y = centredStart(screen.height() * tpp.y, client.height() * tpp.y);
    dialog.setFixedSize(client);
    // The offset counts from the screen's own corner, so a dialog on a monitor starting at x =
    // 1920 stays on it.
    dialog.move(screen.topLeft() + QPoint(tpp.wholePixelsX(x), tpp.wholePixelsY(y)));
}

} // namespace maruclock
