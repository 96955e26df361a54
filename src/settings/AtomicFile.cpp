#include "AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    ~FileDescriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_Fd; }
    bool valid() const { return m_Fd >= 0; }
    bool close()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_Fd;
};

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeDirectories(const std::string& directory)
{
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    if (errno != ENOENT)
        return false;
    const std::string parent = parentOf(directory);
    if (parent != directory && !makeDirectories(parent))
        return false;
    return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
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

// Temporary files that an earlier save left behind when it was killed between
// making the file and renaming it: "<name>.XXXXXX", as mkostemp names them.
void removeStaleTemporaries(const std::string& directory, const std::string& target)
{
    const std::string prefix = target.substr(target.find_last_of('/') + 1) + ".";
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

FileContents readWholeFile(const std::string& path)
{
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for good; only
    // regular files are read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return {errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, {}};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0
        || static_cast<std::uintmax_t>(info.st_size) > kMaxSettingsFileSize)
        return {ReadStatus::Failed, {}};

    // Read into a buffer of the file's size, plus one byte to see the end without
    // growing it; a file that grew meanwhile is read on up to the limit.
    FileContents contents{ReadStatus::Read, std::string(static_cast<std::size_t>(info.st_size) + 1, '\0')};
    std::size_t size = 0;
    for (;;) {
        if (size == contents.text.size()) {
            if (size > kMaxSettingsFileSize)
                return {ReadStatus::Failed, {}};
            contents.text.resize(std::min(2 * size, kMaxSettingsFileSize + 1));
        }
        const ssize_t got = ::read(fd.get(), contents.text.data() + size, contents.text.size() - size);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {ReadStatus::Failed, {}};
        }
        size += static_cast<std::size_t>(got);
    }
    contents.text.resize(size);
    return contents;
}

bool writeFileAtomically(const std::string& path, std::string_view content)
{
    const std::string target = resolvedTarget(path);
    const std::string directory = parentOf(target);
    if (!makeDirectories(directory))
        return false;

    std::string temporary = target + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid())
        return false;

    struct stat old {};
    const bool keepMode = ::stat(target.c_str(), &old) == 0;
    const bool written = (!keepMode || ::fchmod(fd.get(), old.st_mode & 07777) == 0)
        && writeAll(fd.get(), content) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }

    // Make the rename itself durable.
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    removeStaleTemporaries(directory, target);
    return true;
}

} // namespace maruclock
