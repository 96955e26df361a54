/*
 * Checks which items of the popup menu are visible, enabled and checked, reading the state back
 * from the menu after each call. Every test builds its own menu, so none depends on another's
 * state.
 */
#include "clock/MenuModel.h"

#include <gtest/gtest.h>

namespace maruclock {
namespace {

// Keeps the menu's order and drops hidden items. A separator is listed as "-" whatever its
// caption, so one comparison covers both items and separators.
std::vector<std::string> visibleCaptions(const MenuModel& menu)
{
    std::vector<std::string> captions;
    for (const MenuItem& item : menu.items()) {
        if (item.visible)
            captions.push_back(item.isSeparator() ? "-" : item.caption);
    }
    return captions;
}

TEST(PopupMenuTest, CountdownItemsShowOnlyNonZeroLengths)
{
    ClockSettings settings;
    settings.countdownMinutes[0] = 0;
    settings.countdownMinutes[1] = 15;
    settings.countdownMinutes[2] = 60;
    MenuModel menu;
    menu.prepare(false, settings);
    EXPECT_EQ(visibleCaptions(menu),
        (std::vector<std::string>{"設定", "-", "常に手前", "-", "15分", "60分", "中止", "-", "終了"}));

    // The middle length stays 15, so the lengths are now 5, 15 and 0: the first item must appear
    // and the third vanish without a second prepare.
    settings.countdownMinutes[0] = 5;
    settings.countdownMinutes[2] = 0;
    menu.refreshCountdownItems(settings);
    EXPECT_EQ(visibleCaptions(menu),
        (std::vector<std::string>{"設定", "-", "常に手前", "-", "5分", "15分", "中止", "-", "終了"}));
}

TEST(PopupMenuTest, StopIsEnabledExactlyWhileACountdownRuns)
{
    MenuModel menu;
    menu.onPopup(false);
    EXPECT_FALSE(menu.item(MenuCommand::StopCountdown).enabled);
    menu.onPopup(true);
    EXPECT_TRUE(menu.item(MenuCommand::StopCountdown).enabled);
}

TEST(PopupMenuTest, TopMostCheckMarkFollowsTheState)
{
    MenuModel menu;
    menu.prepare(true, {});
    EXPECT_TRUE(menu.item(MenuCommand::TopMost).checked);
    menu.setTopMostChecked(false);
    EXPECT_FALSE(menu.item(MenuCommand::TopMost).checked);
}

} // namespace
} // namespace maruclock
