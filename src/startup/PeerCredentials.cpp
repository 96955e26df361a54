/*
 * Asks the kernel which process and user are at the other end of a socket, and compares that user
 * with this process's.
 */
#include "PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace maruclock {

std::optional<PeerCredentials> peerCredentials(int socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (socketDescriptor < 0 || ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return PeerCredentials{credentials.pid, credentials.uid};
}

bool peerIsThisUser(int socketDescriptor)
{
    const auto peer = peerCredentials(socketDescriptor);
    // Credentials that cannot be read count as another user's.
    return peer && peer->uid == ::getuid();
}

} // namespace maruclock
