/*
 * Turns a client area in twips into the pixels of a round shape, in two steps that keep no state.
 * inscribedCircle() gives the bounding box in outer-window pixels, and ellipseSpans() cuts such a
 * box into one horizontal run per row.
 */
#include "WindowShape.h"

#include "base/Rounding.h"

#include <cmath>

namespace maruclock {

PixelRect inscribedCircle(const ShapeMetrics& m)
{
    const double w = m.client.width;
    const double h = m.client.height;
    const TwipsPerPixel& tpp = m.twipsPerPixel;
    const bool wide = w >= h;
    // Half the surplus of the longer side centres the square: 3000 x 2400 twips at 15 per pixel
    // gives a corner at 20 and a side of 160.
    const int cornerX = wide ? tpp.wholePixelsX((w - h) / 2) : 0;
    const int cornerY = wide ? 0 : tpp.wholePixelsY((h - w) / 2);
    const double side = wide ? tpp.pixelsY(h) : tpp.pixelsX(w);

    const int x = cornerX + m.clientLeftInWindow;
    const int y = cornerY + m.clientTopInWindow;
    // The far edge is rounded, not the side, so a fractional side can depend on the corner: 160.5
    // gives 160 at x = 0 but 161 at x = 1.
    return {x, y, static_cast<int>(roundHalfEven(side + x)) - x, static_cast<int>(roundHalfEven(side + y)) - y};
}

std::vector<PixelSpan> ellipseSpans(const PixelRect& box)
{
    std::vector<PixelSpan> spans;
    const double rx = box.width / 2.0;
    const double ry = box.height / 2.0;
    if (rx <= 0 || ry <= 0)
        return spans;
    const double cx = box.x + rx;
    const double cy = box.y + ry;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        // Skipping these rows also keeps the square root's argument positive.
        if (dy * dy >= 1)
            continue;
        // In a 4 x 4 box at 0,0 the top row has dy = -0.75 and a half width of about 1.32, which
        // covers pixels 1 and 2.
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
