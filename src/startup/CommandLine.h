#pragma once

#include "ClockCommand.h"

#include <string>
#include <vector>

namespace maruclock {

// What the command line asks for. Parsed before anything touches the display, so
// that help, version, errors and the autostart switch work without one.
struct CommandLine {
    enum class Action {
        RunClock,  // run the clock, or hand `command` to the one that runs
        Help,
        Version,
        Autostart, // write (autostartOn) or remove the login autostart entry
        Error,     // not understood: `error` says why
    };

    Action action = Action::RunClock;
    ClockCommand command;     // RunClock
    bool autostartOn = false; // Autostart
    std::string error;        // Error: one line, without the program's name

    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// arguments: argv as given, the program's name first. Options: -h/--help,
// -v/--version, and at most one of --countdown MINUTES (1..32767), --stop,
// --settings, --quit, --autostart on|off. Qt's -session ID, given by a session
// manager that restarts the clock, is accepted and left to Qt.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, for the executable called name.
std::string helpText(const std::string& name);
// "name 1.2.3", the project's version.
std::string versionText(const std::string& name);

} // namespace maruclock
