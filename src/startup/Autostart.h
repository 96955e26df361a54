#pragma once

#include "base/Result.h"

#include <string>

namespace maruclock {

// The entry that starts executablePath at login, or why the launchers that read
// autostart entries (GLib's, systemd's generator of user services) could not start
// the program from it.
Result<std::string> autostartEntry(const std::string& name, const std::string& executablePath);

// Writes (atomically) or removes the entry of the executable name, the XDG autostart
// entry <config directory>/autostart/<name>.desktop (see configDirectory). Only a regular
// file, or a link to one, is replaced or removed; anything else at the entry's path
// is left as it is. The value says what was done, for the user.
Result<std::string> setAutostart(bool on, const std::string& name, const std::string& executablePath,
    const char* xdgConfigHome, const char* home);

} // namespace maruclock
