#pragma once

#include <optional>
#include <sys/types.h>

namespace maruclock {

// The process and user at the other end of a connected local socket, as the
// kernel recorded them when the connection was made (SO_PEERCRED); they cannot be
// forged by the peer.
struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
};

std::optional<PeerCredentials> peerCredentials(int socketDescriptor);

// True when the peer of socketDescriptor runs as this process's user.
bool peerIsThisUser(int socketDescriptor);

} // namespace maruclock
