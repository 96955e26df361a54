#pragma once

namespace maruclock {

// The system beep. Returns at once; a beep that cannot be sounded is dropped.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

} // namespace maruclock
