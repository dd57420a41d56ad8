// Windows brought back at start: the time from the process's start until
// the active window's page has loaded, for a start that restores 20 kept
// windows (View > Reopen Windows at Start, after a normal exit) against a
// normal cold start at the home page, in alternating rounds on a real X
// server (Xvfb, started here) and offscreen; medians, ranges and the median
// of the per-round ratios are printed. Then what keeping the state costs
// while browsing: one write of the 20 windows' state (addresses, the
// engine's history, places) into the settings store, which the program
// makes at most once a second and never while a key is handled.
//
//   bench_session [runs] [--platform=xcb|offscreen]   (default 7 runs)
//   bench_session --prepare   one run that opens the sites and exits
//   bench_session --run       one start-up until the active page loaded

#include "BenchTools.h"
#include "ProcessTree.h"

#include "browser/BrowserEngine.h"
#include "browser/frmBrowser.h"
#include "settings/SessionState.h"
#include "settings/SettingsStore.h"
#include "shell/AppRoot.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr int kWindows = 20;

frmBrowser* activeWindow(frmMain* frame) {
    QMdiSubWindow* sub = frame->mdiArea()->currentSubWindow();
    return sub ? qobject_cast<frmBrowser*>(sub->widget()) : nullptr;
}

// Calls `then` once, when the window's first load has ended.
void whenLoaded(frmBrowser* window, const std::function<void()>& then) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(&window->engine(), &BrowserEngine::progressChange, qApp,
                     [then, done](int progress, int) {
                         if (progress <= 0 && !std::exchange(*done, true))
                             then();
                     });
}

// Opens every site the driver serves in a window of its own, waits until
// all have loaded, checks the item that restores them at the next start
// and exits as the user does: the exit sequence keeps them.
int prepare(char* program) {
    const QStringList sites = qEnvironmentVariable("BENCH_SESSION_SITES").split(QLatin1Char(' '));
    StartupHooks hooks;
    hooks.started = [sites](frmMain* frame, AppRoot& root) {
        SessionState::setReopensAtStart(root.settings(), true);
        auto left = std::make_shared<int>(int(sites.size()));
        auto windows = std::make_shared<QList<QPointer<frmBrowser>>>();
        for (const QString& site : sites) {
            frmBrowser* window = root.openPage(site);
            windows->append(window);
            whenLoaded(window, [left, frame, windows] {
                if (--*left > 0)
                    return;
                // What a write reads of the windows before it writes: the
                // engine's history and the page's address and name.
                QElapsedTimer clock;
                clock.start();
                qsizetype bytes = 0;
                for (const QPointer<frmBrowser>& each : *windows)
                    if (each)
                        bytes += each->engine().historyState().size() +
                                 each->engine().locationURL().size() +
                                 each->engine().locationName().size();
                std::printf("snapshot %.3f ms %lld bytes\n", double(clock.nsecsElapsed()) / 1e6,
                            static_cast<long long>(bytes));
                std::fflush(stdout);
                QTimer::singleShot(0, frame, &QWidget::close);
            });
        }
    };
    return BenchTools::runSkyloftAlone(program, hooks);
}

int startUntilActiveLoaded(char* program) {
    StartupHooks hooks;
    hooks.started = [](frmMain* frame, AppRoot&) {
        frmBrowser* window = activeWindow(frame);
        if (!window) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
            return;
        }
        whenLoaded(window, [] {
            std::printf("loaded\n");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
    };
    return BenchTools::runSkyloftAlone(program, hooks);
}

QString storeIn(const QString& home) {
    return home + QStringLiteral("/xdg_config_home/SKYLOFT/settings.sqlite");
}

// One write of the kept state, as the program makes it, into a copy of the
// store: milliseconds per write.
QList<double> keepingCost(const QString& prepared, int* windows, qint64* bytes) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("settings.sqlite"));
    QFile::copy(prepared, copy);
    SettingsStore store(copy);
    const SessionState state = SessionState::read(store).state;
    *windows = int(state.windows.size());
    *bytes = 0;
    for (const KeptWindow& window : state.windows)
        *bytes += SessionState::windowText(window).size();
    QList<double> ms;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer clock;
        clock.start();
        state.write(store, true);
        ms << double(clock.nsecsElapsed()) / 1e6;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--prepare") == 0)
        return prepare(argv[0]);
    if (argc > 1 && qstrcmp(argv[1], "--run") == 0)
        return startUntilActiveLoaded(argv[0]);

    QCoreApplication app(argc, argv);
    const int runs = BenchTools::runs(7);
    const QString self = QCoreApplication::applicationFilePath();
    QFile homePage(QStringLiteral(SKYLOFT_BENCH_HOME_PAGE));
    homePage.open(QIODevice::ReadOnly);
    BenchTools::SiteServers sites(kWindows, homePage.readAll());
    QTextStream out(stdout);

    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        QTemporaryDir homes;
        const QString normalHome = homes.filePath(QStringLiteral("normal"));
        const QString restoredHome = homes.filePath(QStringLiteral("restored"));
        QProcessEnvironment prepareEnv = BenchTools::environment(restoredHome, platform);
        prepareEnv.insert(QStringLiteral("BENCH_SESSION_SITES"),
                          sites.addresses().join(QLatin1Char(' ')));
        QProcess preparing;
        preparing.setProcessEnvironment(prepareEnv);
        preparing.setStandardErrorFile(QProcess::nullDevice());
        preparing.start(self, {QStringLiteral("--prepare")});
        if (!preparing.waitForFinished(300000)) {
            BenchTools::endTree(preparing);
            out << platform.name << ": the windows to keep did not load\n";
            return 1;
        }
        const QByteArray snapshot = preparing.readAllStandardOutput().trimmed();
        const QString prepared = homes.filePath(QStringLiteral("prepared.sqlite"));
        QFile::copy(storeIn(restoredHome), prepared);

        auto once = [&](const QString& home) {
            QProcess process;
            const qint64 ms =
                BenchTools::startUntilLine(process, self, {QStringLiteral("--run")},
                                           BenchTools::environment(home, platform), "loaded");
            if (!process.waitForFinished(30000))
                BenchTools::endTree(process);
            // Every restored round starts from the same kept state.
            QFile::remove(storeIn(restoredHome));
            QFile::copy(prepared, storeIn(restoredHome));
            return double(ms);
        };
        out << "== " << platform.name << " ==\n";
        once(normalHome); // warms the disk caches and makes the profile
        once(restoredHome);
        QList<double> normal, restored, ratios;
        for (int i = 0; i < runs; ++i) {
            normal << once(normalHome);
            restored << once(restoredHome);
            ratios << restored.last() / normal.last();
            out << "run " << i + 1 << ": normal " << normal.last() << " ms, restoring " << kWindows
                << " windows " << restored.last() << " ms\n";
            out.flush();
        }
        if (normal.contains(-1) || restored.contains(-1)) {
            out << "a run did not load its page\n";
            return 1;
        }
        out << platform.name << " normal start: " << BenchTools::spread(normal, 0) << " ms\n";
        out << platform.name << " restoring " << kWindows
            << " windows: " << BenchTools::spread(restored, 0) << " ms\n";
        out << platform.name
            << " per-round ratio restoring / normal: " << BenchTools::spread(ratios, 2) << "\n";
        out << "target: <= 1.20\n";

        int windows = 0;
        qint64 bytes = 0;
        const QList<double> cost = keepingCost(prepared, &windows, &bytes);
        out << platform.name << " keeping " << windows << " windows (" << bytes
            << " characters): one write " << BenchTools::spread(cost, 2) << " ms; "
            << QString::fromLatin1(snapshot) << " to read them from the windows\n";
        out.flush();
    }
    return 0;
}
