/*
 * Runs an Xvfb process, hands its display to client programs and reads its screen back as an
 * image. start() must succeed before admit() has a display name to pass on. The server writes its
 * screen to a file in the temporary folder, and screenshot() decodes that file without talking to
 * the server. stop() ends the process, and runs from the destructor and when no display number
 * arrives.
 */
#include "userroads/XServer.h"

#include "WaitUntil.h"
#include "userroads/ChildProcess.h"

#include <QFile>
#include <QtEndian>

using ChildProcess::kShortCommandMs;

XServer::~XServer() {
    stop();
}

bool XServer::start() {
    if (!m_screenDir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the screen");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    ChildProcess::dieWithParent(*m_process);
    // -displayfd: the server takes the first free display number itself
    // and writes it to standard output once it accepts clients.
    const QSize size = screenSize();
    // Depth 24 gives pixels stored in 32 bits, the only size screenshot() accepts; -fbdir puts the
    // screen file where it looks.
    m_process->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                      QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-fbdir"),
                      m_screenDir.path()});
    if (!m_process->waitForStarted(kShortCommandMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_process->errorString();
        return false;
    }
    QByteArray out;
    const bool ready = waitUntil(
        [&] {
            // Output is gathered across polls, since the number may arrive in pieces and counts
            // only once its newline is there. A server that has exited ends the wait at once
            // instead of after 30 seconds; toInt() then fails on the empty text.
            out += m_process->readAllStandardOutput();
            return out.contains('\n') || m_process->state() == QProcess::NotRunning;
        },
        30000);
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ready || !ok) {
        // The server's error output has to be read before stop(), which destroys the process
        // object.
        m_error = QStringLiteral("Xvfb gave no display: ") +
                  QString::fromLocal8Bit(m_process->readAllStandardError());
        stop();
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

void XServer::admit(QProcessEnvironment& env) const {
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // The tests around this one run offscreen; this program must be on
    // the X server like any desktop program.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A toolkit that looks for Wayland by itself would otherwise open its windows on the
    // surrounding session.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
}

void XServer::stop() {
    if (!m_process)
        return;
    // Asks politely first and kills after five seconds, so this can block for about ten. Calling
    // it again does nothing.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

// The screen file is an X window dump: a header of big-endian 32-bit
// fields, the colour map, then the pixels, 32 bits each in the server's
// byte order.
QImage XServer::screenshot() const {
    QFile file(m_screenDir.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // 100 bytes hold 25 header fields; the highest one read below is 19.
    if (data.size() < 100)
        return {};
    auto field = [&](int n) { return qFromBigEndian<quint32>(data.constData() + 4 * n); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // Colour map entries take 12 bytes each, so 256 of them put the pixels 3072 bytes after the
    // header. The 64-bit sums keep large header values from wrapping before the size check.
    const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
    if (bitsPerPixel != 32 || offset + qint64(bytesPerLine) * height > data.size())
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        // Rows are stepped by bytesPerLine, not width * 4, because they may be padded.
        const char* row = data.constData() + offset + qint64(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const quint32 pixel = byteOrder == 0 ? qFromLittleEndian<quint32>(row + 4 * x)
                                                 : qFromBigEndian<quint32>(row + 4 * x);
            // Format_RGB32 expects the top byte to be 0xff, which a depth 24 pixel need not have:
            // 0x00336699 becomes 0xff336699.
            out[x] = 0xff000000u | pixel;
        }
    }
    return image;
}
