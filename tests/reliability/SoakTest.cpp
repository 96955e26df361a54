// Thirty days of the clock core on a fake clock, ticked every 100 ms (ten times as
// often as the window ticks, so ticks also come late in a second): the hourly chime, countdowns started every few hours (some across a
// full hour, some across a daylight-saving change), the chime switched off and on
// again through the settings command, and the heap watched the whole time.
#include "clock/ClockController.h"
#include "clock/HourlyChime.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface; GCC installs no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace maruclock::test {
namespace {

// Bytes of heap in use right now.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

constexpr std::int64_t kTickMs = 100;
constexpr std::int64_t kHourMs = 3'600'000;
constexpr int kDays = 30;

struct Chime {
    LocalDateTime at;
    int expected = 0; // beeps
    int given = 0;
};

struct Countdown {
    int minutes = 0;
    std::int64_t startedSteadyMs = 0;
    int rang = 0;
    std::int64_t rangSteadyMs = 0; // the first time
};

// Beeps go to the chime of the latest full hour.
class ChimeBeeper : public Beeper {
public:
    void beep() override
    {
        if (chimes.empty())
            ++stray;
        else
            ++chimes.back().given;
    }
    std::vector<Chime> chimes;
    int stray = 0;
};

class ClockSoak {
public:
    ClockSoak()
    {
        // Ten seconds before midnight, 50 ms into the second, so that no tick falls
        // on a second's edge.
        time.set({2026, 3, 1, 23, 59, 50, 50});
        store.values = {{"Timer1", "1"}, {"Timer2", "7"}, {"Timer3", "60"}, {"Beep", "-1"}};
        clock.load(store, Font{"Sans", 9, false, false});
        // The harness's own records are allocated up front, so that the heap it
        // watches is the clock's.
        beeper.chimes.reserve(kDays * 24 + 8);
        countdowns.reserve(kDays * 8 + 8);
    }

    // One tick 100 ms after the last, with the chime's one-shot timer run as the
    // window runs it: (re)started when asked, firing 2 s later.
    void tick()
    {
        ++ticks;
        time.advance(kTickMs);
        if (chimeDueMs && time.steadyMilliseconds() >= *chimeDueMs) {
            chimeDueMs.reset();
            clock.onChimeTimer();
            armChimeTimer();
        }
        const LocalDateTime now = time.now();
        const bool newSecond = now.localSeconds() != lastSecond;
        if (newSecond) {
            lastSecond = now.localSeconds();
            onNewSecond(now);
        }
        const std::size_t alarmsBefore = port.alarms.size();
        clock.onTick();
        armChimeTimer();
        const bool rang = port.alarms.size() != alarmsBefore;
        // A new second shows the time; a tick that rang the alarm leaves the last
        // countdown face up until the next second.
        if (newSecond && !rang && clock.countdownMinutes() == 0 && clock.readout() != hoursAndMinutes(now))
            ++wrongReadouts;
        if (rang)
            whileAlarmOpen();
    }

    void runFor(std::int64_t milliseconds)
    {
        for (std::int64_t t = 0; t < milliseconds; t += kTickMs)
            tick();
    }

    void startCountdown(MenuCommand item, int minutes)
    {
        countdowns.push_back({minutes, time.steadyMilliseconds(), 0, 0});
        clock.onMenuCommand(item);
    }

    void setChime(bool on)
    {
        clock.onMenuCommand(MenuCommand::Settings);
        port.settingsDialog->hourlyChime = on; // and OK
        clock.onSettingsClosed();
        chimeOn = on;
    }

    static std::string hoursAndMinutes(const LocalDateTime& t)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
        return text;
    }

    FakeTimeSource time;
    FakeClockView port;
    ChimeBeeper beeper;
    ClockSettings settings;
    MemoryStore store;
    ClockController clock{port, time, beeper, settings};

    std::vector<Countdown> countdowns;
    int wrongReadouts = 0;
    int ticksWhileAlarmOpen = 0;
    int alarms = 0;
    std::int64_t ticks = 0;

private:
    void onNewSecond(const LocalDateTime& now)
    {
        // Each full hour the wall clock shows chimes once: 1 to 12 beeps.
        if (chimeOn && now.minute == 0 && now.second == 0)
            beeper.chimes.push_back({now, now.hour % 12 == 0 ? 12 : now.hour % 12, 0});
    }

    void armChimeTimer()
    {
        if (port.chimeTimerRunning && !chimeDueMs)
            chimeDueMs = time.steadyMilliseconds() + HourlyChime::kIntervalMs;
        if (!port.chimeTimerRunning)
            chimeDueMs.reset();
    }

    // The window's timers keep running while the alarm is open: the user takes
    // three seconds to confirm it.
    void whileAlarmOpen()
    {
        ++alarms;
        if (!countdowns.empty() && countdowns.back().rang++ == 0)
            countdowns.back().rangSteadyMs = time.steadyMilliseconds();
        for (int i = 0; i < 30; ++i, ++ticksWhileAlarmOpen)
            tick();
        clock.onAlarmConfirmed();
    }

    std::optional<std::int64_t> chimeDueMs;
    std::int64_t lastSecond = -1;
    bool chimeOn = true;
};

TEST(ClockSoakTest, ThirtyDaysOfTicksChimesAndCountdowns)
{
    ClockSoak soak;
    const int lengths[] = {1, 7, 60};
    std::vector<std::size_t> heapAtDayEnd;
    heapAtDayEnd.reserve(kDays);

    for (int day = 0; day < kDays; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            // hh:00:00 .. hh:17:23, then a countdown every third hour; the 60-minute
            // one runs across the next full hour and its chime.
            soak.runFor(17 * 60'000 + 23'000);
            if (hour % 3 == 0) {
                const int which = (day * 8 + hour / 3) % 3;
                const MenuCommand items[] = {MenuCommand::Countdown1, MenuCommand::Countdown2, MenuCommand::Countdown3};
                soak.startCountdown(items[which], lengths[which]);
            }
            soak.runFor(8 * 60'000 - 23'000);
            // Daylight saving in the middle of the month, during an hour's
            // countdown: an hour forward at 01:30 on day 10, an hour back at 01:30
            // on day 20.
            const bool daylightSaving = (day == 9 || day == 19) && hour == 1;
            if (daylightSaving)
                soak.startCountdown(MenuCommand::Countdown3, 60);
            soak.runFor(5 * 60'000);
            if (daylightSaving)
                soak.time.jumpWallClock(day == 9 ? kHourMs : -kHourMs);
            // The chime off through the settings dialog for one day.
            if (day == 14 && hour == 12)
                soak.setChime(false);
            if (day == 15 && hour == 12)
                soak.setChime(true);
            soak.runFor(30 * 60'000);
        }
        soak.port.alarms.clear(); // the fake's own record, not the clock's memory
        soak.port.topMostCalls.clear();
        soak.port.topMostDuringSettings.clear();
        heapAtDayEnd.push_back(heapInUse());
    }
    // The last countdown of day 30 runs out. (Each alarm stays open for three
    // seconds of ticks of its own, so by now the wall clock is some twelve
    // minutes past the loop's hours: this run crosses one more full hour.)
    soak.runFor(kHourMs / 2);

    // Every chime gave exactly the hour's beeps, and none came from anywhere else.
    const auto& chimes = soak.beeper.chimes;
    EXPECT_EQ(soak.beeper.stray, 0);
    // 720 full hours and the one of the last run, less the one skipped forward,
    // plus the one repeated back, less the 24 with the chime off.
    EXPECT_EQ(chimes.size(), static_cast<std::size_t>(kDays * 24 + 1 - 1 + 1 - 24));
    int wrongChimes = 0;
    for (const Chime& c : chimes) {
        if (c.given != c.expected) {
            ADD_FAILURE() << "day " << c.at.day << " " << c.at.hour << ":00 gave " << c.given << " beeps, not "
                          << c.expected;
            if (++wrongChimes == 5)
                break;
        }
    }

    // Every countdown rang exactly once, its full length after it started, counted
    // on the steady clock (the wall-clock jumps do not shorten or lengthen it).
    EXPECT_EQ(soak.countdowns.size(), static_cast<std::size_t>(kDays * 8 + 2));
    EXPECT_EQ(soak.alarms, static_cast<int>(soak.countdowns.size()));
    int wrongCountdowns = 0;
    for (const Countdown& c : soak.countdowns) {
        const std::int64_t after = c.rangSteadyMs - c.startedSteadyMs;
        // Started 50 ms into a second; rings at the first tick of its last second.
        const std::int64_t length = std::int64_t{c.minutes} * 60'000;
        if (c.rang != 1 || after < length - 1000 || after > length) {
            ADD_FAILURE() << c.minutes << "-minute countdown rang " << c.rang << " times, " << after
                          << " ms after its start";
            if (++wrongCountdowns == 5)
                break;
        }
    }
    EXPECT_EQ(soak.clock.countdownMinutes(), 0);
    EXPECT_GT(soak.ticksWhileAlarmOpen, 0);
    EXPECT_EQ(soak.wrongReadouts, 0);

    // The heap stays flat: after the first day, every day ends with the same
    // bytes in use, within a small allowance for a string's capacity.
    const auto [least, most] = std::minmax_element(heapAtDayEnd.begin() + 1, heapAtDayEnd.end());
    EXPECT_LE(*most - *least, 1024u) << "heap in use grew from " << *least << " to " << *most << " bytes";

    int beeps = 0;
    for (const Chime& c : chimes)
        beeps += c.given;
    RecordProperty("ticks", std::to_string(soak.ticks));
    RecordProperty("chimes", static_cast<int>(chimes.size()));
    RecordProperty("beeps", beeps);
    RecordProperty("countdowns", static_cast<int>(soak.countdowns.size()));
    RecordProperty("heap_spread_bytes", static_cast<int>(*most - *least));
}

} // namespace
} // namespace maruclock::test
