#pragma once

#include "base/TimeSource.h"

#include <cstdint>

namespace maruclock::test {

// A clock the test sets and advances. advance() moves wall and steady time
// together; jumpWallClock() moves the wall clock alone, as a daylight-saving change
// or a manual clock change does.
class FakeTimeSource : public TimeSource {
public:
    explicit FakeTimeSource(LocalDateTime start = {2026, 3, 1, 10, 0, 0, 0});

    LocalDateTime now() const override { return m_Now; }
    std::int64_t steadyMilliseconds() const override { return m_SteadyMs; }

    void set(const LocalDateTime& now) { m_Now = now; }
    void advance(std::int64_t milliseconds);
    void jumpWallClock(std::int64_t milliseconds);

private:
    LocalDateTime m_Now;
    std::int64_t m_SteadyMs = 1'000'000;
};

// hh:mm:ss.mmm of a fixed day.
LocalDateTime at(int hour, int minute, int second, int millisecond = 0);

} // namespace maruclock::test
