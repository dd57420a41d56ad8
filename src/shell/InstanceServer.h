#pragma once

#include "shell/InstanceMessage.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The running Skyloft's side of the channel: takes each later start's
// message and says it was taken. Every client is the user's own (checked
// on the connection) but not trusted: a malformed, oversized or endless
// message is dropped with its connection, and no client is waited for
// longer than a few seconds.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kClientTimeoutMs = 5000;
    static constexpr int kMaxClients = 16;

    explicit InstanceServer(QString socketPath, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Replaces whatever socket a killed run left; the caller holds the lock.
    bool listen();
    QString errorString() const;
    // Stops taking messages: the program is ending and could not open them.
    void close();

signals:
    void handedOver(const InstanceMessage& message);

private:
    void acceptClients();
    void readClient(QLocalSocket* client);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
    int m_clients = 0;
};
