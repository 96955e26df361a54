#pragma once

#include "base/LocalDateTime.h"

#include <cstdint>

namespace maruclock {

// Beeps the hour on a twelve-hour dial, one beep every two seconds, starting two
// seconds after the full hour. The owner runs a two-second one-shot timer while
// the chime wants it and calls onTimer when it fires.
class HourlyChime {
public:
    static constexpr int kIntervalMs = 2000;

    // 12 at midnight and noon, 1 at 1 and 13 o'clock, ...
    static int beepsForHour(int hour);

    // Called once per second change: true when the pacing timer is to be started.
    bool trigger(bool beepEnabled, const LocalDateTime& now) const;

    // The timer fired: give one beep. True when the timer is to be started again.
    template <typename Beep>
    bool onTimer(int hourNow, Beep&& beep)
    {
        beep();
        ++m_BeepsGiven;
        if (m_BeepsGiven >= beepsForHour(hourNow)) {
            m_BeepsGiven = 0;
            return false;
        }
        return true;
    }

private:
    std::int16_t m_BeepsGiven = 0; // in the chime under way; 0 between chimes
};

} // namespace maruclock
