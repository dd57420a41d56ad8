// A later start's hand-over beside a cold start: from spawning
// `skyloft URL` until the page's request reaches a loopback server, when a
// Skyloft already runs with the same settings store (the later process only
// hands the address over) and when none runs (the process starts the whole
// browser). Both on an Xvfb server of the bench's own, alternating, after
// one untimed run of each to warm the disk caches. The cold starts use one
// profile, the hand-overs another whose Skyloft runs throughout.
//
//   bench_handover [runs]     (default 9 runs of each)

#include "BenchTools.h"
#include "ProcessTree.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kTimeoutMs = 120000;

// Records when each request target arrives, on the driver's own event loop.
class PageServer : public QTcpServer {
public:
    PageServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket, this] {
                    const QByteArray request = socket->readAll();
                    const QList<QByteArray> line = request.left(request.indexOf('\r')).split(' ');
                    if (line.size() >= 2)
                        m_seen.append(QString::fromLatin1(line[1]));
                    const QByteArray page = "<!DOCTYPE html><title>Bench</title><p>Bench";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    // Waits, serving, until `path` was requested; false on timeout.
    bool waitFor(const QString& path) {
        QElapsedTimer clock;
        clock.start();
        while (!m_seen.contains(path) && clock.elapsed() < kTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return m_seen.contains(path);
    }

private:
    QStringList m_seen;
};

struct Timed {
    double requestMs = -1; // spawn to the page's request
    double exitMs = -1;    // spawn to the process's end (hand-over only)
};

Timed timeStart(QProcess& process, const QProcessEnvironment& env, PageServer& server,
                const QString& path) {
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(SKYLOFT_EXE), {server.address(path)});
    Timed timed;
    if (server.waitFor(path))
        timed.requestMs = double(clock.nsecsElapsed()) / 1e6;
    return timed;
}

QProcessEnvironment profile(const QString& home, const BenchTools::Platform& platform) {
    QProcessEnvironment env = BenchTools::environment(home, platform);
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = BenchTools::runs(9);
    BenchTools::XServer x;
    if (x.display().isEmpty()) {
        out << "no Xvfb\n";
        return 1;
    }
    const BenchTools::Platform platform{QStringLiteral("xcb"), x.display()};
    QTemporaryDir home;
    const QProcessEnvironment coldEnv = profile(home.filePath(QStringLiteral("cold")), platform);
    const QProcessEnvironment warmEnv = profile(home.filePath(QStringLiteral("warm")), platform);
    PageServer server;

    QProcess running;
    if (timeStart(running, warmEnv, server, QStringLiteral("/running")).requestMs < 0) {
        out << "the running Skyloft did not start\n";
        return 1;
    }
    QList<double> cold, handOver, handOverExit, ratios;
    for (int round = -1; round < runs; ++round) {
        QProcess coldStart;
        const Timed c =
            timeStart(coldStart, coldEnv, server, QStringLiteral("/cold-%1").arg(round));
        BenchTools::endTree(coldStart);
        QProcess later;
        QElapsedTimer clock;
        clock.start();
        Timed h = timeStart(later, warmEnv, server, QStringLiteral("/hand-over-%1").arg(round));
        later.waitForFinished(kTimeoutMs);
        h.exitMs = double(clock.nsecsElapsed()) / 1e6;
        if (c.requestMs < 0 || h.requestMs < 0 || later.exitCode() != 0) {
            out << "round " << round << " failed\n";
            BenchTools::endTree(running);
            return 1;
        }
        if (round < 0)
            continue; // the disk caches are warm now
        cold.append(c.requestMs);
        handOver.append(h.requestMs);
        handOverExit.append(h.exitMs);
        ratios.append(h.requestMs / c.requestMs);
        out << "round " << round << ": cold " << c.requestMs << " ms, hand-over " << h.requestMs
            << " ms (later process ended after " << h.exitMs << " ms)\n";
        out.flush();
    }
    BenchTools::endTree(running);
    out << "== xcb, ms, median [range] of " << runs << " runs ==\n";
    out << "cold start to the page's request: " << BenchTools::spread(cold) << "\n";
    out << "hand-over to the page's request:  " << BenchTools::spread(handOver) << "\n";
    out << "hand-over, later process's life:  " << BenchTools::spread(handOverExit) << "\n";
    out << "per-round ratio hand-over / cold: " << BenchTools::spread(ratios, 3) << "\n";
    return 0;
}
