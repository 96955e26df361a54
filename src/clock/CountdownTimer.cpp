#include "CountdownTimer.h"

#include "Rounding.h"

#include <cstdlib>

namespace maruclock {

namespace {

// Wall and steady clock advance together to within microseconds between two
// readings; a difference of a second or more is a jump of the wall clock.
constexpr std::int64_t kJumpThresholdMs = 1000;

} // namespace

void CountdownTimer::start(const LocalDateTime& now, std::int64_t steadyMs)
{
    m_startSeconds = now.localSeconds();
    m_lastWallMs = now.localMilliseconds();
    m_lastSteadyMs = steadyMs;
}

std::int64_t CountdownTimer::elapsedSeconds(const LocalDateTime& now, std::int64_t steadyMs)
{
    const std::int64_t wallMs = now.localMilliseconds();
    const std::int64_t jumpMs = (wallMs - m_lastWallMs) - (steadyMs - m_lastSteadyMs);
    if (std::llabs(jumpMs) >= kJumpThresholdMs)
        m_startSeconds += roundHalfEven(static_cast<double>(jumpMs) / 1000.0);
    m_lastWallMs = wallMs;
    m_lastSteadyMs = steadyMs;
    return now.localSeconds() - m_startSeconds;
}

} // namespace maruclock
