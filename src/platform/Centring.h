#pragma once

#include "clock/Rounding.h"

namespace maruclock {

struct TwipsPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

// The top-left corner, in twips, that centres a dialog on the screen.
inline TwipsPoint centredOnScreen(double screenWidth, double screenHeight, double dialogWidth, double dialogHeight)
{
    return {static_cast<double>(half(roundHalfEven(screenWidth - dialogWidth))),
        static_cast<double>(half(roundHalfEven(screenHeight - dialogHeight)))};
}

} // namespace maruclock
