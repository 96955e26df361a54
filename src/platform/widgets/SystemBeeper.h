#pragma once

#include "alarm/Beeper.h"

namespace maruclock {

// The desktop's bell.
class SystemBeeper : public Beeper {
public:
    void beep() override;
};

} // namespace maruclock
