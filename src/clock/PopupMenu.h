#pragma once

#include "settings/ClockSettings.h"

#include <array>
#include <cstdint>
#include <string>

namespace maruclock {

// The items of the clock's popup menu, by index.
enum MenuIndex : int {
    kMenuSettings = 0,
    kMenuTopMost = 2,
    kMenuTimer1 = 4,
    kMenuTimer2 = 5,
    kMenuTimer3 = 6,
    kMenuStop = 7,
    kMenuExit = 9,
};

struct MenuItem {
    std::string caption; // "-" is a separator
    bool visible = true;
    bool enabled = true;
    bool checked = false;

    bool isSeparator() const { return caption == "-"; }
};

// The state of the popup menu; the window builds its real menu from it.
class PopupMenu {
public:
    static constexpr int kItemCount = 10;

    PopupMenu();

    // Before the first popup: the top-most check mark and the countdown items.
    void prepare(bool topMost, const ClockSettings& settings);
    // After the settings dialog: the countdown items follow the new lengths.
    void refreshTimerItems(const ClockSettings& settings);
    // As the menu opens: "stop" only while a countdown runs.
    void onPopup(bool countdownRunning);
    void setTopMostChecked(bool checked);

    const MenuItem& item(int index) const { return mnuP.at(static_cast<std::size_t>(index)); }

    // The countdown length an item starts, for kMenuTimer1..kMenuTimer3.
    static std::int16_t timerLength(int index, const ClockSettings& settings);

private:
    std::array<MenuItem, kItemCount> mnuP;
};

} // namespace maruclock
