#pragma once

#include "base/LocalDateTime.h"

#include <cstdint>
#include <optional>

namespace maruclock {

// Elapsed whole seconds of a running countdown, counted from the whole wall-clock
// second at which it started. Between readings the wall clock is checked against the
// steady clock: a wall-clock jump (daylight saving, a manual change, a clock step)
// moves the start by the same amount, so the countdown always runs its real length,
// and without a jump the result is exactly the wall-clock difference.
class CountdownStopwatch {
public:
    void start(const LocalDateTime& now, std::int64_t steadyMs);

    // Not const: a detected jump is folded into the start.
    std::int64_t elapsedSeconds(const LocalDateTime& now, std::int64_t steadyMs);

private:
    std::int64_t m_StartSeconds = 0; // local wall seconds, shifted by every jump seen
    std::int64_t m_LastWallMs = 0;
    std::int64_t m_LastSteadyMs = 0;
};

// The clock's mode: clock mode, or a countdown of some minutes under way, which
// turns the dial into one mark per minute of its length.
class Countdown {
public:
    // Replaces any countdown under way; a length of 0 shows a dial without marks.
    void start(std::int16_t minutes, const LocalDateTime& now, std::int64_t steadyMs);
    // Back to clock mode.
    void stop() { m_Minutes.reset(); }

    // A countdown of a non-zero length is under way: it can be stopped and it rings.
    bool running() const { return m_Minutes.value_or(0) != 0; }
    std::int16_t minutes() const { return m_Minutes.value_or(0); }

    // The dial: 12 hours of 60 minutes in clock mode, 0 hours of the countdown's
    // length in countdown mode.
    std::int16_t hourDivisions() const { return m_Minutes ? 0 : 12; }
    std::int16_t minuteDivisions() const { return m_Minutes ? *m_Minutes : 60; }

    std::int64_t elapsedSeconds(const LocalDateTime& now, std::int64_t steadyMs)
    {
        return m_Stopwatch.elapsedSeconds(now, steadyMs);
    }
    std::int64_t remainingSeconds(std::int64_t elapsedSeconds) const
    {
        return std::int64_t{minutes()} * 60 - elapsedSeconds;
    }

private:
    std::optional<std::int16_t> m_Minutes; // set while a countdown is under way
    CountdownStopwatch m_Stopwatch;
};

} // namespace maruclock
