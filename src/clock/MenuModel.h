#pragma once

#include "settings/ClockSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace maruclock {

enum class MenuCommand {
    Settings,
    TopMost,
    Countdown1,
    Countdown2,
    Countdown3,
    StopCountdown,
    Exit,
};

struct MenuItem {
    std::optional<MenuCommand> command; // none: a separator
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;

    bool isSeparator() const { return !command; }
};

// The state of the clock's popup menu; the window builds its real menu from it.
class MenuModel {
public:
    static constexpr std::size_t kItemCount = 10;
    using Items = std::array<MenuItem, kItemCount>;

    MenuModel();

    // Before the first popup: the top-most check mark and the countdown items.
    void prepare(bool topMost, const ClockSettings& settings);
    // After the settings dialog: the countdown items follow the new lengths.
    void refreshCountdownItems(const ClockSettings& settings);
    // As the menu opens: "stop" only while a countdown runs.
    void onPopup(bool countdownRunning);
    void setTopMostChecked(bool checked);

    // In menu order, separators included.
    const Items& items() const { return m_Items; }
    const MenuItem& item(MenuCommand command) const;

    // Which preset countdown (0..2) a command starts; none for other commands.
    static std::optional<int> countdownIndex(MenuCommand command);

private:
    MenuItem& itemOf(MenuCommand command);

    Items m_Items;
};

} // namespace maruclock
