#include "ScreenTwips.h"

#include "base/Layout.h"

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

QRect toPixels(const TwipsRect& box, const TwipsPerPixel& tpp)
{
    return {qRound(box.x / tpp.x), qRound(box.y / tpp.y), qRound(box.width / tpp.x), qRound(box.height / tpp.y)};
}

void centreOnScreen(QWidget& dialog, double clientWidthTwips, double clientHeightTwips)
{
    const TwipsPerPixel tpp = twipsPerPixel(dialog);
    const QSize client(qRound(clientWidthTwips / tpp.x), qRound(clientHeightTwips / tpp.y));
    const QRect screen = dialog.screen() != nullptr ? dialog.screen()->geometry() : QRect(QPoint(), client);
    const TwipsRect corner = centredOnScreen(screen.width() * tpp.x, screen.height() * tpp.y,
        client.width() * tpp.x, client.height() * tpp.y);
    dialog.setFixedSize(client);
    dialog.move(screen.topLeft() + QPoint(qRound(corner.x / tpp.x), qRound(corner.y / tpp.y)));
}

} // namespace maruclock
