#pragma once

#include "base/LocalDateTime.h"

#include <cstdint>
#include <optional>

namespace maruclock {

// Beeps the hour on a twelve-hour dial, one beep every two seconds, starting two
// seconds after the full hour. The owner runs a two-second one-shot timer while
// the chime wants it, and beeps and calls beeped() when it fires.
//
// The chime starts at the tick of hh:00:00, or, when no tick came then (the process
// was stopped or the machine too busy across the full hour), at the first tick
// after it that is still within the hour's first minute; later than that the hour
// passes unchimed. The chime follows the wall clock as the face does: a tick after
// the clock was set back finds no full hour passed, and a full hour that the clock
// reaches again after it was set back across it chimes again (so do both 2 o'clocks
// of a daylight-saving change back).
class HourlyChime {
public:
    static constexpr int kIntervalMs = 2000;

    // The time the clock starts at: the first tick looks for a full hour after it.
    void startAt(const LocalDateTime& now) { m_LastTick = now; }

    // Called once per second change: true when the pacing timer is to be started.
    bool trigger(bool beepEnabled, const LocalDateTime& now);

    // The timer fired and its beep was given. True when the timer is to be started again.
    bool beeped(int hourNow);

private:
    std::int16_t m_BeepsGiven = 0; // in the chime under way; 0 between chimes
    std::optional<LocalDateTime> m_LastTick; // of the last trigger(), or the start
};

} // namespace maruclock
