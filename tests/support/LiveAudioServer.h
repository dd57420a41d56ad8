#pragma once

#include "LoopbackHttp.h"

class QTcpSocket;

// An endless WAV stream on a free loopback port, like an internet radio
// station: no length, a header that claims far more than will come, and the
// tone sent a little faster than real time, whatever the path. Each
// connection stops by itself after a minute.
class LiveAudioServer : public LoopbackHttp {
public:
    explicit LiveAudioServer(QObject* parent = nullptr) : LoopbackHttp(parent) {}

    // The bytes of the stream written so far, over every connection.
    qint64 bytesSent() const { return m_sent; }

protected:
    void answer(QTcpSocket* socket, const QByteArray& request) override;

private:
    qint64 m_sent = 0;
};
