#pragma once

#include "settings/ClockSettings.h"

namespace maruclock {

// The settings dialog: edits the settings and writes them only on OK.
class frmSet {
public:
    // True when closed with OK.
    static bool ShowEx(ClockSettings& settings);
};

} // namespace maruclock
