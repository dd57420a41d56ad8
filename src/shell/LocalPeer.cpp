/*
 * Asks the kernel for the peer's credentials; on failure the defaults stand, so sameUser is false.
 */
#include "shell/LocalPeer.h"

#include <sys/socket.h>
#include <unistd.h>

LocalPeer localPeer(int socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return {};
    return {credentials.pid, credentials.uid == ::geteuid()};
}
