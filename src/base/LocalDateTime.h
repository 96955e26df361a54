#pragma once

#include <cstdint>

namespace maruclock {

// The wall clock's local date and time. Differences between two readings are taken
// on localSeconds(), which counts local wall seconds and so shows a daylight-saving
// change or a manual clock change as a jump.
struct LocalDateTime {
    int year = 1970;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59 (60 on a leap second)
    int millisecond = 0; // 0..999

    // Seconds since 1970-01-01 00:00:00 of the same wall clock, time zone ignored.
    std::int64_t localSeconds() const;
    std::int64_t localMilliseconds() const { return localSeconds() * 1000 + millisecond; }

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

} // namespace maruclock
