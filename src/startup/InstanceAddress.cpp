#include "InstanceAddress.h"

#include "RuntimeFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace maruclock {

namespace {

// A bus name is at most 255 bytes.
constexpr std::size_t kMaxBusName = 255;

std::string hashOf(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A directory of this user's, not a link, that no one else may read, write or enter.
bool isPrivateDirectory(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

} // namespace

std::string busServiceName(const std::string& executableName)
{
    const std::string id = kApplicationId;
    if (executableName == "maruclock")
        return id;
    std::string element;
    for (std::size_t i = 0; i < executableName.size(); ++i) {
        const auto c = static_cast<unsigned char>(executableName[i]);
        if (isAsciiAlnum(c) && !(i == 0 && c >= '0' && c <= '9')) {
            element += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02X", c);
            element += escaped;
        }
    }
    if (element.empty() || id.size() + 1 + element.size() > kMaxBusName)
        element = "_h" + hashOf(executableName);
    return id + "." + element;
}

std::string privateRuntimeDirectory(const char* runtimeDirectory)
{
    if (runtimeDirectory != nullptr && runtimeDirectory[0] == '/' && isPrivateDirectory(runtimeDirectory))
        return runtimeDirectory;
    const std::string fallback = fallbackRuntimeFolder();
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateDirectory(fallback) ? fallback : std::string();
}

std::string commandSocketPath(const std::string& executableName, const char* runtimeDirectory)
{
    const std::string folder = privateRuntimeDirectory(runtimeDirectory);
    if (folder.empty())
        return {};
    constexpr std::size_t kMaxPath = sizeof(sockaddr_un::sun_path) - 1;
    std::string path = folder + "/" + executableName + ".socket";
    if (path.size() > kMaxPath)
        path = folder + "/maruclock-" + hashOf(executableName) + ".socket";
    return path.size() > kMaxPath ? std::string() : path;
}

} // namespace maruclock
