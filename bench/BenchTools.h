#pragma once

// Small helpers shared by the benchmark drivers: the platforms to measure
// on (an Xvfb server of their own and offscreen), the environment and start
// of a measured program until it says it is ready, the program's own start-up
// inside a driver, loopback sites, medians. What a running program's process
// tree uses is in ProcessTree.h.

#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace BenchTools {

// Where a measured program shows its windows: the offscreen platform, or a
// real X server (Xvfb) that the bench starts itself. The two differ: on X
// every window is composed and painted for real.
struct Platform {
    QString name;    // "xcb" or "offscreen"
    QString display; // ":N" for xcb
};

// The environment of every measured program: its platform, the engine
// sandbox off for root as in the tests, its own user folders, and a locale.
inline QProcessEnvironment environment(const QString& home, const Platform& platform = {},
                                       const QString& locale = QStringLiteral("C")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const bool x = platform.name == QLatin1String("xcb");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               x ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    if (x)
        env.insert(QStringLiteral("DISPLAY"), platform.display);
    else
        env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = home + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(dir);
        env.insert(QString::fromLatin1(name), dir);
    }
    return env;
}

// An Xvfb server of the bench's own, at 1024x768 in 24-bit colour, for as
// long as this object lives.
class XServer {
public:
    XServer() {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // -displayfd 1: the server picks a free display and writes its number.
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < 20000 &&
               m_process.state() != QProcess::NotRunning)
            if (m_process.waitForReadyRead(100))
                number += m_process.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~XServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    // Empty when Xvfb could not be started.
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// The platforms to measure on: a real X server first, when Xvfb runs here,
// then offscreen; "--platform=xcb" or "--platform=offscreen" among the
// driver's arguments keeps only that one.
inline QList<Platform> platforms(const XServer& x) {
    const QStringList args = QCoreApplication::arguments();
    const bool onlyX = args.contains(QStringLiteral("--platform=xcb"));
    const bool onlyOffscreen = args.contains(QStringLiteral("--platform=offscreen"));
    QList<Platform> result;
    if (!x.display().isEmpty() && !onlyOffscreen)
        result.append({QStringLiteral("xcb"), x.display()});
    if (!onlyX)
        result.append({QStringLiteral("offscreen"), QString()});
    return result;
}

// The number of runs: the driver's first argument that is a number.
inline int runs(int fallback) {
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        bool numeric = false;
        const int n = arg.toInt(&numeric);
        if (numeric)
            return std::max(1, n);
    }
    return fallback;
}

// When a measured period starts: `--wait=SECONDS` among the driver's
// arguments, in milliseconds.
inline int waitMs(int fallbackMs) {
    for (const QString& arg : QCoreApplication::arguments())
        if (arg.startsWith(QLatin1String("--wait=")))
            return std::max(0, arg.mid(7).toInt() * 1000);
    return fallbackMs;
}

// Starts `program` and waits until it writes `line` on its standard output;
// the milliseconds from the start, or -1 when it never did.
inline qint64 startUntilLine(QProcess& process, const QString& program, const QStringList& args,
                             const QProcessEnvironment& env, const QByteArray& line,
                             int timeoutMs = 60000) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    QByteArray seen;
    while (clock.elapsed() < timeoutMs) {
        if (process.waitForReadyRead(50)) {
            seen += process.readAllStandardOutput();
            if (seen.contains(QByteArray(line + '\n')))
                return clock.elapsed();
        } else if (process.state() == QProcess::NotRunning) {
            return -1;
        }
    }
    return -1;
}

// Runs the program's start-up as main() runs it, without the driver's own
// arguments. With `shareSiteRenderers`, windows of one site share a
// renderer: the engine's switch, given before the program's own as a user
// gives it.
inline int runSkyloftAlone(char* program, const StartupHooks& hooks,
                           bool shareSiteRenderers = false) {
    QByteArray separator("--webEngineArgs"), perSite("--process-per-site");
    std::vector<char*> args{program};
    if (shareSiteRenderers) {
        args.push_back(separator.data());
        args.push_back(perSite.data());
    }
    const int count = int(args.size());
    args.push_back(nullptr);
    return runSkyloft(count, args.data(), hooks);
}

// Whether a period of the wall clock (milliseconds since the epoch) holds
// the start of a minute, when Skyloft's status clock repaints its time.
inline bool holdsMinute(qint64 fromMs, qint64 toMs) {
    return fromMs / 60000 != toMs / 60000;
}

// With `--between-minutes`, waits until a period of `periodMs` that begins
// `waitMs` from now holds no start of a minute, with a second to spare on
// either side: the status clock's repaint then falls outside it, and the
// period tells what is left of the program's CPU with the clock set aside.
// Without it, periods fall where they fall, and say whether they held one.
inline void startBetweenMinutes(int waitMs, int periodMs) {
    if (!QCoreApplication::arguments().contains(QStringLiteral("--between-minutes")))
        return;
    constexpr qint64 kSpareMs = 1000;
    for (;;) {
        const qint64 from = QDateTime::currentMSecsSinceEpoch() + waitMs;
        if (!holdsMinute(from - kSpareMs, from + periodMs + kSpareMs))
            return;
        QThread::msleep(250);
    }
}

inline double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// "median [lowest-highest]" of a list of figures.
inline QString spread(const QList<double>& values, int decimals = 1) {
    if (values.isEmpty())
        return QStringLiteral("-");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 [%2-%3]")
        .arg(median(values), 0, 'f', decimals)
        .arg(*low, 0, 'f', decimals)
        .arg(*high, 0, 'f', decimals);
}

// Loopback web sites for pages of different sites: one server on each of
// 127.0.0.1 to 127.0.0.<count> (each address is a site of its own), all
// answering every request with the same page. They run in a thread of their
// own, since the drivers block while they wait for the programs.
class SiteServers : public QThread {
public:
    SiteServers(int count, QByteArray page) : m_count(count), m_page(std::move(page)) {
        QMutexLocker lock(&m_mutex);
        start();
        while (m_addresses.size() < m_count && !m_failed)
            m_ready.wait(&m_mutex);
    }
    ~SiteServers() override {
        quit();
        wait();
    }
    // One address per site, "http://127.0.0.k:port/".
    QStringList addresses() const { return m_addresses; }

protected:
    void run() override {
        QList<QTcpServer*> servers;
        for (int k = 1; k <= m_count; ++k) {
            auto* server = new QTcpServer;
            servers.append(server);
            const QString host = QStringLiteral("127.0.0.%1").arg(k);
            QMutexLocker lock(&m_mutex);
            if (!server->listen(QHostAddress(host), 0)) {
                m_failed = true;
                m_ready.wakeAll();
                break;
            }
            m_addresses.append(QStringLiteral("http://%1:%2/").arg(host).arg(server->serverPort()));
            QObject::connect(server, &QTcpServer::newConnection, server, [server, this] {
                while (QTcpSocket* socket = server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                     &QObject::deleteLater);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, this] {
                        if (!socket->readAll().contains("\r\n\r\n"))
                            return;
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                            "Connection: close\r\nContent-Length: " +
                            QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                        socket->disconnectFromHost();
                    });
                }
            });
        }
        {
            QMutexLocker lock(&m_mutex);
            m_ready.wakeAll();
        }
        exec();
        qDeleteAll(servers);
    }

private:
    const int m_count;
    const QByteArray m_page;
    QMutex m_mutex;
    QWaitCondition m_ready;
    QStringList m_addresses;
    bool m_failed = false;
};

} // namespace BenchTools
