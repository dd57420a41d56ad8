// Memory: the proportional set size (PSS) of the whole process tree (the
// browser process and every engine process it started) once all windows
// have loaded the built-in home page and settled, for Skyloft with 1 and 10
// browser windows and for bare_browser with 1 and 10 views. Each figure is
// the median of `runs` runs.
//
// PSS shares a library's pages among every process on the machine that maps
// it, so it drops while other Qt WebEngine programs run. The tree's unique
// resident memory (each page counted once, whoever else maps it) does not,
// and is given beside it.
//
// A browser window alone (no splash, settings or frame) is measured too, to
// tell the window and its engine apart from the rest of the program.
//
//   bench_memory [runs]            the driver (default 3 runs)
//   bench_memory --skyloft N       Skyloft's start-up, then N-1 more windows
//   bench_memory --window          one browser window alone

#include "BenchTools.h"

#include "browser/BrowserEngine.h"
#include "browser/EngineSetup.h"
#include "browser/frmBrowser.h"
#include "shell/AppIcon.h"
#include "shell/AppInfo.h"
#include "shell/ChildWindows.h"
#include "shell/Module1.h"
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

void sayReadyWhenLoaded(BrowserEngine* engine, int* loaded, int windows) {
    QObject::connect(engine, &BrowserEngine::progressChange, qApp, [=](int progress, int) {
        if (progress <= 0 && ++*loaded == windows)
            QTimer::singleShot(kSettleMs, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
    });
}

int runSkyloft(int argc, char* argv[], int windows) {
    registerEngineSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skyloft"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(appIcon());
    int loaded = 0;
    if (windows == 0) {
        frmBrowser window;
        window.StartingAddress = AppInfo::homePageAddress();
        window.resize(800, 600);
        sayReadyWhenLoaded(window.findChild<BrowserEngine*>(), &loaded, 1);
        window.show();
        return app.exec();
    }
    Module1 module;
    module.Main();
    module.frame()->showMaximized();
    for (int i = 1; i < windows; ++i)
        ChildWindows::openPage(AppInfo::homePageAddress());
    for (QMdiSubWindow* sub : module.frame()->mdiArea()->subWindowList())
        sayReadyWhenLoaded(sub->widget()->findChild<BrowserEngine*>(), &loaded, windows);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 2 && qstrcmp(argv[1], "--skyloft") == 0)
        return runSkyloft(argc, argv, std::max(1, QByteArray(argv[2]).toInt()));
    if (argc > 1 && qstrcmp(argv[1], "--window") == 0)
        return runSkyloft(argc, argv, 0);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    QTemporaryDir home;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QStringLiteral(SKYLOFT_BARE_BROWSER);
    QTextStream out(stdout);

    // PSS in MiB of one run, once it said it is ready; -1 if it never did.
    // `windows` 0 is the browser window alone.
    auto measure = [&](bool skyloft, int windows) {
        QProcess process;
        const QString n = QString::number(std::max(1, windows));
        const QString name = !skyloft  ? QStringLiteral("bare")
                             : windows ? QStringLiteral("skyloft")
                                       : QStringLiteral("window");
        const QStringList args = !skyloft  ? QStringList{QStringLiteral("--windows"), n}
                                 : windows ? QStringList{QStringLiteral("--skyloft"), n}
                                           : QStringList{QStringLiteral("--window")};
        const qint64 ms = BenchTools::startUntilLine(process, skyloft ? self : bare, args,
                                                     BenchTools::environment(home.filePath(name)),
                                                     "ready", 120000);
        const double mib = ms < 0 ? -1 : BenchTools::treePssKiB(process.processId()) / 1024.0;
        const double unique = ms < 0 ? -1 : BenchTools::treeUniqueKiB(process.processId()) / 1024.0;
        const int processes = int(BenchTools::descendants(process.processId()).size()) + 1;
        BenchTools::endTree(process);
        out << "  " << name << " " << n << ": PSS " << mib << " MiB, unique " << unique << " MiB, "
            << processes << " processes\n";
        out.flush();
        return std::pair{mib, unique};
    };
    measure(true, 1); // makes the profiles
    measure(true, 0);
    measure(false, 1);
    // Per kind of figure (PSS, unique): skyloft 1 and 10, window alone, bare 1 and 10.
    QList<double> s1[2], s10[2], w1[2], b1[2], b10[2];
    auto keep = [](QList<double>* lists, std::pair<double, double> figures) {
        lists[0] << figures.first;
        lists[1] << figures.second;
    };
    for (int i = 0; i < runs; ++i) {
        out << "run " << i + 1 << "\n";
        keep(s1, measure(true, 1));
        keep(w1, measure(true, 0));
        keep(b1, measure(false, 1));
        keep(s10, measure(true, 10));
        keep(b10, measure(false, 10));
    }
    for (int kind = 0; kind < 2; ++kind) {
        using BenchTools::median;
        const double ms1 = median(s1[kind]), ms10 = median(s10[kind]);
        const double mw1 = median(w1[kind]), mb1 = median(b1[kind]), mb10 = median(b10[kind]);
        out << (kind == 0 ? "PSS" : "unique resident memory") << ", medians in MiB:\n";
        out << "  skyloft 1 window " << ms1 << ", 10 windows " << ms10 << ", each extra "
            << (ms10 - ms1) / 9 << " (target <= 12)\n";
        out << "  bare 1 view " << mb1 << ", 10 views " << mb10 << ", each extra "
            << (mb10 - mb1) / 9 << "\n";
        out << "  window alone " << mw1 << "\n";
        out << "  skyloft / bare, 1 window: " << ms1 / mb1 << " (target <= 1.05)\n";
        out << "  window alone / bare: " << mw1 / mb1 << "\n";
    }
    return 0;
}
