#pragma once

// Small helpers shared by the benchmark drivers: child processes that say
// when they are ready, the memory of a whole process tree, medians.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace BenchTools {

// The environment of every measured program: no display server, the engine
// sandbox off for root as in the tests, and its own user folders.
inline QProcessEnvironment environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = home + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(dir);
        env.insert(QString::fromLatin1(name), dir);
    }
    return env;
}

// Starts `program` and waits until it writes `line` on its standard output;
// the milliseconds from the start, or -1 when it never did.
inline qint64 startUntilLine(QProcess& process, const QString& program, const QStringList& args,
                             const QProcessEnvironment& env, const QByteArray& line,
                             int timeoutMs = 60000) {
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    QByteArray seen;
    while (clock.elapsed() < timeoutMs) {
        if (process.waitForReadyRead(50)) {
            seen += process.readAllStandardOutput();
            if (seen.contains(QByteArray(line + '\n')))
                return clock.elapsed();
        } else if (process.state() == QProcess::NotRunning) {
            return -1;
        }
    }
    return -1;
}

// Every process below `root`, found through the parent ids in /proc.
inline QList<qint64> descendants(qint64 root) {
    QHash<qint64, QList<qint64>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name may hold spaces; the fields after it do not.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields[1].toLongLong()].append(pid);
    }
    QList<qint64> result;
    QList<qint64> queue{root};
    while (!queue.isEmpty()) {
        const qint64 pid = queue.takeFirst();
        for (qint64 child : children.value(pid)) {
            result.append(child);
            queue.append(child);
        }
    }
    return result;
}

// Proportional set size of one process, in KiB.
inline qint64 pssKiB(qint64 pid) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The memory of a program: its process and every process it started.
inline qint64 treePssKiB(qint64 root) {
    qint64 total = pssKiB(root);
    for (qint64 pid : descendants(root))
        total += pssKiB(pid);
    return total;
}

// The memory of a program counted without the pages other programs on the
// machine share with it: every resident page of the tree, each counted once
// however many of the tree's processes map it. Needs the page frame numbers
// of /proc/<pid>/pagemap, which only root may read; -1 otherwise.
inline qint64 treeUniqueKiB(qint64 root) {
    QSet<quint64> frames;
    QList<qint64> pids = descendants(root);
    pids.prepend(root);
    for (qint64 pid : pids) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QFile pagemap(QStringLiteral("/proc/%1/pagemap").arg(pid));
        if (!maps.open(QIODevice::ReadOnly) || !pagemap.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QList<QByteArray> range = line.split(' ').value(0).split('-');
            if (range.size() != 2)
                continue;
            const quint64 start = range[0].toULongLong(nullptr, 16) / 4096;
            const quint64 end = range[1].toULongLong(nullptr, 16) / 4096;
            constexpr quint64 kChunk = 4096;
            for (quint64 page = start; page < end; page += kChunk) {
                const quint64 count = std::min(kChunk, end - page);
                if (!pagemap.seek(qint64(page * 8)))
                    break;
                const QByteArray entries = pagemap.read(qint64(count * 8));
                const auto* entry = reinterpret_cast<const quint64*>(entries.constData());
                for (qsizetype i = 0; i < entries.size() / 8; ++i) {
                    const bool present = entry[i] >> 63;
                    const quint64 frame = entry[i] & ((quint64(1) << 55) - 1);
                    if (present && frame == 0)
                        return -1; // frame numbers hidden: not root
                    if (present)
                        frames.insert(frame);
                }
            }
        }
    }
    return frames.size() * 4;
}

// Ends a measured program and everything it started.
inline void endTree(QProcess& process) {
    const QList<qint64> started = descendants(process.processId());
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    for (qint64 pid : started)
        ::kill(pid_t(pid), SIGKILL);
}

inline double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace BenchTools
