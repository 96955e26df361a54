#pragma once

#include "base/TimeSource.h"

namespace maruclock {

// The real clocks: local time from the system's wall clock and time zone, steady
// time from CLOCK_BOOTTIME, which also counts time spent in suspend.
class SystemTimeSource : public TimeSource {
public:
    LocalDateTime now() const override;
    std::int64_t steadyMilliseconds() const override;
};

} // namespace maruclock
