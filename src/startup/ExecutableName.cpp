#include "ExecutableName.h"

#include <climits>
#include <unistd.h>

namespace maruclock {

std::string lastPathComponent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string executablePath()
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0)
        return {};
    std::string path(target, static_cast<std::size_t>(length));
    // The kernel marks an executable replaced while running.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted))
        path.resize(path.size() - kDeleted.size());
    return path;
}

std::string executableBaseName(const char* argv0)
{
    std::string name = lastPathComponent(executablePath());
    if (name.empty() && argv0 != nullptr)
        name = lastPathComponent(argv0);
    return name.empty() ? "maruclock" : name;
}

} // namespace maruclock
