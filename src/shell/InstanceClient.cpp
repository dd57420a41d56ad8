/*
 * Hands one message to a listening local socket and sorts the outcome into a Reply. The socket is
 * non-blocking, so a full send buffer or a late answer is waited for in poll(), against one
 * deadline that sending and receiving share. handOver connects, checks the peer's user, sends
 * through sendAll, then waits for a single byte.
 */
#include "shell/InstanceClient.h"
#include "shell/LocalPeer.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Closes the descriptor however the exchange ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Waits for `events` until the deadline; false on timeout or error.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        // The time left is worked out anew on each round, so a signal that interrupts poll() does
        // not lengthen the wait; an expired deadline gives 0 and poll() returns at once.
        const int result = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data; MSG_NOSIGNAL turns a closed peer into an error
        // here instead of a SIGPIPE that could end the process.
        const ssize_t n =
            ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

InstanceClient::Result InstanceClient::handOver(const QString& socketPath,
                                                const QByteArray& message, char accepted,
                                                int answerMs) {
    using Reply = InstanceClient::Reply;
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path leaves no room for its closing zero byte; a shorter one is ended
    // by the zeros set above.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return {Reply::NoServer, 0};
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return {Reply::NoServer, 0};
    // A full backlog (a server that stopped accepting) is no answer either.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {errno == EAGAIN ? Reply::Dropped : Reply::NoServer, 0};
    // The folder is the user's own; a socket of anyone else's in it is
    // nothing to talk to.
    const LocalPeer peer = localPeer(socket.get());
    if (!peer.sameUser)
        return {Reply::NoServer, 0};
    const qint64 pid = peer.pid;

    const QDeadlineTimer deadline(answerMs);
    if (!sendAll(socket.get(), message, deadline))
        return {deadline.hasExpired() ? Reply::Silent : Reply::Dropped, pid};
    if (!waitFor(socket.get(), POLLIN, deadline))
        return {Reply::Silent, pid};
    char answer = 0;
    // Zero bytes read means the server closed without answering, which gives Dropped, as does a
    // byte other than `accepted`.
    const ssize_t n = ::recv(socket.get(), &answer, 1, 0);
    if (n == 1 && answer == accepted)
        return {Reply::Accepted, pid};
    return {Reply::Dropped, pid};
}
