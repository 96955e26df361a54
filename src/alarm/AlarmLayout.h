#pragma once

#include "base/Units.h"

namespace maruclock {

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
