#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// Unix-domain stream sockets for the command channel, on plain POSIX calls (the
// clock spares itself QtNetwork, which would bring its proxy and Kerberos libraries
// along). File descriptors are close-on-exec.

// A listening socket at path, mode 0600, replacing a socket file left there by an
// earlier run (never another kind of file); non-blocking. -1 on failure.
int listenOnLocalSocket(const std::string& path);
// Closes fd and removes the socket file at path.
void removeLocalSocket(int fd, const std::string& path);

// A connection to the socket at path, with reads and writes that give up after
// timeoutMs. -1 when nothing listens there.
int connectToLocalSocket(const std::string& path, int timeoutMs);

// Sends request whole, then reads one reply line (without its newline) of at most
// maxBytes. Nothing when the peer closed, took too long or sent too much.
std::optional<std::string> exchangeLine(int fd, std::string_view request, std::size_t maxBytes);

} // namespace maruclock
