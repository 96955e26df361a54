#pragma once

#include <algorithm>
#include <string>

namespace maruclock {

// A font as the settings hold it and the face and the settings dialog show it. The
// stored size is whole points; the dialog may hold a fractional size until OK
// rounds it.
struct Font {
    std::string family; // empty: the toolkit's default family
    double points = 9;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// Sizes beyond these are no face anyone can read; showing them would only cost
// memory, so the face and the font sample show them at the nearer end. The stored
// setting keeps whatever was written.
inline constexpr double kMinimumShownPoints = 1;
inline constexpr double kMaximumShownPoints = 500;

inline double shownPoints(double points)
{
    return std::clamp(points, kMinimumShownPoints, kMaximumShownPoints);
}

} // namespace maruclock
