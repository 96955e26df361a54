#pragma once

#include <cstdint>

namespace maruclock {

// A point on the clock window's client area, in twips, y growing downwards.
struct FacePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const FacePoint&, const FacePoint&) = default;
};

// The face's centre and radii for a client area of width x height twips. The centre
// sits 15 twips up and left of the true middle; every radius is a fraction of the
// smaller side.
struct FaceGeometry {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::int32_t rEdge = 0; // edge circle
    std::int32_t rNum = 0;  // centres of the numerals and countdown dots
    std::int32_t rHour = 0;
    std::int32_t rMin = 0;
    std::int32_t rSec = 0;

    static FaceGeometry forClientArea(double width, double height);

    // The point at radius r and a clockwise angle in degrees from twelve o'clock.
    // Any angle works: 690 degrees points where 330 does.
    FacePoint pointAt(double angleDegrees, std::int32_t radius) const;
};

} // namespace maruclock
