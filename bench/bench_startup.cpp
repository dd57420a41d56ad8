// Start-up time: from the moment the process is started until the first
// browser window's page has loaded, for Skyloft (its whole start-up: splash,
// settings, frame, first window at the home page) and for bare_browser
// loading the same page. Each program runs once to warm the disk caches,
// then alternately `runs` times; the medians are compared. A third program,
// one browser window alone at the same page (no splash, settings or frame),
// shows what the window and its engine cost apart from the start-up.
//
//   bench_startup [runs]          the driver (default 9 runs each)
//   bench_startup --skyloft       one start-up of the browser, as main() does
//   bench_startup --window        one browser window alone

#include "BenchTools.h"

#include "browser/BrowserEngine.h"
#include "browser/EngineSetup.h"
#include "browser/frmBrowser.h"
#include "shell/AppIcon.h"
#include "shell/AppInfo.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Says "loaded" and quits once the window's first load has ended.
bool quitWhenLoaded(frmBrowser* window) {
    auto* engine = window ? window->findChild<BrowserEngine*>() : nullptr;
    if (!engine)
        return false;
    QObject::connect(engine, &BrowserEngine::progressChange, qApp, [](int progress, int) {
        if (progress > 0)
            return;
        std::printf("loaded\n");
        std::fflush(stdout);
        QApplication::quit();
    });
    return true;
}

int startSkyloft(int argc, char* argv[], bool windowOnly) {
    registerEngineSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skyloft"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(appIcon());
    if (windowOnly) {
        frmBrowser window;
        window.StartingAddress = AppInfo::homePageAddress();
        if (!quitWhenLoaded(&window))
            return 2;
        window.show();
        return app.exec();
    }
    Module1 module;
    module.Main();
    QMdiSubWindow* first = module.frame()->mdiArea()->subWindowList().value(0);
    if (!quitWhenLoaded(first ? qobject_cast<frmBrowser*>(first->widget()) : nullptr))
        return 2;
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--skyloft") == 0)
        return startSkyloft(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], "--window") == 0)
        return startSkyloft(argc, argv, true);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    QTemporaryDir home;
    const QString self = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);

    struct Program {
        const char* name;
        QString path;
        QStringList args;
        QList<double> ms;
    };
    QList<Program> programs{
        {"skyloft", self, {QStringLiteral("--skyloft")}, {}},
        {"window alone", self, {QStringLiteral("--window")}, {}},
        {"bare", QStringLiteral(SKYLOFT_BARE_BROWSER), {}, {}},
    };
    auto once = [&](const Program& program) {
        QProcess process;
        const qint64 ms = BenchTools::startUntilLine(
            process, program.path, program.args,
            BenchTools::environment(home.filePath(QLatin1String(program.name))), "loaded");
        if (!process.waitForFinished(15000))
            BenchTools::endTree(process);
        return double(ms);
    };
    for (const Program& program : programs)
        once(program); // warms the disk caches and makes the profile
    for (int i = 0; i < runs; ++i) {
        out << "run " << i + 1 << ":";
        for (Program& program : programs) {
            program.ms << once(program);
            out << " " << program.name << " " << program.ms.last() << " ms";
        }
        out << "\n";
        out.flush();
    }
    for (const Program& program : programs) {
        if (program.ms.contains(-1)) {
            out << program.name << ": a run did not load its page\n";
            return 1;
        }
    }
    const double bare = BenchTools::median(programs.last().ms);
    for (const Program& program : programs)
        out << "median " << program.name << ": " << BenchTools::median(program.ms)
            << " ms, ratio to bare " << BenchTools::median(program.ms) / bare << "\n";
    out << "target: skyloft / bare <= 1.10\n";
    return 0;
}
