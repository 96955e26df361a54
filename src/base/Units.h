#pragma once

#include "Rounding.h"

#include <cstdint>

namespace maruclock {

// Lengths in twips (1/1440 inch), the unit the windows and the face are designed
// in, and in pixels, the unit of window shapes and pen widths. Every rectangle is
// its top-left corner and its size; y grows downwards.

inline constexpr double kTwipsPerInch = 1440;

// A point on the face in whole twips, as the face's arithmetic rounds them.
struct TwipsPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

struct TwipsSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const TwipsSize&, const TwipsSize&) = default;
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

// The one conversion between twips and pixels: a screen's twips per
// device-independent pixel, across and down (1440 divided by its logical DPI, 15 at
// 96 DPI). Whole pixels are rounded half to even, as every rounding of the clock.
struct TwipsPerPixel {
    double x = 15;
    double y = 15;

    static TwipsPerPixel atDotsPerInch(double dpiX, double dpiY) { return {kTwipsPerInch / dpiX, kTwipsPerInch / dpiY}; }
    double dotsPerInchX() const { return kTwipsPerInch / x; }
    double dotsPerInchY() const { return kTwipsPerInch / y; }

    double pixelsX(double twips) const { return twips / x; }
    double pixelsY(double twips) const { return twips / y; }
    int wholePixelsX(double twips) const { return static_cast<int>(roundHalfEven(pixelsX(twips))); }
    int wholePixelsY(double twips) const { return static_cast<int>(roundHalfEven(pixelsY(twips))); }
    PixelRect wholePixels(const TwipsRect& box) const
    {
        return {wholePixelsX(box.x), wholePixelsY(box.y), wholePixelsX(box.width), wholePixelsY(box.height)};
    }

    TwipsSize twips(double widthPixels, double heightPixels) const { return {widthPixels * x, heightPixels * y}; }
};

} // namespace maruclock
