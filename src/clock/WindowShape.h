#pragma once

#include "base/Units.h"

#include <vector>

namespace maruclock {

// What the round shape is computed from: the client area in twips, the screen's
// twips per pixel, and where the client area starts inside the outer window.
struct ShapeMetrics {
    TwipsSize client;
    TwipsPerPixel twipsPerPixel;
    int clientLeftInWindow = 0; // pixels
    int clientTopInWindow = 0;  // pixels
};

// The circle inscribed in the client area: the bounding box, in pixels relative to
// the outer window's top-left corner, of the centred square whose side is the
// smaller client dimension.
PixelRect inscribedCircle(const ShapeMetrics& metrics);

// One row of pixels of a shape: y, and the pixels x <= px < x + width.
struct PixelSpan {
    int y = 0;
    int x = 0;
    int width = 0;
    friend bool operator==(const PixelSpan&, const PixelSpan&) = default;
};

// The pixels whose centres lie inside the ellipse inscribed in box, row by row from
// the top; rows without such a pixel are left out.
std::vector<PixelSpan> ellipseSpans(const PixelRect& box);

} // namespace maruclock
