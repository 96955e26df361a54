#pragma once

#include "startup/ClockCommand.h"

#include <string>

namespace maruclock {

class SingleInstance;

// A second start: hands command to the clock that holds instance's lock, on a
// QCoreApplication of its own (the display is not touched), and says on stderr in
// one line when it was not taken: no bus, no clock on it, the clock refused the
// command, or it did not answer within 5 s (a clock that is stopped, say: it may
// still carry the command out once it goes on). The command goes to the clock's
// name on the session bus, which counts only while its owner is the lock's holder
// (by process id). The first copy may hold the lock before its name is up, so a
// command looks again every 50 ms for 5 s. A plain start (Activate) tries once and
// always ends with 0, as a second start always has; it comes too early only while
// the first copy is still starting, and that copy's window then comes up in front
// by itself. Returns the exit status: 0 taken, 1 not.
int runSecondStart(int& argc, char** argv, const std::string& executableName, const SingleInstance& instance,
    const ClockCommand& command);

} // namespace maruclock
