/*
 * Opens, connects and removes Unix-domain sockets and carries out one request and reply over them.
 * The listening side pairs listenOnLocalSocket with removeLocalSocket; the calling side passes the
 * descriptor from connectToLocalSocket to exchangeLine and closes it itself.
 */
#include "LocalSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace maruclock {

namespace {

// The path must leave room in sun_path for its terminating zero; a longer one is refused rather
// than cut, which would name another file.
std::optional<sockaddr_un> addressOf(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

} // namespace

int listenOnLocalSocket(const std::string& path)
{
    const auto address = addressOf(path);
    if (!address)
        return -1;
    struct stat info {};
    // bind() fails on a path that exists, so an old socket has to go first. lstat does not follow
    // links, so a link is refused like any other file that is not a socket.
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || ::unlink(path.c_str()) != 0)
            return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // The mode is set before listen(), so no connection is taken while the file still has its
    // default mode.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A negative fd, as a failed listenOnLocalSocket returns, leaves the path alone.
void removeLocalSocket(int fd, const std::string& path)
{
    // Only the lock's holder made the file, and no other run replaces it while that
    // holder lives.
    struct stat there {};
    if (fd >= 0 && ::lstat(path.c_str(), &there) == 0 && S_ISSOCK(there.st_mode))
        ::unlink(path.c_str());
    if (fd >= 0)
        ::close(fd);
}

int connectToLocalSocket(const std::string& path, int timeoutMs)
{
    const auto address = addressOf(path);
    if (!address)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // 1500 ms becomes 1 s and 500000 µs. Zero would mean no time limit to the kernel.
    timeval timeout {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> exchangeLine(int fd, std::string_view request, std::size_t maxBytes)
{
    while (!request.empty()) {
        // send() may take only part of the request, so the loop goes on with the rest.
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t written = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return std::nullopt;
        request.remove_prefix(static_cast<std::size_t>(written));
    }
    std::string line;
    char buffer[256];
    // At exactly maxBytes the newline may still be to come, so one more read is allowed.
    while (line.size() <= maxBytes) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        line.append(buffer, static_cast<std::size_t>(got));
        if (const auto newline = line.find('\n'); newline != std::string::npos) {
            line.resize(newline);
            // The last read can overshoot: with maxBytes 10, 8 bytes and then 5 ending in the
            // newline make a line of 12, which is refused. Bytes after the newline are dropped.
            return line.size() <= maxBytes ? std::optional(line) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace maruclock
