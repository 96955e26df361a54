#include "ClockFixture.h"

namespace maruclock::test {
namespace {

class ClockWindowTest : public ClockFixture {};

TEST_F(ClockWindowTest, LoadAppliesStoredStateAndPaintsOnce)
{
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
    EXPECT_EQ(port.face.pictures(), 1);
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
    EXPECT_EQ(port.face.pictures(), 1);
    runFor(10'000);
    EXPECT_EQ(port.face.pictures(), 11);
    EXPECT_EQ(clock.readout(), "10:00");
}

TEST_F(ClockWindowTest, FirstTickAfterALoadAtSecondZeroWaitsForTheNextSecond)
{
    time.set(at(10, 0, 0, 0));
    load();
    clock.onTick();
    EXPECT_EQ(port.face.pictures(), 1);
    time.set(at(10, 0, 1, 0));
    clock.onTick();
    EXPECT_EQ(port.face.pictures(), 2);
}

TEST_F(ClockWindowTest, ResizeRepaintsInTheNewSizeAndARoundWindowTakesTheNewCircle)
{
    load();
    // Bigger, then smaller than at first: the circle follows each size.
    for (const auto& [width, height] : {std::pair{1500.0, 3000.0}, std::pair{600.0, 450.0}}) {
        port.face.resize(width, height);
        clock.onResize();
        EXPECT_EQ(port.region, inscribedCircle(port.shapeMetrics())) << width << " x " << height;
    }
    EXPECT_EQ(port.face.opsOf(RecordingSurface::Kind::Circle).at(0).radius, 212); // round(450 * 0.47)

    // A rectangle stays a rectangle.
    clock.onDoubleClick();
    const int changes = port.regionChanges;
    port.face.resize(1500, 3000);
    clock.onResize();
    EXPECT_EQ(port.region, std::nullopt);
    EXPECT_EQ(port.regionChanges, changes);
}

TEST_F(ClockWindowTest, TwoDoubleClicksRestoreModeAndCaptionBar)
{
    load({{"EdgeColor", "7"}, {"BackColor", "9"}});
    ASSERT_TRUE(clock.round());
    ASSERT_EQ(port.captionBarVisible, false);

    clock.onDoubleClick();
    EXPECT_FALSE(clock.round());
    EXPECT_EQ(port.captionBarVisible, true);
    EXPECT_EQ(port.region, std::nullopt);
    EXPECT_EQ(port.face.backColor(), 9);
    EXPECT_TRUE(port.face.opsOf(RecordingSurface::Kind::Circle).empty());

    clock.onDoubleClick();
    EXPECT_TRUE(clock.round());
    EXPECT_EQ(port.captionBarVisible, false);
    EXPECT_NE(port.region, std::nullopt);
    EXPECT_EQ(port.face.backColor(), 7);
    EXPECT_EQ(port.face.opsOf(RecordingSurface::Kind::Circle).size(), 1u);
}

TEST_F(ClockWindowTest, ApplyShapeSetsTheFaceFont)
{
    load({{"FontName", "IPAPGothic"}, {"FontSize", "14"}, {"FontBold", "-1"}, {"FontItalic", "1"}});
    EXPECT_EQ(port.face.font(), (Font{"IPAPGothic", 14, true, true}));
}

TEST_F(ClockWindowTest, AlwaysOnTopSwitchesAtOnceAndMovesTheCheckMark)
{
    load();
    clock.onMenuCommand(MenuCommand::TopMost);
    EXPECT_TRUE(clock.topMost());
    EXPECT_TRUE(clock.menu().item(MenuCommand::TopMost).checked);
    clock.onMenuCommand(MenuCommand::TopMost);
    EXPECT_FALSE(clock.menu().item(MenuCommand::TopMost).checked);
    EXPECT_EQ(port.topMostCalls, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(port.face.pictures(), 3);
}

TEST_F(ClockWindowTest, ExitAsksTheWindowToCloseAndDrawsNothing)
{
    load();
    clock.onMenuCommand(MenuCommand::Exit);
    EXPECT_EQ(port.closeRequests, 1);
    EXPECT_EQ(port.face.pictures(), 1);
}

TEST_F(ClockWindowTest, UnloadWritesAllSeventeenValuesInStoreOrder)
{
    load({{"Timer1", "5"}});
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
    port.whileSettingsOpen = [](ClockSettings& s) {
        s.countdownMinutes[2] = 25;
        s.colours.edge = 0x123456;
    };
    const int pictures = port.face.pictures();
    clock.onMenuCommand(MenuCommand::Settings);
    EXPECT_EQ(port.topMostDuringSettings, std::vector<bool>{false});
    EXPECT_EQ(port.topMostCalls.back(), true);
    EXPECT_EQ(clock.menu().item(MenuCommand::Countdown3).caption, "25分");
    EXPECT_TRUE(clock.menu().item(MenuCommand::Countdown3).visible);
    EXPECT_EQ(port.face.backColor(), 0x123456);
    EXPECT_EQ(port.face.pictures(), pictures + 1);
}

TEST_F(ClockWindowTest, CancelledSettingsStillRefreshShapeAndFace)
{
    load();
    const int regionChanges = port.regionChanges;
    const int pictures = port.face.pictures();
    clock.onMenuCommand(MenuCommand::Settings);
    EXPECT_EQ(port.regionChanges, regionChanges + 1);
    EXPECT_EQ(port.face.pictures(), pictures + 1);
    EXPECT_EQ(port.topMostCalls, (std::vector<bool>{false, false, false}));
}

} // namespace
} // namespace maruclock::test
