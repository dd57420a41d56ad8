// CPU cost of the browser window's 5 ms busy timer: a window loads a page
// that the server holds back for 5 s, once with the timer running (as the
// load sequence starts it) and once with it stopped right away. The CPU
// time of the user-interface thread (where the timer ticks) and of the
// whole browser process over the load is compared; runs alternate and the
// medians are used.
//
//   bench_busytimer [runs]        default 5 runs of each

#include "browser/BrowserEngine.h"
#include "browser/frmBrowser.h"
#include "engine/EngineSetup.h"
#include "shell/AppRoot.h"

#include "BenchTools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

namespace {

constexpr int kHoldBackMs = 5000;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Answers every request with a small page after kHoldBackMs.
class SlowServer : public QTcpServer {
public:
    SlowServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    QTimer::singleShot(kHoldBackMs, socket, [socket] {
                        const QByteArray body = "<title>Slow</title>slow";
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                      "Cache-Control: no-store\r\nContent-Length: " +
                                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    });
                });
            }
        });
    }
};

struct Sample {
    double wallMs = 0;
    double threadMs = 0;
    double processMs = 0;
    int ticks = 0;
};

Sample loadOnce(SlowServer& server, bool timerOn, int run) {
    AppRoot root;
    frmBrowser window(root);
    window.resize(800, 600);
    window.StartingAddress =
        QStringLiteral("http://127.0.0.1:%1/slow?%2").arg(server.serverPort()).arg(run);
    auto* engine = window.findChild<BrowserEngine*>();
    QEventLoop loop;
    QObject::connect(engine, &BrowserEngine::progressChange, &loop, [&](int progress, int) {
        if (progress <= 0)
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    int ticks = 0;
    QTimer* busyTimer = nullptr;
    for (QTimer* timer : window.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (timer->interval() == 5)
            busyTimer = timer;
    QObject::connect(busyTimer, &QTimer::timeout, &window, [&] { ++ticks; });

    QElapsedTimer wall;
    wall.start();
    const double thread0 = threadCpuMs();
    const double process0 = processCpuMs();
    window.show(); // the load sequence starts the timer and the load
    if (!timerOn)
        busyTimer->stop();
    loop.exec();
    return {double(wall.elapsed()), threadCpuMs() - thread0, processCpuMs() - process0, ticks};
}

} // namespace

int main(int argc, char* argv[]) {
    registerEngineSchemes();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    SlowServer server;

    loadOnce(server, true, -1); // starts the engine's processes
    QList<double> onThread, offThread, onProcess, offProcess, wall;
    for (int i = 0; i < runs; ++i) {
        for (bool on : {true, false}) {
            const Sample s = loadOnce(server, on, i * 2 + on);
            out << "run " << i + 1 << (on ? " timer on: " : " timer off: ") << s.wallMs
                << " ms, UI thread " << s.threadMs << " ms CPU, process " << s.processMs
                << " ms CPU, " << s.ticks << " ticks\n";
            out.flush();
            (on ? onThread : offThread) << s.threadMs;
            (on ? onProcess : offProcess) << s.processMs;
            wall << s.wallMs;
        }
    }
    const double seconds = BenchTools::median(wall) / 1000.0;
    const double threadShare =
        (BenchTools::median(onThread) - BenchTools::median(offThread)) / 10.0 / seconds;
    const double processShare =
        (BenchTools::median(onProcess) - BenchTools::median(offProcess)) / 10.0 / seconds;
    out << "median UI thread CPU: on " << BenchTools::median(onThread) << " ms, off "
        << BenchTools::median(offThread) << " ms\n";
    out << "median process CPU: on " << BenchTools::median(onProcess) << " ms, off "
        << BenchTools::median(offProcess) << " ms\n";
    out << "timer cost: " << threadShare << " % of one core on the UI thread, " << processShare
        << " % for the whole process (target < 2 %)\n";
    return 0;
}
