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
    // clock mode. True when the alarm is to be raised now; it is open from then on
    // until confirmed().
    bool due(std::optional<std::int64_t> remainingSeconds)
    {
        if (!remainingSeconds || *remainingSeconds > 0 || m_Open)
            return false;
        m_Open = true;
        return true;
    }

    // The user confirmed the alarm.
    void confirmed() { m_Open = false; }
    bool alarmOpen() const { return m_Open; }

private:
    bool m_Open = false;
};

} // namespace maruclock
