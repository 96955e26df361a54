#pragma once

namespace maruclock {

// A control's box in twips on the dialog's client area.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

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
