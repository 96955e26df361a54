#include "ExecutableName.h"

#include <climits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock {

namespace {

bool isSameFile(const char* a, const char* b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

std::string lastPathComponent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string executablePath(const char* exeLink)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(exeLink, target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target)
        return {};
    std::string path(target, static_cast<std::size_t>(length));
    // The kernel marks the path of an executable deleted or replaced since the start
    // with this suffix; a file may also be named so. The link still reaches the
    // running file, so a path that reaches the same file is its name as it stands.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted) && !isSameFile(path.c_str(), exeLink))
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
