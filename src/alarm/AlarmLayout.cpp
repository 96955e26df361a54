#include "AlarmLayout.h"

#include "clock/Rounding.h"

namespace maruclock {

AlarmLayout layOutAlarm(double clientWidth, double clientHeight, double captionHeight, double buttonWidth,
    double buttonHeight)
{
    AlarmLayout layout;
    layout.caption.left = 0;
    layout.caption.top = static_cast<double>(half(roundHalfEven(clientHeight - (buttonHeight + captionHeight))));
    layout.caption.width = clientWidth;
    layout.caption.height = captionHeight;
    layout.button.left = static_cast<double>(half(roundHalfEven(clientWidth - buttonWidth)));
    layout.button.top = layout.caption.top + layout.caption.height;
    layout.button.width = buttonWidth;
    layout.button.height = buttonHeight;
    return layout;
}

} // namespace maruclock
