#pragma once

#include <string>

namespace maruclock {

// Where a second start finds the running clock of the same user and executable
// name: its name on the session bus.

// The application's id, and the object path and interface of its commands.
inline constexpr const char* kApplicationId = "io.github.maruclock.Maruclock";
inline constexpr const char* kCommandObjectPath = "/io/github/maruclock/Maruclock";
inline constexpr const char* kCommandInterface = "io.github.maruclock.Maruclock";
// The error that a refused command answers with; its message says why.
inline constexpr const char* kRefusedError = "io.github.maruclock.Maruclock.Error.Refused";

// The bus name of the clock run as executableName: the application id for
// "maruclock", else the id with one more element made of the name, so every
// executable name has a name of its own: bytes other than ASCII letters and digits
// (and a leading digit) become _XX with their hexadecimal value, "my-clock" ->
// "io.github.maruclock.Maruclock.my_2Dclock". A name whose element would not fit
// in a bus name becomes "_h" and a hash of it.
std::string busServiceName(const std::string& executableName);

} // namespace maruclock
