#pragma once

// Small helpers shared by the benchmark drivers: the platforms to measure
// on (an Xvfb server of their own and offscreen), child processes that say
// when they are ready, the memory and CPU time of a whole process tree,
// medians.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace BenchTools {

// Where a measured program shows its windows: the offscreen platform, or a
// real X server (Xvfb) that the bench starts itself. The two differ: on X
// every window is composed and painted for real.
struct Platform {
    QString name;    // "xcb" or "offscreen"
    QString display; // ":N" for xcb
};

// The environment of every measured program: its platform, the engine
// sandbox off for root as in the tests, its own user folders, and a locale.
inline QProcessEnvironment environment(const QString& home, const Platform& platform = {},
                                       const QString& locale = QStringLiteral("C")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const bool x = platform.name == QLatin1String("xcb");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               x ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    if (x)
        env.insert(QStringLiteral("DISPLAY"), platform.display);
    else
        env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = home + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(dir);
        env.insert(QString::fromLatin1(name), dir);
    }
    return env;
}

// An Xvfb server of the bench's own, at 1024x768 in 24-bit colour, for as
// long as this object lives.
class XServer {
public:
    XServer() {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // -displayfd 1: the server picks a free display and writes its number.
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < 20000 &&
               m_process.state() != QProcess::NotRunning)
            if (m_process.waitForReadyRead(100))
                number += m_process.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~XServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    // Empty when Xvfb could not be started.
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// The platforms to measure on: a real X server first, when Xvfb runs here,
// then offscreen; "--platform=xcb" or "--platform=offscreen" among the
// driver's arguments keeps only that one.
inline QList<Platform> platforms(const XServer& x) {
    const QStringList args = QCoreApplication::arguments();
    const bool onlyX = args.contains(QStringLiteral("--platform=xcb"));
    const bool onlyOffscreen = args.contains(QStringLiteral("--platform=offscreen"));
    QList<Platform> result;
    if (!x.display().isEmpty() && !onlyOffscreen)
        result.append({QStringLiteral("xcb"), x.display()});
    if (!onlyX)
        result.append({QStringLiteral("offscreen"), QString()});
    return result;
}

// The number of runs: the driver's first argument that is a number.
inline int runs(int fallback) {
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        bool numeric = false;
        const int n = arg.toInt(&numeric);
        if (numeric)
            return std::max(1, n);
    }
    return fallback;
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

// The parent of a process, 0 when it is gone.
inline qint64 parentOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces; the fields after it do not.
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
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

inline double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// "median [lowest-highest]" of a list of figures.
inline QString spread(const QList<double>& values, int decimals = 1) {
    if (values.isEmpty())
        return QStringLiteral("-");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 [%2-%3]")
        .arg(median(values), 0, 'f', decimals)
        .arg(*low, 0, 'f', decimals)
        .arg(*high, 0, 'f', decimals);
}

// Loopback web sites for pages of different sites: one server on each of
// 127.0.0.1 to 127.0.0.<count> (each address is a site of its own), all
// answering every request with the same page. They run in a thread of their
// own, since the drivers block while they wait for the programs.
class SiteServers : public QThread {
public:
    SiteServers(int count, QByteArray page) : m_count(count), m_page(std::move(page)) {
        QMutexLocker lock(&m_mutex);
        start();
        while (m_addresses.size() < m_count && !m_failed)
            m_ready.wait(&m_mutex);
    }
    ~SiteServers() override {
        quit();
        wait();
    }
    // One address per site, "http://127.0.0.k:port/".
    QStringList addresses() const { return m_addresses; }

protected:
    void run() override {
        QList<QTcpServer*> servers;
        for (int k = 1; k <= m_count; ++k) {
            auto* server = new QTcpServer;
            servers.append(server);
            const QString host = QStringLiteral("127.0.0.%1").arg(k);
            QMutexLocker lock(&m_mutex);
            if (!server->listen(QHostAddress(host), 0)) {
                m_failed = true;
                m_ready.wakeAll();
                break;
            }
            m_addresses.append(QStringLiteral("http://%1:%2/").arg(host).arg(server->serverPort()));
            QObject::connect(server, &QTcpServer::newConnection, server, [server, this] {
                while (QTcpSocket* socket = server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                     &QObject::deleteLater);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, this] {
                        if (!socket->readAll().contains("\r\n\r\n"))
                            return;
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                            "Connection: close\r\nContent-Length: " +
                            QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                        socket->disconnectFromHost();
                    });
                }
            });
        }
        {
            QMutexLocker lock(&m_mutex);
            m_ready.wakeAll();
        }
        exec();
        qDeleteAll(servers);
    }

private:
    const int m_count;
    const QByteArray m_page;
    QMutex m_mutex;
    QWaitCondition m_ready;
    QStringList m_addresses;
    bool m_failed = false;
};

} // namespace BenchTools
