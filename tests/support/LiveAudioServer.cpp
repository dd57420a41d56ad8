#include "LiveAudioServer.h"

#include "AudioFiles.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {
constexpr int kTickMs = 100;
constexpr int kSamplesPerTick = AudioFiles::sampleRate / 8; // 125 ms of sound every 100 ms
constexpr qint64 kLastSample = 60LL * AudioFiles::sampleRate;
} // namespace

LiveAudioServer::LiveAudioServer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString LiveAudioServer::address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LiveAudioServer::serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        socket->readAll();
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/x-wav\r\n\r\n" +
                      AudioFiles::wavHeader(0x7ffff000));
        auto* timer = new QTimer(socket);
        auto next = std::make_shared<qint64>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer, next] {
            if (*next > kLastSample) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            m_sent += socket->write(AudioFiles::tone(kSamplesPerTick, *next));
            *next += kSamplesPerTick;
        });
        timer->start(kTickMs);
    });
}
