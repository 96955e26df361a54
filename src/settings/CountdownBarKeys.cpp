/*
 * Maps a key to a countdown bar's next position, clamping each step to the bar's limits.
 */
#include "CountdownBarKeys.h"

#include "SettingsLimits.h"

#include <algorithm>

namespace maruclock {

namespace {

int bounded(int position)
{
    return std::clamp(position, kMinimumCountdownMinutes, kMaximumCountdownMinutes);
}

} // namespace

int positionAfterKey(CountdownBarKey key, int position)
{
    switch (key) {
    case CountdownBarKey::Left:
    case CountdownBarKey::Down:
    case CountdownBarKey::PageDown:
        // At 0 the step gives -1, which the clamp turns back into 0.
        return bounded(position - kCountdownBarStep);
    case CountdownBarKey::Right:
    case CountdownBarKey::Up:
    case CountdownBarKey::PageUp:
        return bounded(position + kCountdownBarStep);
    case CountdownBarKey::Home:
        return kMinimumCountdownMinutes;
    case CountdownBarKey::End:
        break;
    }
    // Also the result for a value that matches no enumerator.
    return kMaximumCountdownMinutes;
}

} // namespace maruclock
