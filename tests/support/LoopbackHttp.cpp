/*
 * Accepts connections on a loopback port, cuts the incoming bytes into request heads, records each
 * head and passes it to the subclass through answer(). The lookups by path read the recorded
 * heads, so they also count requests that got an error reply.
 */
#include "LoopbackHttp.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

LoopbackHttp::LoopbackHttp(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    // Port 0 lets the system pick a free one, so port() has a meaning only after this call.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

quint16 LoopbackHttp::port() const {
    return m_server->serverPort();
}

QUrl LoopbackHttp::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

// A port the system has just handed out and taken back; nothing else on
// the machine listens there while the test runs.
QString LoopbackHttp::closedPortAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// Connections come first, because the accepted sockets are children of the server and the second
// loop finds them there. The zero timeouts take what is waiting without blocking, and the signals
// raised meanwhile run serve() and its reader.
void LoopbackHttp::drain() {
    while (m_server->waitForNewConnection(0)) {
    }
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(0)) {
        }
}

// "GET /a?b=1 HTTP/1.1" gives "/a?b=1", and path() cuts that to "/a". A head without a space gives
// an empty string.
QString LoopbackHttp::target(const QByteArray& request) {
    return QString::fromLatin1(request.split(' ').value(1));
}

QString LoopbackHttp::path(const QByteArray& request) {
    return target(request).section(QLatin1Char('?'), 0, 0);
}

int LoopbackHttp::hits(const QString& wanted) const {
    return int(requestHeads(wanted).size());
}

QList<QByteArray> LoopbackHttp::requestHeads(const QString& wanted) const {
    QList<QByteArray> heads;
    for (const QByteArray& request : m_requests)
        if (path(request) == wanted)
            heads.append(request);
    return heads;
}

// A connection may carry several requests, and one request may arrive in
// pieces: each is answered once its head is complete.
void LoopbackHttp::serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        qsizetype end;
        // Adding 4 keeps the blank line with its head. Bytes after it stay in the buffer for the
        // next round or the next read, and the head is recorded before answer() runs, so a handler
        // that calls hits() counts its own request.
        while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
            const QByteArray request = buffer->left(end + 4);
            buffer->remove(0, end + 4);
            m_requests.append(request);
            answer(socket, request);
        }
    });
}
