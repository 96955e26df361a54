#include "AtomicFile.h"

#include "FileDescriptor.h"
#include "base/MessageText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace maruclock {

namespace {

// What failed, with the reason errno gives.
Failure failure(const std::string& what)
{
    return Failure{what + ": " + std::strerror(errno)};
}

// Why a file that is not a regular one is not read.
std::string notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    if (S_ISSOCK(mode))
        return "a socket, not a regular file";
    return "not a regular file";
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Status makeDirectories(const std::string& directory)
{
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return {};
        errno = ENOTDIR;
        return failure("cannot make the folder " + messageText(directory));
    }
    if (errno != ENOENT)
        return failure("cannot make the folder " + messageText(directory));
    const std::string parent = parentOf(directory);
    if (parent != directory) {
        if (Status made = makeDirectories(parent); !made)
            return made;
    }
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return failure("cannot make the folder " + messageText(directory));
    return {};
}

// The file that writes go to: the target of a link, or the path itself.
std::string resolvedTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Fills the new temporary file: content, whole, on disk, with the mode of the file
// it is to replace.
Status writeTemporary(FileDescriptor file, const std::string& temporary, const std::string& target,
    std::string_view content)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(file.get(), old.st_mode & 07777) != 0)
        return failure("cannot set the mode of " + messageText(temporary));
    if (!writeAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close())
        return failure("cannot write " + messageText(temporary));
    return {};
}

// Temporary files that an earlier save left behind when it was killed between
// making the file and renaming it: this user's regular files named as the save
// names them, the target's name, kTemporaryMarker and mkostemp's six letters or digits.
void removeStaleTemporaries(const std::string& directory, const std::string& target)
{
    const std::string prefix = target.substr(target.find_last_of('/') + 1) + std::string(kTemporaryMarker);
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const bool temporary = name.size() == prefix.size() + 6 && name.starts_with(prefix)
            && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        struct stat info {};
        if (temporary && ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == ::getuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

Result<std::optional<std::string>> readWholeFile(const std::string& path, std::size_t maxBytes)
{
    const std::string what = "cannot read " + messageText(path);
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for good; only
    // regular files are read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return std::optional<std::string>();
        return failure(what);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failure(what);
    if (!S_ISREG(info.st_mode))
        return Failure{what + ": " + notRegular(info.st_mode)};
    const Failure tooLarge{what + ": " + std::strerror(EFBIG) + " (more than " + std::to_string(maxBytes) + " bytes)"};
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge;

    // Read into a buffer of the file's size, plus one byte to see the end without
    // growing it; a file that grew meanwhile is read on up to the limit.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == text.size()) {
            if (size > maxBytes)
                return tooLarge;
            text.resize(std::min(2 * size, maxBytes + 1));
        }
        const ssize_t got = ::read(fd.get(), text.data() + size, text.size() - size);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure(what);
        }
        size += static_cast<std::size_t>(got);
    }
    text.resize(size);
    return std::optional<std::string>(std::move(text));
}

Status writeFileAtomically(const std::string& path, std::string_view content)
{
    const std::string target = resolvedTarget(path);
    const std::string directory = parentOf(target);
    if (Status made = makeDirectories(directory); !made)
        return made;

    std::string temporary = target + std::string(kTemporaryMarker) + "XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return failure("cannot make a temporary file in " + messageText(directory));
    Status replaced = writeTemporary(std::move(file), temporary, target, content);
    if (replaced && ::rename(temporary.c_str(), target.c_str()) != 0)
        replaced = failure("cannot rename " + messageText(temporary) + " to " + messageText(target));
    if (!replaced) {
        ::unlink(temporary.c_str());
        return replaced;
    }

    // Make the rename itself durable.
    if (FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid())
        ::fsync(dir.get());
    removeStaleTemporaries(directory, target);
    return {};
}

} // namespace maruclock
