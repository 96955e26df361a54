/*
 * Drives the popup menu through its calls and reads each item's visible, enabled and checked flags
 * back by index. Every test starts from a new menu.
 */
#include "clock/PopupMenu.h"

#include <gtest/gtest.h>

namespace maruclock {
namespace {

std::vector<std::string> visibleCaptions(const PopupMenu& menu)
{
    std::vector<std::string> captions;
    // Separators get no special case here: they show as "-" only if that is their caption.
    for (int i = 0; i < PopupMenu::kItemCount; ++i) {
        if (menu.item(i).visible)
            captions.push_back(menu.item(i).caption);
    }
    return captions;
}

TEST(PopupMenuTest, CountdownItemsShowOnlyNonZeroLengths)
{
    ClockSettings settings;
    settings.Timer1 = 0;
    settings.Timer2 = 15;
    settings.Timer3 = 60;
    PopupMenu menu;
    menu.prepare(false, settings);
    EXPECT_EQ(visibleCaptions(menu),
        (std::vector<std::string>{"設定", "-", "常に手前", "-", "15分", "60分", "中止", "-", "終了"}));

    // Timer2 stays 15, so the first item must appear and the third go, with no second prepare.
    settings.Timer1 = 5;
    settings.Timer3 = 0;
    menu.refreshTimerItems(settings);
    EXPECT_EQ(visibleCaptions(menu),
        (std::vector<std::string>{"設定", "-", "常に手前", "-", "5分", "15分", "中止", "-", "終了"}));
}

TEST(PopupMenuTest, StopIsEnabledExactlyWhileACountdownRuns)
{
    PopupMenu menu;
    menu.onPopup(false);
    EXPECT_FALSE(menu.item(kMenuStop).enabled);
    // The same menu pops up again, so the flag must follow each call's argument.
    menu.onPopup(true);
    EXPECT_TRUE(menu.item(kMenuStop).enabled);
}

TEST(PopupMenuTest, TopMostCheckMarkFollowsTheState)
{
    PopupMenu menu;
    menu.prepare(true, {});
    EXPECT_TRUE(menu.item(kMenuTopMost).checked);
    menu.setTopMostChecked(false);
    EXPECT_FALSE(menu.item(kMenuTopMost).checked);
}

} // namespace
} // namespace maruclock
