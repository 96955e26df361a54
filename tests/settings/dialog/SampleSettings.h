#pragma once

#include "settings/ClockSettings.h"

namespace maruclock::test {

// Every field different from its default and from every other field, so a value
// shown in or written to the wrong place shows up.
inline ClockSettings distinctSettings()
{
    ClockSettings s;
    s.colours.edge = 0x102030;
    s.colours.back = 0xF0E0D0;
    s.colours.fore = 0x405060;
    s.colours.hourHand = 0x000080;
    s.colours.minuteHand = 0x7F808080; // top byte set
    s.colours.secondHand = 0x00FF00;
    s.font.family = "IPAGothic";
    s.font.points = 13;
    s.font.bold = true;
    s.font.italic = false;
    s.countdownMinutes[0] = 5;
    s.countdownMinutes[1] = 0;
    s.countdownMinutes[2] = 60;
    s.alarmText = "お茶の時間です";
    s.hourlyChime = true;
    return s;
}

} // namespace maruclock::test
