/*
 * Tests the countdown in two layers: CountdownStopwatch alone, given a wall clock and a steady
 * clock reading on each call, and then the clock controller with its read-out, alarm and menu. The
 * fake time source moves on with advance(), while jumpWallClock() changes the wall clock without
 * any time passing, which separates real waiting from clock changes. In the controller tests a
 * menu command starts the countdown and runFor() carries it on in ticks of 100 ms.
 */
#include "ClockFixture.h"
#include "clock/Countdown.h"
#include "settings/StoredSettings.h"

namespace maruclock::test {
namespace {

TEST(CountdownTimerTest, CountsWholeSecondsFromTheStartingSecond)
{
    FakeTimeSource time(at(10, 0, 0, 450));
    CountdownStopwatch timer;
    timer.start(time.now(), time.steadyMilliseconds());
    // From 10:00:00.450 this reaches .999, still the starting second. One more millisecond begins
    // the next second and counts as 1, though only 550 ms have passed.
    time.advance(549);
    EXPECT_EQ(timer.elapsedSeconds(time.now(), time.steadyMilliseconds()), 0);
    time.advance(1);
    EXPECT_EQ(timer.elapsedSeconds(time.now(), time.steadyMilliseconds()), 1);
    time.advance(59'000);
    EXPECT_EQ(timer.elapsedSeconds(time.now(), time.steadyMilliseconds()), 60);
}

TEST(CountdownTimerTest, WallClockJumpsDoNotChangeTheElapsedTime)
{
    struct Case { const char* what; std::int64_t jumpMs; };
    const Case cases[] = {
        {"clocks go back an hour", -3'600'000},
        {"clocks go forward an hour", 3'600'000},
        {"manual change by a day", 86'400'000},
        {"step back by 5 s", -5'000},
    };
    for (const Case& c : cases) {
        FakeTimeSource time(at(1, 58, 0));
        CountdownStopwatch timer;
        timer.start(time.now(), time.steadyMilliseconds());
        // 90 s before the jump and 30 s after it make 120, whichever way the wall clock moved.
        time.advance(90'000);
        time.jumpWallClock(c.jumpMs);
        time.advance(30'000);
        EXPECT_EQ(timer.elapsedSeconds(time.now(), time.steadyMilliseconds()), 120) << c.what;
        time.advance(60'000);
        EXPECT_EQ(timer.elapsedSeconds(time.now(), time.steadyMilliseconds()), 180) << c.what;
    }
}

TEST(CountdownTimerTest, SuspendCountsAsElapsedTime)
{
    // Wall and boot-time clocks both run on during suspend.
    FakeTimeSource time(at(10, 0, 0));
    CountdownStopwatch timer;
    timer.start(time.now(), time.steadyMilliseconds());
    time.advance(3 * 3'600'000);
    EXPECT_EQ(timer.elapsedSeconds(time.now(), time.steadyMilliseconds()), 3 * 3600);
}

class CountdownTest : public ClockFixture {};

TEST_F(CountdownTest, OneMinuteCountdownRingsAtTheRepaintOfTheFullMinute)
{
    time.set(at(10, 0, 0, 300));
    load({{"Timer1", "1"}});
    clock.onMenuCommand(MenuCommand::Countdown1);
    // From .300 this leads to 10:00:59.900, where 59 seconds count and 1 is left. The next tick,
    // at 10:01:00.000, reaches the full minute, 59.7 s after the start.
    runFor(59'600);
    EXPECT_TRUE(port.alarms.empty());
    EXPECT_EQ(clock.readout(), "1");
    runFor(200);
    ASSERT_EQ(port.alarms.size(), 1u);
    EXPECT_EQ(port.alarms[0], kDefaultAlarmText);
    EXPECT_TRUE(clock.alarmOpen());
    EXPECT_EQ(clock.readout(), "0");
    EXPECT_EQ(time.now().minute, 1);
    EXPECT_EQ(time.now().second, 0);
    // Until it is confirmed the countdown stays; then back to clock mode, and the
    // next second shows the time again.
    EXPECT_EQ(clock.countdownMinutes(), 1);
    clock.onAlarmConfirmed();
    EXPECT_FALSE(clock.alarmOpen());
    EXPECT_EQ(clock.countdownMinutes(), 0);
    EXPECT_EQ(clock.hourDivisions(), 12);
    EXPECT_EQ(clock.minuteDivisions(), 60);
    EXPECT_EQ(port.repaints, 1);
    runFor(1000);
    EXPECT_EQ(clock.readout(), "10:01");
}

TEST_F(CountdownTest, TheFaceGoesOnWhileTheAlarmIsOpenAndRaisesNoSecondAlarm)
{
    load({{"Timer1", "1"}});
    clock.onMenuCommand(MenuCommand::Countdown1);
    runFor(60'000);
    ASSERT_EQ(port.alarms.size(), 1u);
    // Taken at the alarm: five more seconds must add five pictures but no alarm, and the read-out
    // stays at 0 instead of going negative.
    const int pictures = port.pictures;
    const FaceModel atAlarm = port.face;
    runFor(5'000);
    EXPECT_EQ(port.alarms.size(), 1u);
    EXPECT_EQ(port.pictures, pictures + 5);
    EXPECT_NE(port.face.secondHand, atAlarm.secondHand);
    EXPECT_EQ(clock.readout(), "0");
}

TEST_F(CountdownTest, AnAlarmAtTheFullHourDoesNotHoldUpTheChime)
{
    // The one-minute countdown ends at 11:00:00, so the alarm and the chime fall due on the same
    // tick.
    time.set(at(10, 59, 0, 200));
    load({{"Timer1", "1"}, {"Beep", "-1"}});
    clock.onMenuCommand(MenuCommand::Countdown1);
    runFor(60'000);
    ASSERT_EQ(port.alarms.size(), 1u);
    EXPECT_TRUE(clock.alarmOpen());
    EXPECT_TRUE(port.chimeTimerRunning);
}

TEST_F(CountdownTest, CountdownSurvivesWallClockJumpsBothWays)
{
    for (const std::int64_t jump : {-3'600'000, 3'600'000}) {
        // The view lives through both passes, so an alarm from the first must not count in the
        // second.
        port.alarms.clear();
        time.set(at(1, 59, 0));
        load({{"Timer1", "5"}});
        clock.onMenuCommand(MenuCommand::Countdown1);
        runFor(120'000);
        time.jumpWallClock(jump);
        // 121 of 300 seconds have now passed, which leaves 179. Another 178 leave 1, and the last
        // second raises the alarm.
        runFor(1'000);
        EXPECT_EQ(clock.readout(), "179") << jump;
        runFor(178'000);
        EXPECT_TRUE(port.alarms.empty()) << jump;
        runFor(1'000);
        EXPECT_EQ(port.alarms.size(), 1u) << jump;
        clock.onAlarmConfirmed();
    }
}

TEST_F(CountdownTest, StopReturnsToClockModeAndStartRestartsFromNow)
{
    load({{"Timer1", "5"}, {"Timer2", "10"}});
    clock.onMenuCommand(MenuCommand::Countdown1);
    EXPECT_EQ(clock.countdownMinutes(), 5);
    EXPECT_EQ(clock.hourDivisions(), 0);
    EXPECT_EQ(clock.minuteDivisions(), 5);
    runFor(30'000);
    clock.onMenuCommand(MenuCommand::Countdown2);
    // The second countdown starts with its full 10 * 60 seconds; nothing of the 30 seconds spent
    // on the first carries over.
    EXPECT_EQ(clock.readout(), "600");
    EXPECT_EQ(clock.minuteDivisions(), 10);
    clock.onMenuCommand(MenuCommand::StopCountdown);
    EXPECT_EQ(clock.countdownMinutes(), 0);
    EXPECT_EQ(clock.hourDivisions(), 12);
    EXPECT_EQ(clock.minuteDivisions(), 60);
    // It is 10:00:30 by now, and the read-out is the time again right after the command, without a
    // tick.
    EXPECT_EQ(clock.readout(), "10:00");
}

} // namespace
} // namespace maruclock::test
