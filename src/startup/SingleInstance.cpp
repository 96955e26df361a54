#include "SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock {

namespace {

// Opens the lock file without following links and only when it is a regular file
// of this user's, so another user cannot make the lock point elsewhere.
int openLockFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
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

SingleInstance::SingleInstance(std::string_view name, const char* lockDirectory)
{
    const std::string base(name);
    if (lockDirectory != nullptr && lockDirectory[0] == '/')
        m_Fd = openLockFile(std::string(lockDirectory) + "/" + base + ".lock");
    if (m_Fd < 0)
        m_Fd = openLockFile("/tmp/" + base + "-" + std::to_string(::getuid()) + ".lock");
    if (m_Fd < 0)
        return;

    int result = 0;
    do {
        result = ::flock(m_Fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_Outcome = Outcome::First;
        // For a second start to tell this copy's command channel from another's.
        writeProcessId(m_Fd);
    } else {
        m_Outcome = errno == EWOULDBLOCK ? Outcome::AlreadyRunning : Outcome::Unknown;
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
