#include "SingleInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace maruclock {

namespace {

// Opens the lock file in folder without following links and only when it is a
// regular file of this user's, so another user cannot make the lock point
// elsewhere or hold it.
int openLockFile(int folder, const std::string& path, std::string& problem)
{
    const int fd = ::openat(folder, path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        problem = path + " is not a file of this user's";
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder, open, when it is a folder of this user's that no one else may enter;
// made when missing, as Qt makes a missing runtime folder (so the next start, which
// finds it, locks in the same place).
int openPrivateFolder(const std::string& path, std::string& problem)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = path + " cannot be made: " + std::strerror(errno);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = path + (errno == ELOOP || errno == ENOTDIR ? " is not a folder" : ": " + std::string(std::strerror(errno)));
        return -1;
    }
    struct stat info {};
    char mode[8];
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid()) {
        problem = path + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    } else if ((info.st_mode & 077) != 0) {
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        problem = path + " is open to other users (mode " + mode + ")";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

// The holder's process id, one decimal line; a reader sees it whole or not at all
// (no newline yet).
void writeProcessId(int fd)
{
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
}

} // namespace

SingleInstance::SingleInstance(std::string_view name, const char* lockDirectory, const std::string& fallbackParent)
{
    const std::string file = std::string(name) + ".lock";
    std::vector<std::string> folders;
    if (lockDirectory != nullptr && lockDirectory[0] == '/')
        folders.emplace_back(lockDirectory);
    folders.push_back(fallbackRuntimeFolder(fallbackParent));
    for (const std::string& path : folders) {
        const int folder = openPrivateFolder(path, m_Problem);
        if (folder < 0)
            continue;
        m_Fd = openLockFile(folder, file, m_Problem);
        ::close(folder);
        if (m_Fd >= 0)
            break;
        m_Problem = path + "/" + m_Problem;
    }
    if (m_Fd < 0)
        return;
    m_Problem.clear();

    int result = 0;
    do {
        result = ::flock(m_Fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_Outcome = Outcome::First;
        // For a second start to tell this copy's command channel from another's.
        writeProcessId(m_Fd);
    } else if (errno == EWOULDBLOCK) {
        m_Outcome = Outcome::AlreadyRunning;
    } else {
        m_Problem = std::string("the lock file cannot be locked: ") + std::strerror(errno);
    }
}

std::optional<long> SingleInstance::holderProcessId() const
{
    if (m_Fd < 0)
        return std::nullopt;
    char text[24] = {};
    const ssize_t length = ::pread(m_Fd, text, sizeof text - 1, 0);
    if (length <= 1 || text[length - 1] != '\n')
        return std::nullopt;
    long pid = 0;
    for (ssize_t i = 0; i + 1 < length; ++i) {
        if (text[i] < '0' || text[i] > '9' || pid > 1'000'000'000)
            return std::nullopt;
        pid = pid * 10 + (text[i] - '0');
    }
    return pid > 0 ? std::optional(pid) : std::nullopt;
}

SingleInstance::~SingleInstance()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

} // namespace maruclock
