#include "StandaloneCommands.h"

#include "Autostart.h"
#include "ExecutableName.h"

#include <cstdio>
#include <cstdlib>

namespace maruclock {

std::optional<int> runStandaloneCommand(const CommandLine& commandLine, const std::string& name)
{
    switch (commandLine.action) {
    case CommandLine::Action::RunClock:
        return std::nullopt;
    case CommandLine::Action::Help:
        std::fputs(helpText(name).c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s\n", versionText(name).c_str());
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), commandLine.error.c_str(), name.c_str());
        return 2;
    case CommandLine::Action::Autostart: {
        const AutostartResult result = setAutostart(
            commandLine.autostartOn, name, executablePath(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        std::fprintf(result.ok ? stdout : stderr, "%s: %s\n", name.c_str(), result.message.c_str());
        return result.ok ? 0 : 1;
    }
    }
    return 2;
}

} // namespace maruclock
