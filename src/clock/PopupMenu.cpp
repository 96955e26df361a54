/*
 * Holds the popup menu's state as items addressed by fixed index. The MenuIndex values must match
 * the positions in the constructor's list, separators counted. Settings fill in the three timer
 * items, and the other setters each change one flag.
 */
#include "PopupMenu.h"

#include <stdexcept>

namespace maruclock {

PopupMenu::PopupMenu()
    : mnuP{{{"設定"}, {"-"}, {"常に手前"}, {"-"}, {""}, {""}, {""}, {"中止"}, {"-"}, {"終了"}}}
{
}

void PopupMenu::prepare(bool topMost, const ClockSettings& settings)
{
    setTopMostChecked(topMost);
    refreshTimerItems(settings);
}

void PopupMenu::refreshTimerItems(const ClockSettings& settings)
{
    for (int index = kMenuTimer1; index <= kMenuTimer3; ++index) {
        const std::int16_t minutes = timerLength(index, settings);
        MenuItem& timerItem = mnuP.at(static_cast<std::size_t>(index));
        timerItem.caption = std::to_string(minutes) + "分";
        // A length of 0 hides the item, though its caption is still set.
        timerItem.visible = minutes != 0;
    }
}

void PopupMenu::onPopup(bool countdownRunning)
{
    mnuP.at(kMenuStop).enabled = countdownRunning;
}

void PopupMenu::setTopMostChecked(bool checked)
{
    mnuP.at(kMenuTopMost).checked = checked;
}

// Indexes outside the three timer items throw, so callers must check the index first.
std::int16_t PopupMenu::timerLength(int index, const ClockSettings& settings)
{
    switch (index) {
    case kMenuTimer1:
        return settings.Timer1;
    case kMenuTimer2:
        return settings.Timer2;
    case kMenuTimer3:
        return settings.Timer3;
    default:
        throw std::out_of_range("not a countdown item");
    }
}

} // namespace maruclock
