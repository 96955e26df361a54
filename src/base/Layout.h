#pragma once

#include "Rounding.h"
#include "Units.h"

namespace maruclock {

// The top-left corner, in twips, that centres a box of the given size on a screen
// of the given size: half the difference, rounded, then halved toward zero.
inline TwipsRect centredOnScreen(double screenWidth, double screenHeight, double width, double height)
{
    return {static_cast<double>(half(roundHalfEven(screenWidth - width))),
        static_cast<double>(half(roundHalfEven(screenHeight - height))), width, height};
}

} // namespace maruclock
