#pragma once

#include <optional>
#include <string>

namespace maruclock {

// The XDG autostart entry that starts the clock at login:
// <config directory>/autostart/<name>.desktop (see configDirectory).
std::optional<std::string> autostartEntryPath(const std::string& name, const char* xdgConfigHome, const char* home);

// One argument of a desktop entry's Exec key, quoted by its rules: in double
// quotes, with ", `, $ and \ escaped, when it holds a reserved character; % doubled.
// The result is still to be escaped as a string value (see desktopStringValue).
std::string quoteExecArgument(const std::string& argument);
// A desktop entry string value: \ doubled. Nothing for text that a desktop entry
// cannot hold: control characters, or bytes that are not UTF-8.
std::optional<std::string> desktopStringValue(const std::string& text);

// The entry that starts executablePath at login; nothing when the path or name
// cannot be written into one.
std::optional<std::string> autostartEntry(const std::string& name, const std::string& executablePath);

struct AutostartResult {
    bool ok = false;
    std::string message; // for the user: what was done, or why not
};

// Writes (atomically) or removes the entry of the executable name at path.
AutostartResult setAutostart(bool on, const std::string& name, const std::string& executablePath,
    const char* xdgConfigHome, const char* home);

} // namespace maruclock
