// Idle CPU: the installed program's whole process tree, started as a user
// starts it (the built `skyloft`, its first window at the home page, the
// focus where start-up leaves it), left alone for `kQuietMs` after
// `kWaitMs`, against bare_browser --hold in the same way. Every pairing of
// a platform (a real X server started here, offscreen) and a locale (C,
// whose short time format has seconds, and en_US.UTF-8) alternates the two
// programs `runs` times; medians and ranges of CPU milliseconds.
//
// The wait covers loading the page and the 10 s after which the caret of
// the address box stops blinking.
//
//   bench_idle [runs] [--platform=xcb|offscreen] [--locale=NAME] [--program=PATH]
//                              default 5 runs of each; another build of the
//                              program (an older one) may stand in for it

#include "BenchTools.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kWaitMs = 12000;
constexpr int kQuietMs = 20000;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = BenchTools::runs(5);
    QString program = QStringLiteral(SKYLOFT_EXE);
    QStringList locales{QStringLiteral("C"), QStringLiteral("en_US.UTF-8")};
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
            out << "== " << platform.name << ", LANG=" << locale << " ==\n";
            for (int i = 0; i < runs; ++i) {
                for (int p = 0; p < 2; ++p) {
                    const Program& program = programs[p];
                    QProcess process;
                    process.setProcessEnvironment(BenchTools::environment(
                        home.filePath(QLatin1String(program.name) + platform.name), platform,
                        locale));
                    process.setStandardOutputFile(QProcess::nullDevice());
                    process.setStandardErrorFile(QProcess::nullDevice());
                    process.start(program.path, program.args);
                    QThread::msleep(kWaitMs);
                    const double before = BenchTools::treeCpuMs(process.processId());
                    QThread::msleep(kQuietMs);
                    const double used = BenchTools::treeCpuMs(process.processId()) - before;
                    BenchTools::endTree(process);
                    cpu[p] << used;
                    out << "  run " << i + 1 << " " << program.name << ": " << used << " ms\n";
                    out.flush();
                }
            }
            const double ratio =
                BenchTools::median(cpu[0]) / std::max(1.0, BenchTools::median(cpu[1]));
            out << platform.name << " LANG=" << locale << ": CPU ms in " << kQuietMs / 1000
                << " s, skyloft " << BenchTools::spread(cpu[0], 0) << ", bare "
                << BenchTools::spread(cpu[1], 0) << ", ratio " << ratio << " (target <= 2)\n";
            out.flush();
        }
    }
    return 0;
}
