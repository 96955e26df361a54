#pragma once

#include "clock/Rounding.h"

namespace maruclock {

// Positions and sizes in twips (1/1440 inch), the unit the windows are designed in.
struct TwipsPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

// A control's box on its parent, in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The top-left corner, in twips, that centres a dialog on the screen.
inline TwipsPoint centredOnScreen(double screenWidth, double screenHeight, double dialogWidth, double dialogHeight)
{
    return {static_cast<double>(half(roundHalfEven(screenWidth - dialogWidth))),
        static_cast<double>(half(roundHalfEven(screenHeight - dialogHeight)))};
}

} // namespace maruclock
