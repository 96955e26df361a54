#include "clock/ClockController.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace maruclock::test {
namespace {

// Notes the fake time of every beep.
class TimedBeeper : public Beeper {
public:
    explicit TimedBeeper(const FakeTimeSource& time) : m_Time(time) {}
    void beep() override { beeps.push_back(m_Time.now()); }
    std::vector<LocalDateTime> beeps;

private:
    const FakeTimeSource& m_Time;
};

// A loaded clock window whose chime timer is played by the test: it fires 2000 ms
// after the window last started it, as the window's one-shot timer does.
class ChimeRig {
public:
    ChimeRig(LocalDateTime start, bool beepOn) : time(start)
    {
        store.values["Beep"] = beepOn ? "-1" : "0";
        clock.load(store, Font{"Sans", 9, false, false});
    }

    // In steps of 100 ms, ticking after each: the window ticks once a second, but a
    // tick that finds the second unchanged must change nothing.
    void runFor(std::int64_t milliseconds)
    {
        for (std::int64_t t = 0; t < milliseconds; t += 100) {
            time.advance(100);
            if (m_ChimeDue && time.steadyMilliseconds() >= *m_ChimeDue) {
                m_ChimeDue.reset();
                clock.onChimeTimer();
                followChimeTimer();
            }
            clock.onTick();
            followChimeTimer();
        }
    }

    std::vector<int> beepSeconds() const
    {
        std::vector<int> seconds;
        for (const LocalDateTime& t : beeper.beeps)
            seconds.push_back((t.hour * 60 + t.minute) * 60 + t.second);
        return seconds;
    }

    FakeTimeSource time;
    FakeClockView port;
    TimedBeeper beeper{time};
    ClockSettings settings;
    MemoryStore store;
    ClockController clock{port, time, beeper, settings};

private:
    void followChimeTimer()
    {
        if (!port.chimeTimerRunning)
            m_ChimeDue.reset();
        else if (!m_ChimeDue)
            m_ChimeDue = time.steadyMilliseconds() + HourlyChime::kIntervalMs;
    }

    std::optional<std::int64_t> m_ChimeDue;
};

constexpr int secondsOfDay(int h, int m, int s)
{
    return (h * 60 + m) * 60 + s;
}

TEST(HourlyChimeTest, BeepsTheHourOnATwelveHourDial)
{
    const struct {
        int hour;
        std::size_t beeps;
    } cases[] = {{0, 12}, {1, 1}, {11, 11}, {12, 12}, {13, 1}, {23, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + " o'clock");
        // A row of its own: a failed ASSERT ends this row, not the table.
        [&] {
            ChimeRig rig(at((c.hour + 23) % 24, 59, 50), true);
            rig.runFor(40'000);
            ASSERT_EQ(rig.beeper.beeps.size(), c.beeps);
            // One every two seconds from two seconds after the full hour.
            for (std::size_t i = 0; i < c.beeps; ++i)
                EXPECT_EQ(rig.beepSeconds()[i], secondsOfDay(c.hour, 0, 2 * static_cast<int>(i) + 2)) << "beep " << i;
        }();
    }
}

TEST(HourlyChimeTest, StartedAtHalfPastGivesNothingBeforeTheFullHourThenThreeBeeps)
{
    ChimeRig rig(at(14, 30, 0), true);
    rig.runFor(29 * 60'000 + 59'900);
    EXPECT_TRUE(rig.beeper.beeps.empty());
    rig.runFor(60'000);
    EXPECT_EQ(rig.beepSeconds(),
        (std::vector<int>{secondsOfDay(15, 0, 2), secondsOfDay(15, 0, 4), secondsOfDay(15, 0, 6)}));
    EXPECT_FALSE(rig.port.chimeTimerRunning);
}

TEST(HourlyChimeTest, BeepOffIsSilentAtFullHours)
{
    ChimeRig rig(at(14, 59, 50), false);
    rig.runFor(61 * 60'000);
    EXPECT_TRUE(rig.beeper.beeps.empty());
    EXPECT_FALSE(rig.port.chimeTimerRunning);
}

TEST(HourlyChimeTest, SwitchingBeepOffDuringAChimeFinishesItAndSilencesTheNextHour)
{
    ChimeRig rig(at(14, 59, 50), true);
    rig.runFor(13'000); // 15:00:03, one beep given
    ASSERT_EQ(rig.beeper.beeps.size(), 1u);
    rig.clock.onMenuCommand(MenuCommand::Settings);
    ASSERT_NE(rig.port.settingsDialog, nullptr);
    rig.port.settingsDialog->hourlyChime = false; // and OK
    rig.clock.onSettingsClosed();
    rig.runFor(61 * 60'000);
    EXPECT_EQ(rig.beepSeconds(),
        (std::vector<int>{secondsOfDay(15, 0, 2), secondsOfDay(15, 0, 4), secondsOfDay(15, 0, 6)}));
}

// A tick that comes late: the process is stopped (no tick, no timer) from `stallAt`
// for `stallMs`, then runs on, ticked every 100 ms before and after.
struct StallCase {
    const char* name;
    LocalDateTime start;
    std::int64_t stallAfterMs; // from the start
    std::int64_t stallMs;
    std::size_t beeps;   // in the 40 s after the stall
    int firstBeepSecond; // of the day, when there are beeps

    friend void PrintTo(const StallCase& c, std::ostream* out) { *out << c.name; }
};

class LateTickChimeTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(LateTickChimeTest, ChimesTheHourOnceIfStillInItsFirstMinute)
{
    const StallCase& c = GetParam();
    ChimeRig rig(c.start, true);
    rig.runFor(c.stallAfterMs);
    rig.time.advance(c.stallMs);
    rig.runFor(40'000);
    ASSERT_EQ(rig.beeper.beeps.size(), c.beeps);
    if (c.beeps > 0) {
        EXPECT_EQ(rig.beepSeconds().front(), c.firstBeepSecond);
    }
}

INSTANTIATE_TEST_SUITE_P(Stalls, LateTickChimeTest,
    ::testing::Values(
        // Stopped at 9:59:55, runs on at 10:00:25: the chime starts then.
        StallCase{"EndingInTheFirstMinute", at(9, 59, 50), 5'000, 30'000, 10, secondsOfDay(10, 0, 27)},
        // Runs on at 10:00:59.8.
        StallCase{"EndingInTheFirstMinutesLastSecond", at(9, 59, 50), 5'000, 64'800, 10, secondsOfDay(10, 1, 1)},
        // Runs on at 10:01:00: too late for the chime of ten.
        StallCase{"EndingAfterTheFirstMinute", at(9, 59, 50), 5'000, 65'000, 0, 0},
        // Stopped at 8:29:55 (a suspended machine), runs on at 10:00:10: ten, once.
        StallCase{"EndingInTheFirstMinuteHoursLater", at(8, 29, 50), 5'000, 5'415'000, 10, secondsOfDay(10, 0, 12)},
        // Stopped just after the tick of 10:00:00 had started the chime: the chime
        // goes on (its first beep late), and does not start again.
        StallCase{"AfterTheChimeStarted", at(9, 59, 50), 10'500, 20'000, 10, secondsOfDay(10, 0, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HourlyChimeTest, StartedWithinTheFirstMinuteGivesNoChimeForThatHour)
{
    ChimeRig rig(at(10, 0, 20), true);
    rig.runFor(60'000);
    EXPECT_TRUE(rig.beeper.beeps.empty());
}

TEST(HourlyChimeTest, AClockSetBackAcrossTheHourChimesNothingAtTheStepAndTheHourAgainWhenReached)
{
    ChimeRig rig(at(9, 59, 50), true);
    rig.runFor(40'000); // the chime of ten, done by 10:00:30
    ASSERT_EQ(rig.beeper.beeps.size(), 10u);
    rig.time.jumpWallClock(-60'000); // back to 9:59:30
    rig.runFor(20'000);
    EXPECT_EQ(rig.beeper.beeps.size(), 10u) << "the step back chimed";
    // The face shows ten o'clock once more, and so does the chime.
    rig.runFor(40'000);
    ASSERT_EQ(rig.beeper.beeps.size(), 20u);
    EXPECT_EQ(rig.beepSeconds()[10], secondsOfDay(10, 0, 2));
}

} // namespace
} // namespace maruclock::test
