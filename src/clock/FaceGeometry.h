#pragma once

#include "base/Units.h"

#include <cstdint>

namespace maruclock {

// The face's centre and radii for a client area of width x height twips. The centre
// sits 15 twips up and left of the true middle; every radius is a fraction of the
// smaller side. All in twips.
struct FaceGeometry {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::int32_t rEdge = 0; // edge circle
    std::int32_t rNum = 0;  // centres of the numerals and countdown dots
    std::int32_t rHour = 0;
    std::int32_t rMin = 0;
    std::int32_t rSec = 0;

    static FaceGeometry forClientArea(double width, double height);

    TwipsPoint centre() const { return {cx, cy}; }
    // The point at radius r and a clockwise angle in degrees from twelve o'clock.
    // Any angle works: 690 degrees points where 330 does.
    TwipsPoint pointAt(double angleDegrees, std::int32_t radius) const;
};

} // namespace maruclock
