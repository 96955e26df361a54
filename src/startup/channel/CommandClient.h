#pragma once

#include "startup/ClockCommand.h"

#include <string>

namespace maruclock {

class SingleInstance;

struct SendResult {
    enum class Outcome {
        Delivered, // the clock took the command
        Refused,   // the clock answered, but would not do it now: `reason`
        NoAnswer,  // no clock answered within the patience
    };
    Outcome outcome = Outcome::NoAnswer;
    std::string reason;
};

// Hands command to the clock that holds instance's lock, through its name on the
// session bus or else its local socket; a channel counts only when its owner is the
// lock's holder (its process id) and, for the socket, this user. The first copy
// may hold the lock before its channel is up, so this tries again every 50 ms for
// patienceMs (0: once). Needs a QCoreApplication.
SendResult sendToRunningClock(const std::string& executableName, const char* runtimeDirectory,
    const SingleInstance& instance, const ClockCommand& command, int patienceMs);

// A second start: hands the command to the running clock on a QCoreApplication of
// its own (the display is not touched) and says on stderr when it was not taken.
// A plain start (Activate) tries once and always ends with 0, as a second start
// always has; it comes too early only while the first copy is still starting,
// and that copy's window then comes up in front by itself. Returns the exit
// status: 0 taken, 1 refused or no answer.
int runSecondStart(int& argc, char** argv, const std::string& executableName, const SingleInstance& instance,
    const ClockCommand& command);

} // namespace maruclock
