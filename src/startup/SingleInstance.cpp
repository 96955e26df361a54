#include "SingleInstance.h"

#include "base/MessageText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock {

namespace {

enum class IfMissing { Fail, Make };

// The folder, open, when it is a folder of this user's, not a link, that no one
// else may enter. Checked on the open descriptor, which the lock file is then
// opened relative to, so that the folder checked is the folder used.
Result<FileDescriptor> openPrivateFolder(const std::string& path, IfMissing ifMissing)
{
    if (ifMissing == IfMissing::Make && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Failure{path + " cannot be made: " + std::strerror(errno)};
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        const bool notAFolder = errno == ELOOP || errno == ENOTDIR;
        return Failure{path + (notAFolder ? " is not a folder" : ": " + std::string(std::strerror(errno)))};
    }
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0 || info.st_uid != ::getuid())
        return Failure{path + " belongs to another user (uid " + std::to_string(info.st_uid) + ")"};
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return Failure{path + " is open to other users (mode " + mode + ")"};
    }
    return folder;
}

// The lock file in a private folder, opened without following links and only when
// it is a regular file of this user's, so another user cannot make the lock point
// elsewhere or hold it.
Result<FileDescriptor> openLockFile(const std::string& folderPath, IfMissing ifMissing, const std::string& name)
{
    Result<FileDescriptor> folder = openPrivateFolder(folderPath, ifMissing);
    if (!folder)
        return folder;
    // The name is the executable's, which may hold anything but a slash.
    const std::string path = messageText(folderPath + "/" + name);
    FileDescriptor file(::openat(folder->get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid())
        return Failure{path + ": " + std::strerror(errno)};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
        return Failure{path + " is not a file of this user's"};
    return file;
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

LockFolders LockFolders::ofThisUser()
{
    const std::string uid = std::to_string(::getuid());
    return {"/run/user/" + uid, "/tmp/maruclock-" + uid};
}

Result<SingleInstance> SingleInstance::lock(std::string_view name, const LockFolders& folders)
{
    const std::string file = std::string(name) + ".lock";
    Result<FileDescriptor> lock = openLockFile(folders.runtime, IfMissing::Fail, file);
    if (!lock)
        lock = openLockFile(folders.fallback, IfMissing::Make, file);
    if (!lock)
        return Failure{lock.message()};

    int result = 0;
    do {
        result = ::flock(lock->get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && errno != EWOULDBLOCK)
        return Failure{std::string("the lock file cannot be locked: ") + std::strerror(errno)};
    // For a second start to tell this copy's command channel from another's.
    if (result == 0)
        writeProcessId(lock->get());
    return SingleInstance(std::move(lock).value(), result == 0);
}

std::optional<long> SingleInstance::holderProcessId() const
{
    char text[24] = {};
    const ssize_t length = ::pread(m_File.get(), text, sizeof text - 1, 0);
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

} // namespace maruclock
