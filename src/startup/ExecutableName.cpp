#include "ExecutableName.h"

#include <climits>
#include <unistd.h>

namespace maruclock {

std::string lastPathComponent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string executableBaseName(const char* argv0)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    std::string name;
    if (length > 0)
        name = lastPathComponent(std::string(target, static_cast<std::size_t>(length)));
    // The kernel marks an executable replaced while running.
    constexpr std::string_view kDeleted = " (deleted)";
    if (name.ends_with(kDeleted))
        name.resize(name.size() - kDeleted.size());
    if (name.empty() && argv0 != nullptr)
        name = lastPathComponent(argv0);
    return name.empty() ? "maruclock" : name;
}

} // namespace maruclock
