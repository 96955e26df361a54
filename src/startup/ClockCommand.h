#pragma once

#include <cstdint>

namespace maruclock {

// A request for the running clock, from the command line of a second start or a
// call on the session bus.
struct ClockCommand {
    enum class Kind {
        Activate,  // bring the clock to the front: a plain second start
        Countdown, // start a countdown of `minutes`
        Stop,      // stop the running countdown
        Settings,  // open the settings dialog
        Quit,      // close the clock, saving its settings
    };

    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 32767;

    Kind kind = Kind::Activate;
    std::int16_t minutes = 0; // kMinMinutes..kMaxMinutes for Countdown, else 0

    friend bool operator==(const ClockCommand&, const ClockCommand&) = default;
};

} // namespace maruclock
