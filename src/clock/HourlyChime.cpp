#include "HourlyChime.h"

namespace maruclock {

int HourlyChime::beepsForHour(int hour)
{
    return ((hour + 11) % 12) + 1;
}

bool HourlyChime::trigger(bool beepEnabled, const LocalDateTime& now) const
{
    return beepEnabled && now.minute == 0 && now.second == 0;
}

} // namespace maruclock
