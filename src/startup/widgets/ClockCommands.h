#pragma once

#include "startup/ClockCommand.h"

namespace maruclock {

class ClockWidget;

// Takes a command from the command channel while the clock runs. The reply goes
// out at once; the command itself runs right after, on the clock's event loop,
// since opening the settings waits for the user. While the alarm is open only
// Activate (which brings the alarm to the front) and Quit are taken: a countdown,
// a stop or the settings are refused until the alarm is confirmed, because its OK
// ends the countdown mode that any of them would set up. While the settings dialog
// is open, OpenSettings brings it to the front and a countdown or a stop changes
// the face behind it; Quit ends the clock in either case, saving the settings as
// they are (an open settings dialog's changes are dropped, as with Cancel).
CommandReply acceptClockCommand(ClockWidget& clock, const ClockCommand& command);

// Carries out a command now: the one given on the command line of the first start.
void performClockCommand(ClockWidget& clock, const ClockCommand& command);

} // namespace maruclock
