#pragma once

#include <string>

namespace maruclock {

// Where a second start finds the running clock of the same user and executable
// name: a name on the session bus, or a local socket in the user's runtime
// directory where there is no session bus.

// The application's id, and the object path and interface of its commands.
inline constexpr const char* kApplicationId = "io.github.maruclock.Maruclock";
inline constexpr const char* kCommandObjectPath = "/io/github/maruclock/Maruclock";
inline constexpr const char* kCommandInterface = "io.github.maruclock.Maruclock";

// The bus name of the clock run as executableName: the application id for
// "maruclock", else the id with one more element made of the name, so every
// executable name has a name of its own: bytes other than ASCII letters and digits
// (and a leading digit) become _XX with their hexadecimal value, "my-clock" ->
// "io.github.maruclock.Maruclock.my_2Dclock". A name whose element would not fit
// in a bus name becomes "_h" and a hash of it.
std::string busServiceName(const std::string& executableName);

// The folder for the socket: runtimeDirectory ($XDG_RUNTIME_DIR) when it is an
// absolute path to a directory of this user's that nobody else may enter; else
// fallbackRuntimeFolder(), made with mode 0700 if missing and used only while it is
// such a directory. Empty when neither is.
std::string privateRuntimeDirectory(const char* runtimeDirectory);

// The socket of the clock run as executableName in that folder:
// <folder>/<name>.socket, or <folder>/maruclock-<hash>.socket when that path is too
// long for a socket address. Empty when there is no folder or no short path.
std::string commandSocketPath(const std::string& executableName, const char* runtimeDirectory);

} // namespace maruclock
