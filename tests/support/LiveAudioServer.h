#pragma once

#include <QString>
#include <QTcpServer>

class QTcpSocket;

// An endless WAV stream on a free loopback port, like an internet radio
// station: no length, a header that claims far more than will come, and the
// tone sent a little faster than real time. Each connection stops by itself
// after a minute.
class LiveAudioServer {
public:
    LiveAudioServer();

    // Any path gives the stream.
    QString address(const QString& path) const;
    qint64 bytesSent() const { return m_sent; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    qint64 m_sent = 0;
};
