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

    // In 100 ms ticks, as the window's tick timer runs.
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
    rig.port.whileSettingsOpen = [](ClockSettings& s) { s.hourlyChime = false; };
    rig.clock.onMenuCommand(MenuCommand::Settings);
    rig.runFor(61 * 60'000);
    EXPECT_EQ(rig.beepSeconds(),
        (std::vector<int>{secondsOfDay(15, 0, 2), secondsOfDay(15, 0, 4), secondsOfDay(15, 0, 6)}));
}

} // namespace
} // namespace maruclock::test
