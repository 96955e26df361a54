#pragma once

#include "LocalDateTime.h"

#include <cstdint>

namespace maruclock {

// Where the clock logic reads the time. The system implementation reads the real
// clocks; tests drive a fake one.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    // The local wall-clock date and time.
    virtual LocalDateTime now() const = 0;

    // A steady clock in milliseconds that keeps counting during suspend and never
    // jumps when the wall clock is changed. Only differences are meaningful.
    virtual std::int64_t steadyMilliseconds() const = 0;
};

} // namespace maruclock
