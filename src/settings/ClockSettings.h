#pragma once

#include "base/Colour.h"
#include "base/Font.h"

#include <array>
#include <cstdint>
#include <string>

namespace maruclock {

// The colours of the face.
struct FaceColours {
    Colour edge = kBlack;   // the edge ring, and the window around it in round mode
    Colour fore = kBlack;   // numerals, countdown dots and the read-out
    Colour back = kWhite;   // the face
    Colour hourHand = kBlack;
    Colour minuteHand = kBlack;
    Colour secondHand = kRed;
    friend bool operator==(const FaceColours&, const FaceColours&) = default;
};

// The program-wide user settings, held for the whole run and written back when the
// clock window closes.
struct ClockSettings {
    static constexpr int kCountdownCount = 3;

    FaceColours colours;
    Font font; // whole points
    // The preset countdowns in minutes; 0 leaves its menu item out. Any 16-bit
    // value may come from a hand-edited file and is used as it is.
    std::array<std::int16_t, kCountdownCount> countdownMinutes{};
    std::string alarmText;
    bool hourlyChime = false;

    friend bool operator==(const ClockSettings&, const ClockSettings&) = default;
};

} // namespace maruclock
