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

// One stream a connection: the reply never ends, so a further request on it
// would wait behind the stream forever.
void LiveAudioServer::answer(QTcpSocket* socket, const QByteArray&) {
    if (socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/x-wav\r\n\r\n" +
                  AudioFiles::wavHeader(0x7ffff000));
    auto* timer = new QTimer(socket);
    auto next = std::make_shared<qint64>(0);
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, next] {
        if (*next > kLastSample) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        m_sent += socket->write(AudioFiles::tone(kSamplesPerTick, *next));
        *next += kSamplesPerTick;
    });
    timer->start(kTickMs);
}
