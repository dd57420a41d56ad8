// What the audio window's player costs the first time a clip plays, now
// that its back end is a plug-in loaded then: loading the plug-in with Qt
// Multimedia and the sound libraries behind it, and making the back end and
// its first pipeline, against making them again once loaded. Each run is a
// process of its own, so every first load is a first load.
//
//   bench_media [runs]        default 9 runs
//   bench_media --once        one run: prints "first MS again MS"

#include "BenchTools.h"

#include "browser/MediaBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Milliseconds to load the back end (the plug-in, the first time) and make a
// pipeline of it.
double backendAndPipeline() {
    QElapsedTimer clock;
    clock.start();
    QString problem;
    std::unique_ptr<MediaBackend> backend = loadMediaBackend(mediaPluginPath(), &problem);
    if (!backend)
        return -1;
    const std::unique_ptr<MediaPipeline> pipeline = backend->newPipeline({});
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--once"))) {
        const double first = backendAndPipeline();
        const double again = backendAndPipeline();
        std::printf("first %.2f again %.2f\n", first, again);
        return first < 0 ? 1 : 0;
    }
    const int runs = BenchTools::runs(9);
    QTemporaryDir home;
    QList<double> first, again;
    for (int i = 0; i <= runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(BenchTools::environment(home.path()));
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        process.waitForFinished(60000);
        const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
        if (i == 0 || words.size() != 4)
            continue; // the first warms the disk caches
        first << words.at(1).toDouble();
        again << words.at(3).toDouble();
    }
    QTextStream out(stdout);
    out << "media back end and a pipeline, ms: first in the process "
        << BenchTools::spread(first, 2) << ", again " << BenchTools::spread(again, 2) << "\n";
    return 0;
}
