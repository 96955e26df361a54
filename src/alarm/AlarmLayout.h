#pragma once

#include "base/Units.h"

namespace maruclock {

// The alarm dialog as designed, in twips: its client area, the text's box (the full
// client width, this high) and the OK button.
inline constexpr double kAlarmClientWidth = 4110;
inline constexpr double kAlarmClientHeight = 2115;
inline constexpr double kAlarmTextHeight = 480;
inline constexpr double kAlarmButtonWidth = 1300;
inline constexpr double kAlarmButtonHeight = 315;

// The client area and the text box's height that hold an alarm text needing the
// given size: the design when the text fits its box, otherwise grown by what the
// text lacks in each direction, but no larger than the screen allows.
struct AlarmSize {
    TwipsSize client;
    double textHeight = 0;
    friend bool operator==(const AlarmSize&, const AlarmSize&) = default;
};
AlarmSize alarmSizeFor(TwipsSize text, TwipsSize largest);

struct AlarmLayout {
    TwipsRect text;
    TwipsRect button;
    friend bool operator==(const AlarmLayout&, const AlarmLayout&) = default;
};

// The alarm text above the OK button as one block, centred vertically; the text
// spans the full client width, the button is centred under it. All in twips.
AlarmLayout layOutAlarm(double clientWidth, double clientHeight, double textHeight, double buttonWidth,
    double buttonHeight);

} // namespace maruclock
