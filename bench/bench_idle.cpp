// Idle CPU: the installed program's whole process tree, started as a user
// starts it (the built `skyloft`, its first window at the home page, the
// focus where start-up leaves it), left alone for `kQuietMs` after a wait
// (12 s unless told), against bare_browser --hold in the same way. Every
// pairing of a platform (a real X server started here, offscreen) and a
// locale (C, whose short time format has seconds, and en_US.UTF-8)
// alternates the two programs `runs` times; medians and ranges.
//
// The wait covers loading the page and the 10 s after which the caret of
// the address box stops blinking. `--wait=SECONDS` starts the quiet period
// later, to leave out whatever start-up still costs some seconds after the
// first load. CPU time and wake-ups come from the scheduler's
// accounting of every thread of the tree (nanoseconds, not the kernel's
// 10 ms ticks); `--threads` lists, for every run, the threads that woke,
// with the process each belongs to.
//
//   bench_idle [runs] [--platform=xcb|offscreen] [--locale=NAME] [--program=PATH]
//              [--threads] [--wait=SECONDS] [--between-minutes]
//                              default 5 runs of each; another build of the
//                              program (an older one) may stand in for it

#include "BenchTools.h"
#include "ProcessTree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kDefaultWaitMs = 12000;
constexpr int kQuietMs = 20000;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = BenchTools::runs(5);
    QString program = QStringLiteral(SKYLOFT_EXE);
    QStringList locales{QStringLiteral("C"), QStringLiteral("en_US.UTF-8")};
    const bool listThreads = app.arguments().contains(QStringLiteral("--threads"));
    const int waitMs = BenchTools::waitMs(kDefaultWaitMs);
    for (const QString& arg : app.arguments()) {
        if (arg.startsWith(QLatin1String("--program=")))
            program = arg.mid(10);
        if (arg.startsWith(QLatin1String("--locale=")))
            locales = QStringList{arg.mid(9)};
    }
    QTemporaryDir home;
    QTextStream out(stdout);

    struct Program {
        const char* name;
        QString path;
        QStringList args;
    };
    const QList<Program> programs{
        {"skyloft", program, {}},
        {"bare", QStringLiteral(SKYLOFT_BARE_BROWSER), {QStringLiteral("--hold")}},
    };

    BenchTools::XServer x;
    for (const BenchTools::Platform& platform : BenchTools::platforms(x)) {
        for (const QString& locale : locales) {
            QList<double> cpu[2];
            QList<double> wakeups[2];
            QList<double> clockless; // Skyloft's periods that hold no minute
            out << "== " << platform.name << ", LANG=" << locale << ", " << kQuietMs / 1000
                << " s from " << waitMs / 1000 << " s after the start ==\n";
            for (int i = 0; i < runs; ++i) {
                for (int p = 0; p < 2; ++p) {
                    const Program& program = programs[p];
                    QProcess process;
                    process.setProcessEnvironment(BenchTools::environment(
                        home.filePath(QLatin1String(program.name) + platform.name), platform,
                        locale));
                    process.setStandardOutputFile(QProcess::nullDevice());
                    process.setStandardErrorFile(QProcess::nullDevice());
                    BenchTools::startBetweenMinutes(waitMs, kQuietMs);
                    process.start(program.path, program.args);
                    QThread::msleep(waitMs);
                    const qint64 from = QDateTime::currentMSecsSinceEpoch();
                    const auto before = BenchTools::treeThreads(process.processId());
                    QThread::msleep(kQuietMs);
                    const bool minute =
                        BenchTools::holdsMinute(from, QDateTime::currentMSecsSinceEpoch());
                    const QList<BenchTools::ThreadCpu> used = BenchTools::cpuBetween(
                        before, BenchTools::treeThreads(process.processId()));
                    BenchTools::endTree(process);
                    double ms = 0;
                    qint64 woke = 0;
                    for (const BenchTools::ThreadCpu& thread : used) {
                        ms += thread.ms;
                        woke += thread.wakeups;
                    }
                    cpu[p] << ms;
                    wakeups[p] << double(woke);
                    if (p == 0 && !minute)
                        clockless << ms;
                    out << "  run " << i + 1 << " " << program.name << ": "
                        << QString::number(ms, 'f', 1) << " ms, " << woke << " wake-ups"
                        << (minute ? ", the period holds a minute" : "") << "\n";
                    if (listThreads)
                        for (const BenchTools::ThreadCpu& thread : used)
                            out << QStringLiteral("    %1 ms %2 wake-ups  %3: %4\n")
                                       .arg(thread.ms, 6, 'f', 1)
                                       .arg(thread.wakeups, 4)
                                       .arg(thread.process, thread.thread);
                    out.flush();
                }
            }
            const double ratio =
                BenchTools::median(cpu[0]) / std::max(0.1, BenchTools::median(cpu[1]));
            out << platform.name << " LANG=" << locale << ": CPU ms in " << kQuietMs / 1000
                << " s, skyloft " << BenchTools::spread(cpu[0]) << ", bare "
                << BenchTools::spread(cpu[1]) << ", ratio " << ratio << " (target <= 1.5)\n";
            if (!clockless.isEmpty())
                out << platform.name << " LANG=" << locale << ": skyloft in the "
                    << clockless.size() << " periods without the clock's minute "
                    << BenchTools::spread(clockless) << ", ratio "
                    << BenchTools::median(clockless) / std::max(0.1, BenchTools::median(cpu[1]))
                    << "\n";
            out << platform.name << " LANG=" << locale << ": wake-ups, skyloft "
                << BenchTools::spread(wakeups[0], 0) << ", bare "
                << BenchTools::spread(wakeups[1], 0) << "\n";
            out.flush();
        }
    }
    return 0;
}
