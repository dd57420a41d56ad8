// Start-up time: from the moment the process is started until the first
// browser window's page has loaded, for Skyloft (the start-up of
// src/main.cpp: splash, settings store, frame with its placement, first
// window at the home page) and for bare_browser loading the same page, on a
// real X server (Xvfb, started here) and offscreen, and for bare_splash,
// the same bare program showing Skyloft's splash first. Each program runs
// once to warm the disk caches, then the three alternate `runs` times;
// medians, ranges and the medians of the per-round ratios are printed.
//
// `--stages` times the steps of Skyloft's start-up inside one process
// instead, as the start-up reports them: the application object, the
// splash, the engine, the frame, the placement (the settings store's first
// read) with the first window, showing the frame, the first load; then the
// site list's creation on its own, and a second window from its opening to
// its page loaded. Both run the program's own start-up
// (runSkyloft), so they time what a user starts.
//
//   bench_startup [runs] [--platform=xcb|offscreen] [--no-engine-switches]
//                                   the driver (default 9 runs each)
//   bench_startup --stages [runs] [--no-engine-switches]
//                                   where the time goes (default 5 runs)
//
// `--no-engine-switches` starts Skyloft's engine without its own switches
// (strict site isolation), to show what they cost at the start.
//   bench_startup --skyloft         one start-up of the browser
//   bench_startup --stage-run       one start-up, step by step

#include "BenchTools.h"
#include "ProcessTree.h"

#include "browser/BrowserEngine.h"
#include "browser/frmBrowser.h"
#include "common/AppInfo.h"
#include "shell/AppRoot.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include "sitelist/toolbar.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Milliseconds since the process started (CLOCK_MONOTONIC, as the kernel
// counts a process's start time).
double sinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    stat.open(QIODevice::ReadOnly);
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double started = fields.value(19).toDouble() * 1000.0 / double(::sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - started;
}

// Says "loaded" (or calls `then`) once the window's first load has ended.
bool whenLoaded(frmBrowser* window, std::function<void()> then) {
    auto* engine = window ? window->findChild<BrowserEngine*>() : nullptr;
    if (!engine)
        return false;
    QObject::connect(engine, &BrowserEngine::progressChange, qApp, [then](int progress, int) {
        if (progress <= 0)
            then();
    });
    return true;
}

frmBrowser* firstWindow(frmMain* frame) {
    QMdiSubWindow* first = frame->mdiArea()->subWindowList().value(0);
    return first ? qobject_cast<frmBrowser*>(first->widget()) : nullptr;
}

// The steps' times, then the site list's: the first completed navigation
// made it before the load's final report; made again alone it shows its cost.
void printStages(const QList<QPair<QByteArray, double>>& marks, AppRoot& root) {
    double previous = 0;
    for (const auto& [step, at] : marks) {
        std::printf("stage %s %.1f\n", step.constData(), at - previous);
        previous = at;
    }
    std::printf("stage total %.1f\n", previous);
    if (toolbar* sites = root.existingSiteListWindow())
        sites->close();
    QApplication::processEvents();
    const double before = sinceProcessStart();
    root.siteListWindow(toolbar::Creation::Hidden);
    std::printf("stage (site list created again, alone) %.1f\n", sinceProcessStart() - before);
}

// A second window at the home page once the first has loaded: what opening
// a window costs when no renderer was started ahead for it.
void timeSecondWindow(AppRoot& root, const std::function<void()>& then) {
    const double before = sinceProcessStart();
    auto reported = std::make_shared<bool>(false);
    const bool watching = whenLoaded(root.openPage(AppInfo::homePageAddress()), [before, reported,
                                                                                 then] {
        if (std::exchange(*reported, true))
            return;
        std::printf("stage (second window, opened to loaded) %.1f\n", sinceProcessStart() - before);
        then();
    });
    if (!watching)
        then();
}

// The program's start-up (runSkyloft, as main() runs it), until the first
// window's page has loaded. With `stages`, the time at the end of each step
// is printed, then the site list's cost when it is made again alone and a
// second window's.
int startSkyloft(char* program, bool stages, bool engineSwitches) {
    QList<QPair<QByteArray, double>> marks{{"process to main", sinceProcessStart()}};
    StartupHooks hooks;
    hooks.engineSwitches = engineSwitches;
    if (stages)
        hooks.stepDone = [&marks](const char* step) { marks.append({step, sinceProcessStart()}); };
    hooks.started = [&](frmMain* frame, AppRoot& root) {
        const bool watching = whenLoaded(firstWindow(frame), [&marks, stages, &root] {
            // The load's last report may come more than once; the first counts.
            static bool done = false;
            if (std::exchange(done, true))
                return;
            marks.append({"first page loaded", sinceProcessStart()});
            const auto finish = [] {
                std::printf("loaded\n");
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            };
            if (!stages)
                return finish();
            printStages(marks, root);
            timeSecondWindow(root, finish);
        });
        if (!watching)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
    };
    return BenchTools::runSkyloftAlone(program, hooks);
}

int stages(const QStringList& args) {
    QStringList stageRun{QStringLiteral("--stage-run")};
    if (args.contains(QLatin1String("--no-engine-switches")))
        stageRun << QStringLiteral("--no-engine-switches");
    const int runs = BenchTools::runs(5);
    QTemporaryDir home;
    QTextStream out(stdout);
    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        QMap<QString, QList<double>> times;
        QStringList order;
        for (int i = 0; i <= runs; ++i) {
            QProcess process;
            process.setProcessEnvironment(
                BenchTools::environment(home.filePath(platform.name), platform));
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(QCoreApplication::applicationFilePath(), stageRun);
            process.waitForFinished(120000);
            if (i == 0)
                continue; // warms the caches and makes the profile
            for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
                if (!line.startsWith("stage "))
                    continue;
                const qsizetype space = line.lastIndexOf(' ');
                const QString step = QString::fromUtf8(line.mid(6, space - 6));
                if (!order.contains(step))
                    order << step;
                times[step] << line.mid(space + 1).toDouble();
            }
        }
        out << "== " << platform.name << ", ms, median [range] of " << runs << " runs ==\n";
        for (const QString& step : order)
            out << "  " << step << ": " << BenchTools::spread(times[step]) << "\n";
        out.flush();
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool engineSwitches = !(argc > 2 && qstrcmp(argv[2], "--no-engine-switches") == 0);
    if (argc > 1 && qstrcmp(argv[1], "--skyloft") == 0)
        return startSkyloft(argv[0], false, engineSwitches);
    if (argc > 1 && qstrcmp(argv[1], "--stage-run") == 0)
        return startSkyloft(argv[0], true, engineSwitches);

    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--stages"))
        return stages(app.arguments());
    const int runs = BenchTools::runs(9);
    QTemporaryDir home;
    const QString self = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);

    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        struct Program {
            const char* name;
            QString path;
            QStringList args;
            QList<double> ms;
        };
        QStringList skyloftArgs{QStringLiteral("--skyloft")};
        if (app.arguments().contains(QLatin1String("--no-engine-switches")))
            skyloftArgs << QStringLiteral("--no-engine-switches");
        QList<Program> programs{
            {"skyloft", self, skyloftArgs, {}},
            {"bare", QStringLiteral(SKYLOFT_BARE_BROWSER), {}, {}},
            {"bare+splash", QStringLiteral(SKYLOFT_BARE_SPLASH), {}, {}},
        };
        auto once = [&](const Program& program) {
            QProcess process;
            const qint64 ms = BenchTools::startUntilLine(
                process, program.path, program.args,
                BenchTools::environment(home.filePath(QLatin1String(program.name) + platform.name),
                                        platform),
                "loaded");
            if (!process.waitForFinished(15000))
                BenchTools::endTree(process);
            return double(ms);
        };
        out << "== " << platform.name << " ==\n";
        for (const Program& program : programs)
            once(program); // warms the disk caches and makes the profile
        QList<double> ratios, splashRatios, splashCosts;
        for (int i = 0; i < runs; ++i) {
            out << "run " << i + 1 << ":";
            for (Program& program : programs) {
                program.ms << once(program);
                out << " " << program.name << " " << program.ms.last() << " ms";
            }
            ratios << programs[0].ms.last() / programs[1].ms.last();
            splashRatios << programs[0].ms.last() / programs[2].ms.last();
            splashCosts << programs[2].ms.last() / programs[1].ms.last();
            out << "\n";
            out.flush();
        }
        for (const Program& program : programs) {
            if (program.ms.contains(-1)) {
                out << program.name << ": a run did not load its page\n";
                return 1;
            }
        }
        const double bare = BenchTools::median(programs[1].ms);
        for (const Program& program : programs)
            out << platform.name << " " << program.name << ": " << BenchTools::spread(program.ms, 0)
                << " ms, ratio of medians " << BenchTools::median(program.ms) / bare << "\n";
        out << platform.name << " per-round ratio skyloft / bare: " << BenchTools::spread(ratios, 2)
            << "\n";
        out << platform.name
            << " per-round ratio bare+splash / bare: " << BenchTools::spread(splashCosts, 2)
            << "\n";
        out << platform.name
            << " per-round ratio skyloft / bare+splash: " << BenchTools::spread(splashRatios, 2)
            << "\n";
        out << "target: skyloft / bare <= 1.05\n";
        out.flush();
    }
    return 0;
}
