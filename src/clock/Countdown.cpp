#include "Countdown.h"

#include "base/Rounding.h"

#include <cstdlib>

namespace maruclock {

namespace {

// Wall and steady clock advance together to within microseconds between two
// readings; a difference of a second or more is a jump of the wall clock.
constexpr std::int64_t kJumpThresholdMs = 1000;

} // namespace

void CountdownStopwatch::start(const LocalDateTime& now, std::int64_t steadyMs)
{
    m_StartSeconds = now.localSeconds();
    m_LastWallMs = now.localMilliseconds();
    m_LastSteadyMs = steadyMs;
}

std::int64_t CountdownStopwatch::elapsedSeconds(const LocalDateTime& now, std::int64_t steadyMs)
{
    const std::int64_t wallMs = now.localMilliseconds();
    const std::int64_t jumpMs = (wallMs - m_LastWallMs) - (steadyMs - m_LastSteadyMs);
    if (std::llabs(jumpMs) >= kJumpThresholdMs)
        m_StartSeconds += roundHalfEven(static_cast<double>(jumpMs) / 1000.0);
    m_LastWallMs = wallMs;
    m_LastSteadyMs = steadyMs;
    return now.localSeconds() - m_StartSeconds;
}

void Countdown::start(std::int16_t minutes, const LocalDateTime& now, std::int64_t steadyMs)
{
    m_Minutes = minutes;
    m_Stopwatch.start(now, steadyMs);
}

} // namespace maruclock
