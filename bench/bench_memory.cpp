// Memory: the whole process tree (the browser process and every engine
// process it started) once every window has loaded its page and 4 s have
// passed, for Skyloft and for bare_browser, each with
//   - 1 window at the built-in home page,
//   - 10 windows of one site (the home page ten times),
//   - 10 windows of 10 sites (the home page and 9 loopback sites),
// on a real X server (Xvfb, started here) and on the offscreen platform.
// Runs alternate between the programs; each figure is the median of `runs`.
//
// The main figure is the tree's unique resident memory: every resident page
// counted once, however many of the tree's processes map it, read from
// /proc/<pid>/pagemap (root only). Unlike PSS it does not depend on other
// programs on the machine. PSS is printed beside it.
//
//   bench_memory [runs] [--platform=xcb|offscreen] [--no-engine-switches]
//                [--share-site-renderers]
//                                       the driver (default 3 runs); the last
//                                       options start Skyloft's engine as
//                                       before it had switches of its own, or
//                                       with windows of one site sharing a
//                                       renderer (`--process-per-site`)
//   bench_memory --skyloft [address]…   Skyloft's start-up, then one more
//                                       window per address

#include "BenchTools.h"
#include "ProcessTree.h"

#include "browser/BrowserEngine.h"
#include "shell/AppRoot.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// How long the programs may settle after their last load before measuring.
constexpr int kSettleMs = 4000;

// The program's start-up, then the extra windows.
int startSkyloft(char* argv[], const QStringList& addresses, bool engineSwitches, bool share) {
    int loaded = 0;
    StartupHooks hooks;
    hooks.engineSwitches = engineSwitches;
    hooks.started = [&](frmMain* frame, AppRoot& root) {
        for (const QString& address : addresses)
            root.openPage(address);
        const QList<QMdiSubWindow*> windows = frame->mdiArea()->subWindowList();
        for (QMdiSubWindow* sub : windows) {
            auto* engine = sub->widget()->findChild<BrowserEngine*>();
            QObject::connect(engine, &BrowserEngine::progressChange, qApp,
                             [&loaded, count = windows.size()](int progress, int) {
                                 if (progress <= 0 && ++loaded == count)
                                     QTimer::singleShot(kSettleMs, [] {
                                         std::printf("ready\n");
                                         std::fflush(stdout);
                                     });
                             });
        }
    };
    return BenchTools::runSkyloftAlone(argv[0], hooks, share);
}

struct Figures {
    double unique = -1;  // MiB, whole tree
    double browser = -1; // MiB, the browser process alone (unique)
    double pss = -1;     // MiB, whole tree
    int processes = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--skyloft") == 0) {
        QStringList addresses;
        bool engineSwitches = true;
        bool share = false;
        for (int i = 2; i < argc; ++i) {
            if (qstrcmp(argv[i], "--no-engine-switches") == 0)
                engineSwitches = false;
            else if (qstrcmp(argv[i], "--share-site-renderers") == 0)
                share = true;
            else
                addresses << QString::fromLocal8Bit(argv[i]);
        }
        return startSkyloft(argv, addresses, engineSwitches, share);
    }

    QCoreApplication app(argc, argv);
    const int runs = BenchTools::runs(3);
    const bool engineSwitches = !app.arguments().contains(QStringLiteral("--no-engine-switches"));
    const bool share = app.arguments().contains(QStringLiteral("--share-site-renderers"));
    QTemporaryDir home;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QStringLiteral(SKYLOFT_BARE_BROWSER);
    QTextStream out(stdout);

    QFile page(QStringLiteral(SKYLOFT_BENCH_HOME_PAGE));
    page.open(QIODevice::ReadOnly);
    BenchTools::SiteServers sites(9, page.readAll());
    const QString homePage = QStringLiteral("skyloft://home/");

    struct Setup {
        const char* name;
        QStringList extra;
    };
    const QList<Setup> setups{
        {"1 window", {}},
        {"10 windows, one site", QStringList(9, homePage)},
        {"10 windows, 10 sites", sites.addresses()},
    };
    if (sites.addresses().size() != 9) {
        out << "could not start the loopback sites\n";
        return 1;
    }

    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        auto measure = [&](bool skyloft, const Setup& setup) {
            QProcess process;
            const QString name = skyloft ? QStringLiteral("skyloft") : QStringLiteral("bare");
            QStringList args = (skyloft ? QStringList{QStringLiteral("--skyloft")}
                                        : QStringList{QStringLiteral("--hold")}) +
                               setup.extra;
            if (skyloft && !engineSwitches)
                args << QStringLiteral("--no-engine-switches");
            if (skyloft && share)
                args << QStringLiteral("--share-site-renderers");
            const qint64 ms = BenchTools::startUntilLine(
                process, skyloft ? self : bare, args,
                BenchTools::environment(home.filePath(name + platform.name), platform), "ready",
                180000);
            Figures f;
            if (ms >= 0) {
                const qint64 root = process.processId();
                f.pss = BenchTools::treePssKiB(root) / 1024.0;
                f.unique = BenchTools::treeUniqueKiB(root) / 1024.0;
                f.processes = int(BenchTools::descendants(root).size()) + 1;
                f.browser = BenchTools::uniqueKiB({root}) / 1024.0;
            }
            BenchTools::endTree(process);
            out << "  " << platform.name << " " << name << ", " << setup.name << ": unique "
                << f.unique << " MiB (browser process " << f.browser << "), PSS " << f.pss
                << " MiB, " << f.processes << " processes\n";
            out.flush();
            return f;
        };

        out << "== " << platform.name << " ==\n";
        measure(true, setups[0]); // makes the profiles, warms the caches
        measure(false, setups[0]);
        // [setup][program 0 skyloft, 1 bare][kind 0 unique, 1 PSS]
        QList<double> figures[3][2][2];
        QList<double> processes[3][2];
        QList<double> browser[3][2];
        for (int i = 0; i < runs; ++i) {
            out << "run " << i + 1 << "\n";
            for (int s = 0; s < 3; ++s)
                for (int program = 0; program < 2; ++program) {
                    const Figures f = measure(program == 0, setups[s]);
                    figures[s][program][0] << f.unique;
                    figures[s][program][1] << f.pss;
                    processes[s][program] << f.processes;
                    browser[s][program] << f.browser;
                }
        }
        using BenchTools::median;
        using BenchTools::spread;
        for (int kind = 0; kind < 2; ++kind) {
            out << platform.name << ", " << (kind == 0 ? "unique resident" : "PSS")
                << ", MiB, median [range]:\n";
            for (int s = 0; s < 3; ++s)
                out << "  " << setups[s].name << ": skyloft " << spread(figures[s][0][kind])
                    << ", bare " << spread(figures[s][1][kind]) << ", ratio "
                    << median(figures[s][0][kind]) / median(figures[s][1][kind]) << "\n";
            for (int s = 1; s < 3; ++s) {
                const double sky = (median(figures[s][0][kind]) - median(figures[0][0][kind])) / 9;
                const double bar = (median(figures[s][1][kind]) - median(figures[0][1][kind])) / 9;
                out << "  each extra window, " << setups[s].name << ": skyloft " << sky << ", bare "
                    << bar << ", ratio " << sky / bar << "\n";
            }
        }
        for (int s = 0; s < 3; ++s)
            out << "  browser process alone (unique), " << setups[s].name << ": skyloft "
                << spread(browser[s][0]) << ", bare " << spread(browser[s][1]) << "\n";
        for (int s = 0; s < 3; ++s)
            out << "  processes, " << setups[s].name << ": skyloft " << median(processes[s][0])
                << ", bare " << median(processes[s][1]) << "\n";
        out << "targets: each extra window of one site <= 12 MiB; of different sites <= 1.0 x "
               "bare\n";
        out.flush();
    }
    return 0;
}
