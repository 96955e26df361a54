#include "AlarmLayout.h"

#include "base/Rounding.h"

namespace maruclock {

AlarmLayout layOutAlarm(double clientWidth, double clientHeight, double textHeight, double buttonWidth,
    double buttonHeight)
{
    AlarmLayout layout;
    layout.text.x = 0;
    layout.text.y = static_cast<double>(half(roundHalfEven(clientHeight - (buttonHeight + textHeight))));
    layout.text.width = clientWidth;
    layout.text.height = textHeight;
    layout.button.x = static_cast<double>(half(roundHalfEven(clientWidth - buttonWidth)));
    layout.button.y = layout.text.y + layout.text.height;
    layout.button.width = buttonWidth;
    layout.button.height = buttonHeight;
    return layout;
}

} // namespace maruclock
