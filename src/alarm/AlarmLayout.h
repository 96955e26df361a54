#pragma once

#include "platform/TwipsGeometry.h"

namespace maruclock {

struct AlarmLayout {
    TwipsRect caption;
    TwipsRect button;
    friend bool operator==(const AlarmLayout&, const AlarmLayout&) = default;
};

// The alarm text above the OK button as one block, centred vertically; the text
// spans the full client width, the button is centred under it.
AlarmLayout layOutAlarm(double clientWidth, double clientHeight, double captionHeight, double buttonWidth,
    double buttonHeight);

} // namespace maruclock
