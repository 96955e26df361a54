#include "WindowShape.h"

#include "Rounding.h"

namespace maruclock {

namespace {

int toPixels(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

} // namespace

PixelBox inscribedCircle(const ShapeMetrics& m)
{
    const double w = m.clientWidthTwips;
    const double h = m.clientHeightTwips;
    const bool wide = w >= h;
    const int cornerX = wide ? toPixels((w - h) / 2 / m.twipsPerPixelX) : 0;
    const int cornerY = wide ? 0 : toPixels((h - w) / 2 / m.twipsPerPixelY);
    const double side = wide ? h / m.twipsPerPixelY : w / m.twipsPerPixelX;

    PixelBox box;
    box.x1 = cornerX + m.clientLeftInWindow;
    box.y1 = cornerY + m.clientTopInWindow;
    box.x2 = toPixels(side + box.x1);
    box.y2 = toPixels(side + box.y1);
    return box;
}

} // namespace maruclock
