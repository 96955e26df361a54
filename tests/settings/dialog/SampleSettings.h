#pragma once

#include "settings/ClockSettings.h"

namespace maruclock::test {

// Every field different from its default and from every other field, so a value
// shown in or written to the wrong place shows up.
inline ClockSettings distinctSettings()
{
    ClockSettings s;
    s.EdgeColor = 0x102030;
    s.BackColor = 0xF0E0D0;
    s.ForeColor = 0x405060;
    s.HourColor = 0x000080;
    s.MinColor = 0x7F808080; // top byte set
    s.SecColor = 0x00FF00;
    s.FontName = "IPAGothic";
    s.FontSize = 13;
    s.FontBold = true;
    s.FontItalic = false;
    s.Timer1 = 5;
    s.Timer2 = 0;
    s.Timer3 = 60;
    s.Caption = "お茶の時間です";
    s.Beep = true;
    return s;
}

} // namespace maruclock::test
