#include "HourlyChime.h"

#include <utility>

namespace maruclock {

namespace {

// 12 at midnight and noon, 1 at 1 and 13 o'clock, ...
int beepsForHour(int hour)
{
    return ((hour + 11) % 12) + 1;
}

} // namespace

bool HourlyChime::beeped(int hourNow)
{
    if (++m_BeepsGiven < beepsForHour(hourNow))
        return true;
    m_BeepsGiven = 0;
    return false;
}

bool HourlyChime::trigger(bool beepEnabled, const LocalDateTime& now)
{
    const std::optional<LocalDateTime> previous = std::exchange(m_LastTick, now);
    if (!beepEnabled || now.minute != 0)
        return false;
    if (now.second == 0)
        return true;
    // A late tick in the first minute: the tick before came before the full hour.
    const std::int64_t fullHour = now.localSeconds() - now.second;
    return previous && previous->localSeconds() < fullHour;
}

} // namespace maruclock
