#include "platform/widgets/WallClockTicker.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <vector>

namespace maruclock::test {
namespace {

using namespace std::chrono_literals;
using Nanoseconds = WallClockTicker::Nanoseconds;

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QCoreApplication>("wall_clock_ticker_test"));

Nanoseconds readClock(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + Nanoseconds(now.tv_nsec);
}

struct NextTickCase {
    const char* name;
    Nanoseconds now;
    Nanoseconds period;
    Nanoseconds expected;

    friend void PrintTo(const NextTickCase& c, std::ostream* out) { *out << c.name; }
};

class NextTickTest : public ::testing::TestWithParam<NextTickCase> {};

TEST_P(NextTickTest, IsTheNextBoundaryAfterNowPlusTheLag)
{
    const NextTickCase& c = GetParam();
    EXPECT_EQ(WallClockTicker::nextTick(c.now, c.period).count(), c.expected.count());
}

constexpr Nanoseconds kLag = WallClockTicker::kLag;

INSTANTIATE_TEST_SUITE_P(Boundaries, NextTickTest,
    ::testing::Values(NextTickCase{"MidSecond", 1'700'000'000s + 400ms, 1s, 1'700'000'001s + kLag},
        // A tick that woke a hair early arms for the boundary it was meant for.
        NextTickCase{"JustBeforeTheBoundary", 1'700'000'001s - 1ns, 1s, 1'700'000'001s + kLag},
        NextTickCase{"OnTheBoundary", 1'700'000'001s, 1s, 1'700'000'002s + kLag},
        NextTickCase{"InsideTheLag", 1'700'000'001s + kLag - 1ns, 1s, 1'700'000'002s + kLag},
        NextTickCase{"TenthsOfASecond", 1'700'000'000s + 250ms, 100ms, 1'700'000'000s + 300ms + kLag},
        NextTickCase{"Before1970", -1500ms, 1s, -1s + kLag}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the event loop until done() or the time is up.
template <typename Done>
void runUntil(Done&& done, std::chrono::milliseconds limit)
{
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.start(static_cast<int>(limit.count()));
    while (timeout.isActive() && !done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(WallClockTickerTest, TicksOncePerPeriodJustAfterEachBoundary)
{
    struct Tick {
        Nanoseconds wall;
        Nanoseconds wallAheadOfMonotonic; // changes only when someone sets the wall clock
    };
    std::vector<Tick> ticks;
    WallClockTicker ticker([&ticks] {
        const Nanoseconds wall = readClock(CLOCK_REALTIME);
        ticks.push_back({wall, wall - readClock(CLOCK_MONOTONIC)});
    }, 100ms);
    ticker.start();
    runUntil([&ticks] { return ticks.size() >= 5; }, 5s);
    ticker.stop();
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_TRUE(ticker.followsClockChanges()) << "no timerfd: the fallback timer ticked";
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        // A wall clock set meanwhile (a virtual machine's clock stepped by its host)
        // makes the ticker tick at once, in whatever part of the period.
        if (i > 0 && std::chrono::abs(ticks[i].wallAheadOfMonotonic - ticks[i - 1].wallAheadOfMonotonic) > 1ms)
            continue;
        // Never before the boundary and its lag: the tick must see the new period.
        EXPECT_GE(ticks[i].wall % 100ms, kLag);
        // At most one tick per period (a busy machine may make one skip a period).
        if (i > 0) {
            EXPECT_GT(ticks[i].wall / 100ms, ticks[i - 1].wall / 100ms);
        }
    }
}

TEST(WallClockTickerTest, GoesOnTickingInsideAModalLoopThatATickStarts)
{
    int outerTicks = 0;
    int nestedTicks = 0;
    bool chimeFiredInside = false;
    QEventLoop modal;
    QTimer chime;
    chime.setSingleShot(true);
    QObject::connect(&chime, &QTimer::timeout, [&] { chimeFiredInside = modal.isRunning(); });
    WallClockTicker* self = nullptr;
    WallClockTicker ticker(
        [&] {
            if (modal.isRunning()) {
                if (++nestedTicks == 3)
                    modal.quit();
                return;
            }
            ++outerTicks;
            // As the alarm does: a tick that waits in a loop of its own, with a timer
            // of the chime's kind started before.
            chime.start(50);
            modal.exec();
            self->stop();
        },
        100ms);
    self = &ticker;
    ticker.start();
    runUntil([&] { return outerTicks > 0 && !modal.isRunning() && !ticker.active(); }, 5s);
    EXPECT_EQ(outerTicks, 1);
    EXPECT_EQ(nestedTicks, 3);
    EXPECT_TRUE(chimeFiredInside);
}

TEST(WallClockTickerTest, StopEndsTheTicks)
{
    int ticks = 0;
    WallClockTicker ticker([&ticks] { ++ticks; }, 50ms);
    ticker.start();
    runUntil([&ticks] { return ticks >= 1; }, 2s);
    ticker.stop();
    const int atStop = ticks;
    runUntil([] { return false; }, 200ms);
    EXPECT_EQ(ticks, atStop);
    EXPECT_FALSE(ticker.active());
}

} // namespace
} // namespace maruclock::test
