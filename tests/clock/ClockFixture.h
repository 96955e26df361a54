#pragma once

#include "clock/ClockController.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"

#include <gtest/gtest.h>

namespace maruclock::test {

// A loaded clock window on a 975 x 855 twips client area at a fake time.
class ClockFixture : public ::testing::Test {
protected:
    using Kind = RecordingSurface::Kind;

    void load(std::map<std::string, std::string, std::less<>> stored = {})
    {
        store.values = std::move(stored);
        clock.load(store, Font{"Sans", 9, false, false});
    }

    // Advances the fake clock in 100 ms ticks, as the window's timer does.
    void runFor(std::int64_t milliseconds)
    {
        for (std::int64_t t = 0; t < milliseconds; t += 100) {
            time.advance(100);
            clock.onTick();
        }
    }

    FakeTimeSource time{at(10, 0, 0, 0)};
    FakeClockView port;
    CountingBeeper beeper;
    ClockSettings settings;
    MemoryStore store;
    ClockController clock{port, time, beeper, settings};
};

} // namespace maruclock::test
