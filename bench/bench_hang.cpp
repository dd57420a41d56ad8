// A hung page and the other windows of its site: how long a window of the
// same site takes to load its next page while a page loops forever in
// another window, and once that window is closed. With and without
// windows of one site sharing a renderer (`--process-per-site`).
//
//   bench_hang [runs] [--platform=xcb|offscreen]   the driver (default 3)
//   bench_hang --skyloft RESULTS [--share]          one run of the program

#include "BenchTools.h"
#include "ProcessTree.h"

#include "browser/BrowserEngine.h"
#include "shell/AppRoot.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// How long a window may take to load before it counts as frozen.
constexpr int kGiveUpMs = 20000;
// How long the looping page runs before the other window asks for a page.
constexpr int kLoopFirstMs = 3000;

// Answers every path with a page of that title; /loop never ends its script.
class Pages : public QTcpServer {
public:
    Pages() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray path = socket->readAll().split(' ').value(1);
                    const QByteArray body =
                        "<html><head><title>" + path + "</title></head><body>" +
                        (path == "/loop" ? QByteArray("<script>for (;;) {}</script>")
                                         : QByteArray()) +
                        "</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
        });
    }
    QString address(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }
};

// Milliseconds until `engine` completes a navigation to an address ending
// in `path`, -1 when it does not within kGiveUpMs.
qint64 untilLoaded(BrowserEngine* engine, const char* path) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    QObject::connect(engine, &BrowserEngine::navigateComplete, &loop, [&](const QString& url) {
        if (url.endsWith(QLatin1String(path))) {
            done = true;
            loop.quit();
        }
    });
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done ? clock.elapsed() : -1;
}

void scenario(frmMain* frame, AppRoot& root, const QString& results) {
    Pages pages;
    auto newest = [frame] {
        QMdiSubWindow* sub = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder).last();
        return std::make_pair(sub, sub->widget()->findChild<BrowserEngine*>());
    };
    root.openPage(pages.address("/a"));
    BrowserEngine* window = newest().second;
    const qint64 first = untilLoaded(window, "/a");
    root.openPage(pages.address("/loop"));
    QMdiSubWindow* hung = newest().first;
    QEventLoop pause;
    QTimer::singleShot(kLoopFirstMs, &pause, &QEventLoop::quit);
    pause.exec();

    window->navigate(pages.address("/b"));
    const qint64 whileHung = untilLoaded(window, "/b");
    hung->close();
    window->navigate(pages.address("/c"));
    const qint64 afterClose = untilLoaded(window, "/c");

    QFile out(results);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray::number(first) + ' ' + QByteArray::number(whileHung) + ' ' +
              QByteArray::number(afterClose) + '\n');
    out.close();
    std::printf("done\n");
    std::fflush(stdout);
}

int runProgram(char* argv[], const QString& results, bool share) {
    StartupHooks hooks;
    hooks.started = [results](frmMain* frame, AppRoot& root) {
        QTimer::singleShot(0, frame, [frame, &root, results] { scenario(frame, root, results); });
    };
    return BenchTools::runSkyloftAlone(argv[0], hooks, share);
}

QString figure(const QList<double>& values) {
    QList<double> answered;
    for (double v : values)
        if (v >= 0)
            answered << v;
    const QString never = QStringLiteral("not within %1 s").arg(kGiveUpMs / 1000);
    if (answered.isEmpty())
        return never;
    QString text = BenchTools::spread(answered, 0) + QStringLiteral(" ms");
    if (answered.size() < values.size())
        text += QStringLiteral(" (%1 of %2 runs %3)")
                    .arg(values.size() - answered.size())
                    .arg(values.size())
                    .arg(never);
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 2 && qstrcmp(argv[1], "--skyloft") == 0)
        return runProgram(argv, QString::fromLocal8Bit(argv[2]),
                          argc > 3 && qstrcmp(argv[3], "--share") == 0);

    QCoreApplication app(argc, argv);
    const int runs = BenchTools::runs(3);
    QTemporaryDir home;
    QTextStream out(stdout);
    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        out << "== " << platform.name << " ==\n";
        // [0 without sharing, 1 with][first load, while hung, after close]
        QList<double> figures[2][3];
        for (int i = 0; i < runs; ++i)
            for (int share = 0; share < 2; ++share) {
                const QString results = home.filePath(QStringLiteral("results"));
                QFile::remove(results);
                QStringList args{QStringLiteral("--skyloft"), results};
                if (share)
                    args << QStringLiteral("--share");
                QProcess process;
                const qint64 ms = BenchTools::startUntilLine(
                    process, QCoreApplication::applicationFilePath(), args,
                    BenchTools::environment(home.filePath(QString::number(share) + platform.name),
                                            platform),
                    "done", 120000);
                BenchTools::endTree(process);
                QFile file(results);
                const QList<QByteArray> values = ms >= 0 && file.open(QIODevice::ReadOnly)
                                                     ? file.readAll().trimmed().split(' ')
                                                     : QList<QByteArray>();
                for (int k = 0; k < 3; ++k)
                    figures[share][k] << (values.size() == 3 ? values[k].toDouble() : -1);
                out << "  run " << i + 1 << (share ? " sharing" : " own renderers") << ": "
                    << (values.size() == 3 ? QString::fromLatin1(values.join(' '))
                                           : QStringLiteral("failed"))
                    << "\n";
                out.flush();
            }
        for (int share = 0; share < 2; ++share)
            out << (share ? "with sharing" : "without sharing") << ", medians [range]: first page "
                << figure(figures[share][0]) << "; next page while the other window hangs "
                << figure(figures[share][1]) << "; next page after closing it "
                << figure(figures[share][2]) << "\n";
        out.flush();
    }
    return 0;
}
