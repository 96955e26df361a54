#include "WindowShape.h"

#include "Rounding.h"

#include <cmath>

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

std::vector<PixelSpan> ellipseSpans(const PixelBox& box)
{
    std::vector<PixelSpan> spans;
    const double rx = (box.x2 - box.x1) / 2.0;
    const double ry = (box.y2 - box.y1) / 2.0;
    if (rx <= 0 || ry <= 0)
        return spans;
    const double cx = box.x1 + rx;
    const double cy = box.y1 + ry;
    for (int y = box.y1; y < box.y2; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy >= 1)
            continue;
        const double halfWidth = rx * std::sqrt(1 - dy * dy);
        // Pixel x is inside when its centre x + 0.5 lies within cx -/+ halfWidth.
        const int first = static_cast<int>(std::ceil(cx - halfWidth - 0.5));
        const int last = static_cast<int>(std::floor(cx + halfWidth - 0.5));
        if (last >= first)
            spans.push_back({y, first, last - first + 1});
    }
    return spans;
}

} // namespace maruclock
