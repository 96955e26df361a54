#pragma once

#include "base/Result.h"
#include "startup/ClockCommand.h"

#include <string>

namespace maruclock {

class SingleInstance;

// Hands command to the clock that holds instance's lock, through its name on the
// session bus; the name counts only while its owner is the lock's holder (by process
// id). The first copy may hold the lock before its name is up, so this looks again
// every 50 ms for patienceMs (0: once). Fails with a message of one line: no bus, no
// clock on it, the clock refused the command, or it did not answer within 5 s (a
// clock that is stopped, say: it may still carry the command out once it goes on).
// Needs a QCoreApplication.
Status sendToRunningClock(
    const std::string& executableName, const SingleInstance& instance, const ClockCommand& command, int patienceMs);

// A second start: hands the command to the running clock on a QCoreApplication of
// its own (the display is not touched) and says on stderr when it was not taken.
// A plain start (Activate) tries once and always ends with 0, as a second start
// always has; it comes too early only while the first copy is still starting,
// and that copy's window then comes up in front by itself. Returns the exit
// status: 0 taken, 1 not.
int runSecondStart(int& argc, char** argv, const std::string& executableName, const SingleInstance& instance,
    const ClockCommand& command);

} // namespace maruclock
