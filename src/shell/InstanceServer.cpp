/*
 * Accepts local connections, gathers each one's bytes until a whole message is there, emits it and
 * answers with one byte. acceptClients admits a client and wires its signals; readClient runs as
 * bytes arrive and keeps an unfinished message in a property of the socket, so it goes when the
 * socket does.
 */
#include "shell/InstanceServer.h"
#include "shell/LocalPeer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace {

const char* const kBufferProperty = "skyloftBuffer";
constexpr qint64 kReadChunk = 64 * 1024;

} // namespace

InstanceServer::InstanceServer(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptClients);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen() {
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

QString InstanceServer::errorString() const {
    return m_server->errorString();
}

void InstanceServer::close() {
    m_server->close();
    QLocalServer::removeServer(m_socketPath);
}

void InstanceServer::acceptClients() {
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        client->setParent(this);
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Refused clients are dropped before the count goes up and before the destroyed handler is
        // connected, so the count covers admitted sockets alone.
        if (m_clients >= kMaxClients || !localPeer(int(client->socketDescriptor())).sameUser) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++m_clients;
        // Read as it comes, a piece at a time: a huge message is found out
        // by its header, long before its size is in memory.
        client->setReadBufferSize(kReadChunk);
        // Counts down when the socket object is destroyed, not at disconnection, so a slot stays
        // taken until deleteLater has run.
        connect(client, &QObject::destroyed, this, [this] { --m_clients; });
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readClient(client); });
        // A client that says nothing, or too slowly, is not waited for.
        QTimer::singleShot(kClientTimeoutMs, client, [client] {
            client->abort();
            client->deleteLater();
        });
        // Bytes that came before readyRead was connected might raise no further signal, so they
        // are read here.
        readClient(client);
    }
}

void InstanceServer::readClient(QLocalSocket* client) {
    if (client->state() != QLocalSocket::ConnectedState)
        return;
    QByteArray buffer = client->property(kBufferProperty).toByteArray() + client->readAll();
    const InstanceMessage::Parsed parsed = InstanceMessage::decode(buffer);
    switch (parsed.status) {
    case InstanceMessage::Status::Incomplete:
        client->setProperty(kBufferProperty, buffer);
        return;
    case InstanceMessage::Status::Malformed:
        client->abort();
        client->deleteLater();
        return;
    case InstanceMessage::Status::Complete:
        break;
    }
    // One message a connection: whatever follows it is not read.
    client->setProperty(kBufferProperty, QVariant());
    // Disconnected before the signal goes out, so bytes arriving while a receiver runs the event
    // loop cannot bring a second message from this client.
    disconnect(client, &QLocalSocket::readyRead, this, nullptr);
    emit handedOver(parsed.message);
    client->write(&InstanceMessage::kAccepted, 1);
    client->flush();
    client->disconnectFromServer();
}
