#pragma once

#include <string>

namespace maruclock {

// The base name of the running executable file, which names the settings store and
// the single-instance lock, so a renamed copy keeps its own of both. Read from
// /proc/self/exe; argv0's last component when that cannot be read.
std::string executableBaseName(const char* argv0);

// The absolute path of the executable file that a process runs, read from its
// /proc/<pid>/exe link; empty when that cannot be read. An executable deleted or
// replaced since the start is named by the path it was started from.
std::string executablePath(const char* exeLink = "/proc/self/exe");

// The last path component of a path: "/usr/bin/maruclock" -> "maruclock".
std::string lastPathComponent(const std::string& path);

} // namespace maruclock
