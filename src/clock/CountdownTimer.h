#pragma once

#include "LocalDateTime.h"

#include <cstdint>

namespace maruclock {

// Elapsed whole seconds of a running countdown, counted from the whole wall-clock
// second at which it started. Between readings the wall clock is checked against the
// steady clock: a wall-clock jump (daylight saving, a manual change, a clock step)
// moves the start by the same amount, so the countdown always runs its real length,
// and without a jump the result is exactly the wall-clock difference.
class CountdownTimer {
public:
    void start(const LocalDateTime& now, std::int64_t steadyMs);

    // Not const: a detected jump is folded into the start.
    std::int64_t elapsedSeconds(const LocalDateTime& now, std::int64_t steadyMs);

private:
    std::int64_t m_startSeconds = 0; // local wall seconds, shifted by every jump seen
    std::int64_t m_lastWallMs = 0;
    std::int64_t m_lastSteadyMs = 0;
};

} // namespace maruclock
