/*
 * Builds WAV data in memory, a 44-byte header followed by samples of a sine wave, and makes a
 * responder that serves such a body whole or in byte ranges. wav() joins header and samples for a
 * complete file; a stream can send wavHeader() with a larger size and then successive pieces of
 * tone().
 */
#include "AudioFiles.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace AudioFiles {

namespace {

void append32(QByteArray& bytes, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), 4);
}

void append16(QByteArray& bytes, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), 2);
}

} // namespace

QByteArray wavHeader(quint32 dataBytes) {
    QByteArray header = "RIFF";
    // The RIFF size counts what follows it: the other 36 header bytes plus the samples. One second
    // is 16000 bytes of samples, so 16036.
    append32(header, 36 + dataBytes);
    header += "WAVEfmt ";
    append32(header, 16);
    append16(header, 1); // PCM
    append16(header, 1); // mono
    append32(header, sampleRate);
    append32(header, sampleRate * 2);
    append16(header, 2);
    append16(header, 16);
    header += "data";
    append32(header, dataBytes);
    return header;
}

QByteArray tone(int samples, qint64 first) {
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // Time runs from the start of the whole tone, so a piece beginning at sample 800 carries
        // on the wave where the piece before it ended.
        const double t = double(first + i) / sampleRate;
        // The step through qint16 matters: converting a negative double straight to an unsigned
        // type is undefined. This way -6000 is stored as 0xE890.
        append16(pcm,
                 static_cast<quint16>(static_cast<qint16>(6000 * std::sin(2 * M_PI * 440 * t))));
    }
    return pcm;
}

QByteArray wav(double seconds) {
    const QByteArray pcm = tone(int(seconds * sampleRate));
    return wavHeader(pcm.size()) + pcm;
}

std::function<HttpServer::Response(const QByteArray&)> servedWithRanges(const QByteArray& body,
                                                                        const QByteArray& type) {
    // Both values are captured by copy, because requests come in after the arguments are gone.
    return [body, type](const QByteArray& request) {
        HttpServer::Response response{200, type, body, 0, {{"Accept-Ranges", "bytes"}}};
        for (const QByteArray& line : request.split('\n')) {
            const QByteArray header = line.trimmed();
            if (!header.toLower().startsWith("range: bytes="))
                continue;
            const QList<QByteArray> bounds = header.mid(13).split('-');
            const qint64 first = bounds.value(0).toLongLong();
            qint64 last =
                bounds.value(1).isEmpty() ? body.size() - 1 : bounds.value(1).toLongLong();
            // An end past the body is cut back: for 1000 bytes, "bytes=900-5000" yields 900 to
            // 999. A start past the end gets 416.
            last = std::min<qint64>(last, body.size() - 1);
            if (first > last)
                return HttpServer::Response{416, type, {}, 0, {}};
            response.status = 206;
            response.body = body.mid(first, last - first + 1);
            response.headers.append({"Content-Range", "bytes " + QByteArray::number(first) + '-' +
                                                          QByteArray::number(last) + '/' +
                                                          QByteArray::number(body.size())});
        }
        return response;
    };
}

} // namespace AudioFiles
