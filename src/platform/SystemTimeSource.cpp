/*
 * Takes a fresh reading of a kernel clock on each call and keeps nothing between calls.
 */
#include "SystemTimeSource.h"

#include <ctime>

namespace maruclock {

LocalDateTime SystemTimeSource::now() const
{
    timespec wall {};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    std::tm local {};
    ::localtime_r(&wall.tv_sec, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec, static_cast<int>(wall.tv_nsec / 1'000'000)};
}

std::int64_t SystemTimeSource::steadyMilliseconds() const
{
    timespec steady {};
    ::clock_gettime(CLOCK_BOOTTIME, &steady);
    return std::int64_t{steady.tv_sec} * 1000 + steady.tv_nsec / 1'000'000;
}

} // namespace maruclock
