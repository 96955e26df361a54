#pragma once

#include <string>

namespace maruclock {

// The folder for temporary files: $TMPDIR when it is an absolute path, else /tmp.
std::string temporaryFolder();

// Where the single-instance lock and the command socket go when the user's runtime
// folder cannot be used: <parent>/maruclock-<uid>, a folder of this user's alone.
std::string fallbackRuntimeFolder(const std::string& parent = temporaryFolder());

} // namespace maruclock
