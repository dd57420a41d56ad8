#pragma once

#include <QtGlobal>

// Who is at the other end of a connected local socket, as the kernel recorded
// it when the connection was made; the peer cannot forge either part. Both
// ends of the one-Skyloft channel talk only to their own user.
struct LocalPeer {
    qint64 pid = 0;        // 0 when the kernel gives no answer
    bool sameUser = false; // runs as this process's effective user
};

LocalPeer localPeer(int socketDescriptor);
