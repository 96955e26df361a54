/*
 * Drives the clock's Settings command through the fixture and reads the effects from the recording
 * port, the menu and the settings. onMenuCommand returns with the dialog still open; closeSettings
 * then ends it, and the callback it may be given edits the settings as a confirmed dialog would.
 * Checks placed between the two calls therefore see the state during the dialog, and those after
 * closeSettings see the refresh.
 */
#include "clock/ClockFixture.h"
#include "clock/MenuModel.h"

namespace maruclock::test {
namespace {

// The Settings command around the dialog: always-on-top off while it is open, then
// restored, and the clock refreshed afterwards, confirmed or not.
class SettingsCommandTest : public ClockFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsCommandTest, CancelledDialogRunsWithoutTopMostAndStillRefreshesAfterIt)
{
    const bool storedTopMost = GetParam();
    load({{"TopMost", storedTopMost ? "-1" : "0"}, {"Timer2", "15"}});
    const ClockSettings before = settings;
    // These counts are taken after load, so whatever the port recorded before the command is left
    // out of the comparisons below.
    const std::size_t topMostCalls = port.topMostCalls.size();
    const int regionChanges = port.regionChanges;
    const int pictures = port.pictures;

    // Cancelled: the dialog edits nothing. Nothing is refreshed before it has closed.
    clock.onMenuCommand(MenuCommand::Settings);
    EXPECT_EQ(port.regionChanges, regionChanges);
    EXPECT_EQ(port.pictures, pictures);
    closeSettings();

    EXPECT_EQ(port.topMostDuringSettings, std::vector<bool>{false});
    // Two calls are expected even when "0" is stored: one for opening and one for restoring, both
    // then carrying false.
    ASSERT_EQ(port.topMostCalls.size(), topMostCalls + 2);
    EXPECT_EQ(port.topMostCalls.back(), storedTopMost);
    EXPECT_EQ(clock.topMost(), storedTopMost);
    EXPECT_EQ(settings, before);
    EXPECT_FALSE(clock.menu().item(MenuCommand::Countdown1).visible);
    EXPECT_TRUE(clock.menu().item(MenuCommand::Countdown2).visible);
    EXPECT_EQ(clock.menu().item(MenuCommand::Countdown2).caption, "15分");
    EXPECT_EQ(port.regionChanges, regionChanges + 1);
    EXPECT_EQ(port.pictures, pictures + 1);
}

INSTANTIATE_TEST_SUITE_P(TopMost, SettingsCommandTest, ::testing::Bool());

class ConfirmedSettingsTest : public ClockFixture {};

TEST_F(ConfirmedSettingsTest, ReachMenuFontAndColoursAtOnce)
{
    load({{"Timer2", "15"}, {"Round", "0"}});
    clock.onMenuCommand(MenuCommand::Settings);
    closeSettings([](ClockSettings& s) {
        s.countdownMinutes[0] = 5;
        s.countdownMinutes[1] = 0;
        s.font.family = "IPAGothic";
        s.font.points = 20;
        s.font.italic = true;
        s.colours.back = 0x336699;
    });

    EXPECT_EQ(clock.menu().item(MenuCommand::Countdown1).caption, "5分");
    EXPECT_TRUE(clock.menu().item(MenuCommand::Countdown1).visible);
    // The 0 in slot 1 hides an item that the loaded 15 had made visible.
    EXPECT_FALSE(clock.menu().item(MenuCommand::Countdown2).visible);
    EXPECT_EQ(port.font, (Font{"IPAGothic", 20, false, true}));
    EXPECT_EQ(port.face.dial.background, 0x336699); // rectangular: the window takes BackColor
}

} // namespace
} // namespace maruclock::test
