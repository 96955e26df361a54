#pragma once

namespace maruclock {

// The countdown lengths the settings dialog offers, in minutes.
inline constexpr int kMinimumCountdownMinutes = 0;
inline constexpr int kMaximumCountdownMinutes = 60;

} // namespace maruclock
