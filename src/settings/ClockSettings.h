#pragma once

#include "clock/Colour.h"

#include <cstdint>
#include <string>

namespace maruclock {

// The program-wide user settings, held for the whole run and written back when the
// clock window closes.
struct ClockSettings {
    Colour EdgeColor = kBlack;
    Colour BackColor = kWhite;
    Colour ForeColor = kBlack;
    Colour HourColor = kBlack;
    Colour MinColor = kBlack;
    Colour SecColor = kRed;
    std::string FontName;
    std::int32_t FontSize = 0; // points
    bool FontBold = false;
    bool FontItalic = false;
    std::int16_t Timer1 = 0; // countdown lengths in minutes; 0 hides the menu item
    std::int16_t Timer2 = 0;
    std::int16_t Timer3 = 0;
    std::string Caption; // alarm text
    bool Beep = false;   // hourly chime

    friend bool operator==(const ClockSettings&, const ClockSettings&) = default;
};

} // namespace maruclock
