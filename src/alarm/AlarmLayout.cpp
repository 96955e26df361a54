/*
 * Sizes the alarm dialog around its text, then places text and button in it. Both functions are
 * pure arithmetic in twips, so the caller measures the text and supplies the screen limit.
 */
#include "AlarmLayout.h"

#include "base/Rounding.h"

#include <algorithm>

namespace maruclock {

AlarmSize alarmSizeFor(TwipsSize text, TwipsSize largest)
{
    AlarmSize size{{kAlarmClientWidth, kAlarmClientHeight}, kAlarmTextHeight};
    if (text.width > kAlarmClientWidth)
        size.client.width = std::min(text.width, std::max(largest.width, kAlarmClientWidth));
    if (text.height > kAlarmTextHeight) {
        // The client and the text box grow by the same amount, so the space around the button
        // stays as designed. A text 900 high lacks 420; with largest.height 2400 only 285 is
        // granted, giving 2400 and 765.
        const double grown = std::min(text.height - kAlarmTextHeight, std::max(0.0, largest.height - kAlarmClientHeight));
        size.client.height += grown;
        size.textHeight += grown;
    }
    return size;
}

AlarmLayout layOutAlarm(double clientWidth, double clientHeight, double textHeight, double buttonWidth,
    double buttonHeight)
{
    AlarmLayout layout;
    layout.text.x = 0;
    // Rounded before halving: 2115 - (315 + 480) = 1320 puts the text at 660 and the button at
    // 1140.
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
