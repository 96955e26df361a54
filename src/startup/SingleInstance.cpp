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
    if (result == 0)
        m_Outcome = Outcome::First;
    else
        m_Outcome = errno == EWOULDBLOCK ? Outcome::AlreadyRunning : Outcome::Unknown;
}

SingleInstance::~SingleInstance()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

} // namespace maruclock
