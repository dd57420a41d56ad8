#pragma once

#include <QByteArray>
#include <QString>

// The second start's side of the channel to a running Skyloft, in plain
// POSIX calls: it runs before the application object exists, and must not
// wait on anything longer than it was told to.
namespace InstanceClient {

enum class Reply {
    Accepted, // the running Skyloft took the message
    NoServer, // nobody listens there (no socket, or one left by a killed run)
    Dropped,  // it closed the connection without taking the message (ending)
    Silent    // connected, but no answer in time
};

struct Result {
    Reply reply = Reply::NoServer;
    // The listening process, when the connection told it.
    qint64 serverPid = 0;
};

// Connects to the socket at `socketPath`, sends `message` and waits up to
// `answerMs` for the one-byte answer `accepted`.
Result handOver(const QString& socketPath, const QByteArray& message, char accepted, int answerMs);

} // namespace InstanceClient
