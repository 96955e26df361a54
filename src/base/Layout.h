#pragma once

#include "Rounding.h"

namespace maruclock {

// Where a box of the given length starts, in twips, when centred on a screen of the
// given length: half the difference, rounded, then halved toward zero.
inline double centredStart(double screenLength, double boxLength)
{
    return static_cast<double>(half(roundHalfEven(screenLength - boxLength)));
}

} // namespace maruclock
