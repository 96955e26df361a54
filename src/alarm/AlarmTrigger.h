#pragma once

#include <cstdint>
#include <optional>

namespace maruclock {

// Decides when a countdown's end raises the alarm: at the first face that finds the
// countdown at or past its length. The face goes on being repainted while the alarm
// is open; those repaints find the countdown still expired and raise nothing.
class AlarmTrigger {
public:
    // remainingSeconds: of the countdown shown on the face just drawn; nothing in
    // clock mode. raise() shows the alarm and returns once the user has confirmed
    // it. True when the alarm was raised (and is now confirmed).
    template <typename Raise>
    bool check(std::optional<std::int64_t> remainingSeconds, Raise&& raise)
    {
        if (!remainingSeconds || *remainingSeconds > 0 || m_Open)
            return false;
        m_Open = true;
        raise();
        m_Open = false;
        return true;
    }

    bool alarmOpen() const { return m_Open; }

private:
    bool m_Open = false;
};

} // namespace maruclock
