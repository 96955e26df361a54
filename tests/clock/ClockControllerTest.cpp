/*
 * Drives ClockController through its event methods and checks what reaches the fake view: window
 * shape, caption bar, top-most state, pictures and close requests. Tests call load() first, which
 * applies the stored values and paints the first picture, so later picture counts include that
 * one. Time moves when a test sets or advances the fake clock, and the settings dialog ends
 * through closeSettings().
 */
#include "ClockFixture.h"

namespace maruclock::test {
namespace {

class ClockWindowTest : public ClockFixture {};

TEST_F(ClockWindowTest, LoadAppliesStoredStateAndPaintsOnce)
{
    // Stored switches are numbers: 0 is off and -1 is on. A Timer2 of 15 makes the second
    // countdown entry visible in the menu.
    load({{"Round", "0"}, {"TopMost", "-1"}, {"Timer2", "15"}});
    EXPECT_FALSE(clock.round());
    EXPECT_TRUE(clock.topMost());
    EXPECT_EQ(port.topMostCalls, std::vector<bool>{true});
    EXPECT_EQ(port.captionBarVisible, true);
    EXPECT_EQ(port.region, std::nullopt);
    EXPECT_EQ(clock.hourDivisions(), 12);
    EXPECT_EQ(clock.minuteDivisions(), 60);
    EXPECT_TRUE(clock.menu().item(MenuCommand::TopMost).checked);
    EXPECT_TRUE(clock.menu().item(MenuCommand::Countdown2).visible);
    EXPECT_EQ(port.pictures, 1);
}

TEST_F(ClockWindowTest, TickRepaintsOncePerWallClockSecond)
{
    time.set(at(10, 0, 0, 50));
    load();
    // The load painted at second 0; ticks in the same second do nothing.
    for (int i = 0; i < 9; ++i) {
        time.advance(100);
        clock.onTick();
    }
    EXPECT_EQ(port.pictures, 1);
    // The ticks so far have reached 10:00:00.950. Ten more seconds cross ten second boundaries,
    // which adds ten pictures to the first: 1 + 10 = 11.
    runFor(10'000);
    EXPECT_EQ(port.pictures, 11);
    EXPECT_EQ(clock.readout(), "10:00");
}

TEST_F(ClockWindowTest, FirstTickAfterALoadAtSecondZeroWaitsForTheNextSecond)
{
    time.set(at(10, 0, 0, 0));
    load();
    // The picture from the load already stands for second 0, so a tick within that second must not
    // paint it again.
    clock.onTick();
    EXPECT_EQ(port.pictures, 1);
    time.set(at(10, 0, 1, 0));
    clock.onTick();
    EXPECT_EQ(port.pictures, 2);
}

TEST_F(ClockWindowTest, ResizeRepaintsInTheNewSizeAndARoundWindowTakesTheNewCircle)
{
    load();
    // Bigger, then smaller than at first: the circle follows each size.
    for (const auto& [width, height] : {std::pair{1500.0, 3000.0}, std::pair{600.0, 450.0}}) {
        port.size = {width, height};
        clock.onResize();
        EXPECT_EQ(port.region, inscribedCircle(port.shapeMetrics())) << width << " x " << height;
    }
    ASSERT_TRUE(port.face.dial.edge.has_value());
    EXPECT_EQ(port.face.dial.edge->radius, 212); // round(450 * 0.47)

    // A rectangle stays a rectangle.
    clock.onDoubleClick();
    // Taken after the double click, which changes the region itself, so that the count shows
    // whether resizing a rectangle leaves the region alone.
    const int changes = port.regionChanges;
    port.size = {1500, 3000};
    clock.onResize();
    EXPECT_EQ(port.region, std::nullopt);
    EXPECT_EQ(port.regionChanges, changes);
}

TEST_F(ClockWindowTest, TwoDoubleClicksRestoreModeAndCaptionBar)
{
    // Two different colours show which one fills the window: the edge colour 7 while round, the
    // back colour 9 while rectangular. Round is not stored here, so the clock starts in its round
    // default.
    load({{"EdgeColor", "7"}, {"BackColor", "9"}});
    ASSERT_TRUE(clock.round());
    ASSERT_EQ(port.captionBarVisible, false);

    clock.onDoubleClick();
    EXPECT_FALSE(clock.round());
    EXPECT_EQ(port.captionBarVisible, true);
    EXPECT_EQ(port.region, std::nullopt);
    EXPECT_EQ(port.face.dial.background, 9);
    EXPECT_FALSE(port.face.dial.edge.has_value());

    clock.onDoubleClick();
    EXPECT_TRUE(clock.round());
    EXPECT_EQ(port.captionBarVisible, false);
    EXPECT_NE(port.region, std::nullopt);
    EXPECT_EQ(port.face.dial.background, 7);
    EXPECT_TRUE(port.face.dial.edge.has_value());
}

TEST_F(ClockWindowTest, TheFaceTakesTheStoredFont)
{
    // Bold is stored as -1 and italic as 1; both have to read as true.
    load({{"FontName", "IPAPGothic"}, {"FontSize", "14"}, {"FontBold", "-1"}, {"FontItalic", "1"}});
    EXPECT_EQ(port.font, (Font{"IPAPGothic", 14, true, true}));
}

TEST_F(ClockWindowTest, AlwaysOnTopSwitchesAtOnceAndMovesTheCheckMark)
{
    load();
    clock.onMenuCommand(MenuCommand::TopMost);
    EXPECT_TRUE(clock.topMost());
    EXPECT_TRUE(clock.menu().item(MenuCommand::TopMost).checked);
    clock.onMenuCommand(MenuCommand::TopMost);
    EXPECT_FALSE(clock.menu().item(MenuCommand::TopMost).checked);
    // The first false comes from load(), the other two calls from the two commands. The pictures
    // add up the same way: one from the load and one per switch.
    EXPECT_EQ(port.topMostCalls, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(port.pictures, 3);
}

TEST_F(ClockWindowTest, ExitAsksTheWindowToCloseAndDrawsNothing)
{
    load();
    clock.onMenuCommand(MenuCommand::Exit);
    EXPECT_EQ(port.closeRequests, 1);
    EXPECT_EQ(port.pictures, 1);
}

TEST_F(ClockWindowTest, UnloadWritesAllSeventeenValuesInStoreOrder)
{
    load({{"Timer1", "5"}});
    // The double click leaves round mode and the command turns top-most on, so the written Round
    // and TopMost must show the current state, 0 and -1, while Timer1 comes back unchanged.
    clock.onDoubleClick();
    clock.onMenuCommand(MenuCommand::TopMost);
    MemoryStore written;
    clock.writeSettings(written);
    const std::vector<std::string> order{"Round", "TopMost", "EdgeColor", "BackColor", "ForeColor", "HourColor",
        "MinColor", "SecColor", "FontName", "FontSize", "FontBold", "FontItalic", "Timer1", "Timer2", "Timer3",
        "Caption", "Beep"};
    EXPECT_EQ(written.writeOrder, order);
    EXPECT_EQ(written.values["Round"], "0");
    EXPECT_EQ(written.values["TopMost"], "-1");
    EXPECT_EQ(written.values["Timer1"], "5");
}

TEST_F(ClockWindowTest, SettingsCommandTurnsTopMostOffDuringTheDialogAndRefreshesAfter)
{
    load({{"TopMost", "-1"}, {"Round", "-1"}});
    const int pictures = port.pictures;
    clock.onMenuCommand(MenuCommand::Settings);
    EXPECT_TRUE(clock.settingsOpen());
    EXPECT_EQ(port.topMostDuringSettings, std::vector<bool>{false});
    // The index starts at 0, so countdownMinutes[2] belongs to the Countdown3 menu entry.
    // closeSettings() applies these edits before it tells the clock, which then has to take them
    // all up in one new picture.
    closeSettings([](ClockSettings& s) {
        s.countdownMinutes[2] = 25;
        s.colours.edge = 0x123456;
    });
    EXPECT_FALSE(clock.settingsOpen());
    EXPECT_EQ(port.topMostCalls.back(), true);
    EXPECT_EQ(clock.menu().item(MenuCommand::Countdown3).caption, "25分");
    EXPECT_TRUE(clock.menu().item(MenuCommand::Countdown3).visible);
    EXPECT_EQ(port.face.dial.background, 0x123456);
    EXPECT_EQ(port.pictures, pictures + 1);
}

TEST_F(ClockWindowTest, CancelledSettingsStillRefreshShapeAndFace)
{
    load();
    const int regionChanges = port.regionChanges;
    const int pictures = port.pictures;
    clock.onMenuCommand(MenuCommand::Settings);
    closeSettings();
    EXPECT_EQ(port.regionChanges, regionChanges + 1);
    EXPECT_EQ(port.pictures, pictures + 1);
    // One call each from the load, the opening and the closing of the dialog. The last one
    // restores the state from before, which is off here, so it is false as well.
    EXPECT_EQ(port.topMostCalls, (std::vector<bool>{false, false, false}));
}

} // namespace
} // namespace maruclock::test
