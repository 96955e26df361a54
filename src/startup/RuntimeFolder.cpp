/*
 * Builds folder paths from the environment and the user's id; it only makes strings, and neither
 * creates nor checks a folder.
 */
#include "RuntimeFolder.h"

#include <cstdlib>
#include <unistd.h>

namespace maruclock {

std::string temporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
}

std::string fallbackRuntimeFolder(const std::string& parent)
{
    return parent + "/maruclock-" + std::to_string(::getuid());
}

} // namespace maruclock
