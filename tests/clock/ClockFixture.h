#pragma once

#include "clock/ClockController.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"

#include <gtest/gtest.h>

#include <functional>

namespace maruclock::test {

// A loaded clock window on a 975 x 855 twips client area at a fake time.
class ClockFixture : public ::testing::Test {
protected:
    void load(std::map<std::string, std::string, std::less<>> stored = {})
    {
        store.values = std::move(stored);
        clock.load(store, Font{"Sans", 9, false, false});
    }

    // Advances the fake clock in steps of 100 ms and ticks after each: more often
    // than the window ticks, so a tick also comes late in a second.
    void runFor(std::int64_t milliseconds)
    {
        for (std::int64_t t = 0; t < milliseconds; t += 100) {
            time.advance(100);
            clock.onTick();
        }
    }

    // The settings dialog that the clock opened closes; edit stands for the user's
    // changes and OK.
    void closeSettings(const std::function<void(ClockSettings&)>& edit = {})
    {
        ASSERT_NE(port.settingsDialog, nullptr) << "no settings dialog open";
        if (edit)
            edit(*port.settingsDialog);
        port.settingsDialog = nullptr;
        clock.onSettingsClosed();
    }

    FakeTimeSource time{at(10, 0, 0, 0)};
    FakeClockView port;
    CountingBeeper beeper;
    ClockSettings settings;
    MemoryStore store;
    ClockController clock{port, time, beeper, settings};
};

} // namespace maruclock::test
