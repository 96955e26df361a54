#pragma once

#include <cstdint>

namespace maruclock {

// Lengths in twips (1/1440 inch), the unit the windows and the face are designed
// in, and in pixels, the unit of window shapes and pen widths. Every rectangle is
// its top-left corner and its size; y grows downwards.

// A point on the face in whole twips, as the face's arithmetic rounds them.
struct TwipsPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

// A control's or a window's box in twips.
struct TwipsRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A box in pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace maruclock
