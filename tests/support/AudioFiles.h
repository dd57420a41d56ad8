#pragma once

#include "HttpServer.h"

#include <QByteArray>

#include <functional>

// Audio made by the tests themselves: 16-bit mono PCM at 8 kHz, a 440 Hz
// tone, in WAV files written byte by byte.
namespace AudioFiles {

constexpr int sampleRate = 8000;

// A RIFF/WAVE header; `dataBytes` may claim more than will ever come, as
// the header of a live stream does.
QByteArray wavHeader(quint32 dataBytes);

// `samples` samples of the tone, starting at sample `first` so that
// consecutive pieces join up.
QByteArray tone(int samples, qint64 first = 0);

// A whole WAV file of the tone.
QByteArray wav(double seconds);

// Answers with `body` the way web servers do, byte ranges included: the
// media backend reads from where it needs and stops with an error when a
// range request gets the whole file back.
std::function<HttpServer::Response(const QByteArray& request)>
servedWithRanges(const QByteArray& body, const QByteArray& contentType);

} // namespace AudioFiles
