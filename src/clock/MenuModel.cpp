/*
 * Keeps the popup menu's ten items in a fixed order and changes only their captions and flags
 * afterwards. Preset lengths flow from the settings into the three countdown items, the running
 * state into the stop item. Changes look their item up by command, so they don't depend on its
 * position.
 */
#include "MenuModel.h"

#include "base/Translation.h"

#include <algorithm>
#include <utility>

namespace maruclock {

namespace {

// Position i here pairs with countdownMinutes[i] in the settings, and countdownIndex() returns the
// same position, so the order must follow the presets.
constexpr std::array<MenuCommand, ClockSettings::kCountdownCount> kCountdownCommands{
    MenuCommand::Countdown1, MenuCommand::Countdown2, MenuCommand::Countdown3};

MenuItem separator()
{
    return {};
}

MenuItem command(MenuCommand which, std::string caption = {})
{
    return {which, std::move(caption)};
}

} // namespace

// The countdown items start visible but without a caption; prepare() has to run before the menu is
// shown.
MenuModel::MenuModel()
    : m_Items{command(MenuCommand::Settings, translated("MenuModel", "設定")), separator(),
          command(MenuCommand::TopMost, translated("MenuModel", "常に手前")), separator(),
          command(MenuCommand::Countdown1), command(MenuCommand::Countdown2), command(MenuCommand::Countdown3),
          command(MenuCommand::StopCountdown, translated("MenuModel", "中止")), separator(),
          command(MenuCommand::Exit, translated("MenuModel", "終了"))}
{
}

void MenuModel::prepare(bool topMost, const ClockSettings& settings)
{
    setTopMostChecked(topMost);
    refreshCountdownItems(settings);
}

void MenuModel::refreshCountdownItems(const ClockSettings& settings)
{
    for (std::size_t i = 0; i < kCountdownCommands.size(); ++i) {
        const std::int16_t minutes = settings.countdownMinutes[i];
        MenuItem& countdown = itemOf(kCountdownCommands[i]);
        //: A countdown of %1 minutes.
        countdown.caption = withArgument(translated("MenuModel", "%1分"), std::to_string(minutes));
        // Lengths of 3, 5 and 0 show the first two presets and hide the third.
        countdown.visible = minutes != 0;
    }
}

void MenuModel::onPopup(bool countdownRunning)
{
    itemOf(MenuCommand::StopCountdown).enabled = countdownRunning;
}

void MenuModel::setTopMostChecked(bool checked)
{
    itemOf(MenuCommand::TopMost).checked = checked;
}

const MenuItem& MenuModel::item(MenuCommand which) const
{
    // The cast lets both accessors share one search; itemOf() itself changes nothing, and the item
    // goes out as const.
    return const_cast<MenuModel*>(this)->itemOf(which);
}

// Separators hold no command, so they compare unequal to every value searched for.
MenuItem& MenuModel::itemOf(MenuCommand which)
{
    // Every command has its item, so the search always ends on it.
    return *std::find_if(m_Items.begin(), m_Items.end(), [which](const MenuItem& item) { return item.command == which; });
}

std::optional<int> MenuModel::countdownIndex(MenuCommand which)
{
    const auto found = std::find(kCountdownCommands.begin(), kCountdownCommands.end(), which);
    if (found == kCountdownCommands.end())
        return std::nullopt;
    // The distance from the start is the preset number: Countdown2 gives 1.
    return static_cast<int>(found - kCountdownCommands.begin());
}

} // namespace maruclock
