// Pages nobody can see, on a real X server (Xvfb, started here) unless told
// otherwise, alternating with bare_browser:
//   - CPU: a page that animates (requestAnimationFrame) in a window covered
//     by a maximised one, the whole process tree over 20 s from 12 s after
//     the start, against bare_browser --hold left idle at the home page; and
//     Skyloft the same way with a static page of the same loopback sites in
//     place of the animating one, which shows what the hidden animation
//     itself costs beside what two pages loaded over HTTP leave the engine to
//     do (the bare program holding such pages is no yardstick: its covered
//     pages are not hidden, its compositor ticks 60 times a second, and it
//     spends 55 to 90 ms in 20 s);
//   - memory of hidden windows: ten windows of ten sites (the installed
//     program given ten addresses, each window maximised over the one
//     before, so nine are covered), measured once the delay after which a
//     hidden page is let go of has passed (set short, 2 s frozen and 5 s
//     discarded, in the run's own store), minus one window of one of
//     them: what the nine hidden windows still cost together; the same with
//     the delays at 0 (never) beside it;
//   - each visible extra window: ten windows of the home page tiled so that
//     every one is seen, minus one window, divided by nine.
// Memory is the tree's unique resident memory (ProcessTree.h), read `kSettleMs`
// after the start.
//
//   bench_hidden [runs] [--platform=xcb|offscreen] [--memory-only] [--cpu-only]
//                [--wait=SECONDS]                    the CPU period from then
//                                                    on (default 12)
//                [--between-minutes]                 periods that hold no start
//                                                    of a minute (the status clock)
//                [--program=PATH]                    another build of the
//                                                    program (an older one)
//                                                    for the installed one
//                                                    default 5 runs; the last
//                                                    option: only the ten
//                                                    windows let go of and one
//   bench_hidden --tiled [address]…                  Skyloft's start-up with
//                                                    one more window per
//                                                    address, all tiled

#include "BenchTools.h"
#include "ProcessTree.h"

#include "common/AppInfo.h"
#include "settings/SettingsStore.h"
#include "shell/AppRoot.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// From 12 s the period still holds what the loads leave behind them (the
// HTTP cache writes its index about 10 s after them, the engine's idle
// worker threads end about 20 s after them); `--wait=40` measures the
// settled state.
constexpr int kDefaultCpuWaitMs = 12000;
constexpr int kCpuQuietMs = 20000;
// Long enough for ten loads on a busy machine and the short discard delay.
constexpr int kSettleMs = 25000;

const QByteArray kAnimated = "<html><head><title>Animated</title></head><body><script>"
                             "var n = 0; function tick(t) {"
                             " document.body.style.background = 'hsl(' + (t / 10 % 360) +"
                             " ',50%,50%)'; ++n; requestAnimationFrame(tick); }"
                             "requestAnimationFrame(tick);</script>moving</body></html>";

int startTiled(char* argv[], const QStringList& addresses) {
    StartupHooks hooks;
    hooks.started = [addresses](frmMain* frame, AppRoot& root) {
        for (const QString& address : addresses)
            root.openPage(address);
        frame->Arrange(1);
    };
    return BenchTools::runSkyloftAlone(argv[0], hooks);
}

void writeDelays(const QString& home, const QString& freeze, const QString& discard) {
    const QProcessEnvironment env = BenchTools::environment(home);
    SettingsStore store(env.value(QStringLiteral("XDG_CONFIG_HOME")) +
                        QStringLiteral("/SKYLOFT/settings.sqlite"));
    store.writeSetting(AppInfo::title(), QStringLiteral("Settings"),
                       QStringLiteral("HiddenFreezeSeconds"), freeze);
    store.writeSetting(AppInfo::title(), QStringLiteral("Settings"),
                       QStringLiteral("HiddenDiscardSeconds"), discard);
}

// What one run measured; a CPU period also says whether it held the start
// of a minute, when Skyloft's status clock repaints.
struct Figure {
    double value = -1;
    bool heldMinute = false;
};

Figure cpuMs(QProcess& process, int waitMs) {
    QThread::msleep(waitMs);
    const qint64 from = QDateTime::currentMSecsSinceEpoch();
    const auto before = BenchTools::treeThreads(process.processId());
    QThread::msleep(kCpuQuietMs);
    Figure cpu{0, BenchTools::holdsMinute(from, QDateTime::currentMSecsSinceEpoch())};
    for (const BenchTools::ThreadCpu& thread :
         BenchTools::cpuBetween(before, BenchTools::treeThreads(process.processId())))
        cpu.value += thread.ms;
    return cpu;
}

Figure uniqueMiB(QProcess& process) {
    QThread::msleep(kSettleMs);
    return {BenchTools::treeUniqueKiB(process.processId()) / 1024.0};
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--tiled") == 0) {
        QStringList addresses;
        for (int i = 2; i < argc; ++i)
            addresses << QString::fromLocal8Bit(argv[i]);
        return startTiled(argv, addresses);
    }

    QCoreApplication app(argc, argv);
    const int runs = BenchTools::runs(5);
    QTemporaryDir home;
    QTextStream out(stdout);
    QString skyloft = QStringLiteral(SKYLOFT_EXE);
    for (const QString& arg : app.arguments())
        if (arg.startsWith(QLatin1String("--program=")))
            skyloft = arg.mid(10);
    const bool cpuOnly = app.arguments().contains(QStringLiteral("--cpu-only"));
    const int cpuWaitMs = BenchTools::waitMs(kDefaultCpuWaitMs);
    const auto cpu = [cpuWaitMs](QProcess& process) { return cpuMs(process, cpuWaitMs); };
    const QString bare = QStringLiteral(SKYLOFT_BARE_BROWSER);
    const QString self = QCoreApplication::applicationFilePath();

    QFile page(QStringLiteral(SKYLOFT_BENCH_HOME_PAGE));
    page.open(QIODevice::ReadOnly);
    BenchTools::SiteServers sites(10, page.readAll());
    BenchTools::SiteServers animated(1, kAnimated);
    if (sites.addresses().size() != 10 || animated.addresses().size() != 1) {
        out << "could not start the loopback sites\n";
        return 1;
    }
    const QString homePage = QStringLiteral("skyloft://home/");

    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        auto run = [&](const QString& name, const QString& program, const QStringList& args,
                       const std::function<Figure(QProcess&)>& measure) {
            QProcess process;
            process.setProcessEnvironment(
                BenchTools::environment(home.filePath(name + platform.name), platform));
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            BenchTools::startBetweenMinutes(cpuWaitMs, kCpuQuietMs);
            process.start(program, args);
            const Figure figure = process.waitForStarted() ? measure(process) : Figure{};
            BenchTools::endTree(process);
            out << "  " << platform.name << " " << name << ": " << figure.value
                << (figure.heldMinute ? ", the period holds a minute" : "") << "\n";
            out.flush();
            return figure;
        };
        // Each program keeps its own store and engine profile across runs.
        writeDelays(home.filePath(QStringLiteral("short") + platform.name), QStringLiteral("2"),
                    QStringLiteral("5"));
        writeDelays(home.filePath(QStringLiteral("never") + platform.name), QStringLiteral("0"),
                    QStringLiteral("0"));

        out << "== " << platform.name << " ==\n";
        QList<double> animCpu, animClockless, bareCpu, staticCpu, staticClockless, ten, tenNever,
            one, tiledTen, tiledOne;
        const bool memoryOnly = app.arguments().contains(QStringLiteral("--memory-only"));
        for (int i = 0; i < runs; ++i) {
            out << "run " << i + 1 << "\n";
            if (memoryOnly) {
                ten << run(QStringLiteral("short"), skyloft, sites.addresses(), uniqueMiB).value;
                one << run(QStringLiteral("short"), skyloft, {sites.addresses().last()}, uniqueMiB)
                           .value;
                continue;
            }
            const Figure anim = run(QStringLiteral("never"), skyloft,
                                    {animated.addresses().first(), sites.addresses().first()}, cpu);
            animCpu << anim.value;
            if (!anim.heldMinute)
                animClockless << anim.value;
            bareCpu << run(QStringLiteral("bare"), bare, {QStringLiteral("--hold")}, cpu).value;
            const Figure still = run(QStringLiteral("never"), skyloft,
                                     {sites.addresses().at(1), sites.addresses().first()}, cpu);
            staticCpu << still.value;
            if (!still.heldMinute)
                staticClockless << still.value;
            if (cpuOnly)
                continue;
            ten << run(QStringLiteral("short"), skyloft, sites.addresses(), uniqueMiB).value;
            tenNever << run(QStringLiteral("never"), skyloft, sites.addresses(), uniqueMiB).value;
            one << run(QStringLiteral("short"), skyloft, {sites.addresses().last()}, uniqueMiB)
                       .value;
            tiledTen << run(QStringLiteral("tiled"), self,
                            QStringList{QStringLiteral("--tiled")} + QStringList(9, homePage),
                            uniqueMiB)
                            .value;
            tiledOne
                << run(QStringLiteral("tiled"), self, {QStringLiteral("--tiled")}, uniqueMiB).value;
        }
        using BenchTools::median;
        using BenchTools::spread;
        out << platform.name << ": CPU ms in " << kCpuQuietMs / 1000 << " s from "
            << cpuWaitMs / 1000 << " s, animating page behind a maximised window "
            << spread(animCpu) << ", bare idle " << spread(bareCpu) << ", ratio "
            << median(animCpu) / std::max(0.1, median(bareCpu))
            << " (target <= 1.5); a static page in its place " << spread(staticCpu) << "\n";
        if (!animClockless.isEmpty())
            out << platform.name << ": the animating page in the " << animClockless.size()
                << " periods without the clock's minute " << spread(animClockless)
                << ", ratio to bare idle " << median(animClockless) / std::max(0.1, median(bareCpu))
                << "; the static page in the " << staticClockless.size() << " such periods "
                << spread(staticClockless) << "\n";
        out << platform.name << ": ten windows of ten sites, nine hidden, MiB: let go of "
            << spread(ten) << ", never let go of " << spread(tenNever) << ", one window "
            << spread(one) << "; the nine hidden together " << median(ten) - median(one)
            << " (target <= 25), never let go of " << median(tenNever) - median(one) << "\n";
        out << platform.name << ": ten tiled windows of the home page " << spread(tiledTen)
            << " MiB, one " << spread(tiledOne) << ", each visible extra window "
            << (median(tiledTen) - median(tiledOne)) / 9 << " MiB (target <= 12)\n";
        out.flush();
    }
    return 0;
}
