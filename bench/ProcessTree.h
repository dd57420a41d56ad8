#pragma once

// What a measured program's process tree holds and uses, read from /proc:
// its processes, their memory (PSS and unique resident pages), each
// thread's CPU time and wake-ups; and ending the whole tree.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QString>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace BenchTools {

// The fields of /proc/<pid>/stat after the command name, which may hold
// spaces (the fields after it do not): [0] state, [1] parent, ...; empty
// when the process is gone.
inline QList<QByteArray> statFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// The parent of a process, 0 when it is gone.
inline qint64 parentOf(qint64 pid) {
    return statFields(pid).value(1).toLongLong();
}

// Every process below `root`, found through the parent ids in /proc.
inline QList<qint64> descendants(qint64 root) {
    // A process that never started or has been reaped has id 0, and every
    // process on the machine descends from 0.
    if (root <= 0)
        return {};
    QHash<qint64, QList<qint64>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> fields = statFields(pid);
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
inline qint64 uniqueKiB(const QList<qint64>& pids) {
    QSet<quint64> frames;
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

inline qint64 treeUniqueKiB(qint64 root) {
    QList<qint64> pids = descendants(root);
    pids.prepend(root);
    return uniqueKiB(pids);
}

// Ends a measured program and everything it started.
inline void endTree(QProcess& process) {
    if (process.processId() <= 0)
        return;
    const QList<qint64> started = descendants(process.processId());
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    for (qint64 pid : started)
        ::kill(pid_t(pid), SIGKILL);
}

// What one thread of a process tree has used so far: time on a CPU and
// the number of times it was scheduled in (each wake-up counts once), from
// the scheduler's own accounting in /proc/<pid>/task/<tid>/schedstat. Unlike
// the 10 ms ticks of /proc/<pid>/stat it sees a wake-up that takes a tenth
// of a millisecond, which is what an idle program is made of.
struct ThreadCpu {
    QString process; // the executable, with Chromium's process type
    QString thread;  // the thread's name
    double ms = 0;
    qint64 wakeups = 0;
};

// Every thread of `root` and of the processes below it, by thread id.
inline QHash<qint64, ThreadCpu> treeThreads(qint64 root) {
    QList<qint64> pids = descendants(root);
    pids.prepend(root);
    QHash<qint64, ThreadCpu> threads;
    QHash<qint64, QByteArray> commandLines;
    for (qint64 pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly))
            commandLines.insert(pid, cmdline.readAll());
    }
    for (qint64 pid : pids) {
        if (!commandLines.contains(pid))
            continue;
        const QList<QByteArray> args = commandLines.value(pid).split('\0');
        QString process = QFileInfo(QString::fromLocal8Bit(args.value(0))).fileName();
        for (const QByteArray& arg : args)
            if (arg.startsWith("--type="))
                process += QLatin1Char(' ') + QString::fromLatin1(arg.mid(7));
        // A renderer is forked by a zygote and keeps its command line.
        if (pid != root && commandLines.value(pid) == commandLines.value(parentOf(pid)))
            process += QStringLiteral(" child");
        process += QStringLiteral(" [%1]").arg(pid);
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks + QLatin1Char('/') + tid + QLatin1String("/schedstat"));
            QFile comm(tasks + QLatin1Char('/') + tid + QLatin1String("/comm"));
            if (!schedstat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> fields = schedstat.readAll().trimmed().split(' ');
            if (fields.size() < 3)
                continue;
            threads.insert(tid.toLongLong(), {process, QString::fromUtf8(comm.readAll().trimmed()),
                                              fields[0].toDouble() / 1e6, fields[2].toLongLong()});
        }
    }
    return threads;
}

// What each thread used between two snapshots, the busiest first; threads
// that ended in between are not counted.
inline QList<ThreadCpu> cpuBetween(const QHash<qint64, ThreadCpu>& before,
                                   const QHash<qint64, ThreadCpu>& after) {
    QList<ThreadCpu> used;
    for (auto it = after.begin(); it != after.end(); ++it) {
        ThreadCpu delta = it.value();
        const ThreadCpu start = before.value(it.key());
        delta.ms -= start.ms;
        delta.wakeups -= start.wakeups;
        if (delta.wakeups > 0 || delta.ms > 0)
            used.append(delta);
    }
    std::sort(used.begin(), used.end(),
              [](const ThreadCpu& a, const ThreadCpu& b) { return a.ms > b.ms; });
    return used;
}

} // namespace BenchTools
