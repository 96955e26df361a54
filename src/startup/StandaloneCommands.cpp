/*
 * Carries out the actions that end without a clock and turns each into an exit status. RunClock
 * alone gives nothing back, which tells the caller to go on starting.
 */
#include "StandaloneCommands.h"

#include "Autostart.h"
#include "ExecutableName.h"
#include "base/MessageText.h"

#include <cstdio>
#include <cstdlib>

namespace maruclock {

std::optional<int> runStandaloneCommand(const CommandLine& commandLine, const std::string& name)
{
    // The name is the file's, which may hold anything but a slash.
    const std::string shownName = messageText(name);
    switch (commandLine.action) {
    case CommandLine::Action::RunClock:
        return std::nullopt;
    case CommandLine::Action::Help:
        std::fputs(helpText(shownName).c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s\n", versionText(shownName).c_str());
        return 0;
    case CommandLine::Action::Error:
        // Reads, for example, "maruclock: unknown option '--foo' (see maruclock --help)".
        std::fprintf(stderr, "%s: %s (see %s --help)\n", shownName.c_str(), commandLine.error.c_str(), shownName.c_str());
        return 2;
    case CommandLine::Action::Autostart: {
        // Gets the name as it is, not shownName, which is made for messages and may differ from
        // the file's real name.
        const Result<std::string> done = setAutostart(
            commandLine.autostartOn, name, executablePath(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        const std::string& message = done ? *done : done.message();
        std::fprintf(done ? stdout : stderr, "%s: %s\n", shownName.c_str(), message.c_str());
        return done ? 0 : 1;
    }
    }
    // Reached only by an action outside the enumeration; every listed case returns.
    return 2;
}

} // namespace maruclock
