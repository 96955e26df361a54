#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>

namespace maruclock {

// Does what the command line asks when it needs no clock and no display: prints the
// help, the version or the error (on stderr, prefixed with name), or switches the
// autostart entry and says what was done; every message on one line, the name
// shown as messageText shows it. Returns the exit status (0, 1 when the
// autostart entry could not be changed, 2 for an error), or nothing when the clock
// is to run.
std::optional<int> runStandaloneCommand(const CommandLine& commandLine, const std::string& name);

} // namespace maruclock
