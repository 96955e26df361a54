#include "FaceGeometry.h"

#include "base/Rounding.h"

#include <cmath>

namespace maruclock {

namespace {

// The face uses this truncated value of pi; with it the numerals land on the exact
// pixels the clock has always drawn them on.
constexpr double kFacePi = 3.141592;

std::int32_t toTwips(double value)
{
    return static_cast<std::int32_t>(roundHalfEven(value));
}

} // namespace

FaceGeometry FaceGeometry::forClientArea(double width, double height)
{
    const double base = width < height ? width : height;
    FaceGeometry g;
    g.cx = toTwips(width * 0.5 - 15);
    g.cy = toTwips(height * 0.5 - 15);
    g.rEdge = toTwips(base * 0.47);
    g.rNum = toTwips(base * 0.4);
    g.rHour = toTwips(base * 0.32);
    g.rMin = toTwips(base * 0.39);
    g.rSec = g.rMin;
    return g;
}

TwipsPoint FaceGeometry::pointAt(double angleDegrees, std::int32_t radius) const
{
    const double t = (90 - angleDegrees) * kFacePi / 180;
    return {toTwips(radius * std::cos(t) + cx), toTwips(-std::sin(t) * radius + cy)};
}

} // namespace maruclock
