#include "HourlyChime.h"

#include <utility>

namespace maruclock {

int HourlyChime::beepsForHour(int hour)
{
    return ((hour + 11) % 12) + 1;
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
