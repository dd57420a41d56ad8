// The roads of one running Skyloft, end to end, the way tst_userroads
// drives the built program on its own X server: starts from the command
// line and from the desktop (xdg-open with Skyloft as the default browser)
// while one runs, at the same moment, after a killed run, and what the
// store keeps when only the one Skyloft ends.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "userroads/RoadTools.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kLoadMs = 60000;
constexpr int kExitMs = 30000;
constexpr int kHandOverMs = 30000;

bool endsWithin(QProcess& process, int timeoutMs) {
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
}

QString desktopEntry(const QString& key) {
    QFile file(QStringLiteral(SKYLOFT_DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QString();
}

} // namespace

class InstanceRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void laterStartHandsOver();
    void laterStartWhileTheFirstPageLoads();
    void simultaneousStarts();
    void killedRunBlocksNothing();
    void handOversAndOneExitKeepEverySite();
    void defaultBrowser();

private:
    // Runs a later start to its end; returns its exit status (-1: it did
    // not end in time).
    int laterStart(SkyloftRun& run, const QStringList& arguments,
                   const QHash<QString, QString>& environment = {});

    XServer m_x;
    HttpServer m_server;
};

void InstanceRoads::initTestCase() {
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
}

void InstanceRoads::cleanupTestCase() {
    m_x.stop();
}

int InstanceRoads::laterStart(SkyloftRun& run, const QStringList& arguments,
                              const QHash<QString, QString>& environment) {
    std::unique_ptr<QProcess> later = run.spawn(arguments, QString(), environment);
    if (!later)
        return -1;
    if (!endsWithin(*later, kHandOverMs)) {
        later->kill();
        later->waitForFinished(5000);
        return -1;
    }
    return later->exitStatus() == QProcess::NormalExit ? later->exitCode() : -1;
}

// A running Skyloft, then `skyloft URL`: the same process opens the page
// and the later one ends with 0; `skyloft` alone opens a home-page window
// there. The frame's WM_CLASS is the one the desktop entry promises, and it
// carries the startup id of the launch it came to the front for.
void InstanceRoads::laterStartHandsOver() {
    m_server.route(QStringLiteral("/handed"), page(QStringLiteral("Handed")));
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    const qint64 pid = run.pid();
    const std::optional<XWindow> frame = run.frame();
    QVERIFY(frame);
    QCOMPARE(run.windowClass(frame->id), desktopEntry(QStringLiteral("StartupWMClass")));

    const QString startupId = QStringLiteral("launcher-42-test_TIME4242");
    QCOMPARE(laterStart(run, {m_server.address(QStringLiteral("/handed"))},
                        {{QStringLiteral("DESKTOP_STARTUP_ID"), startupId}}),
             0);
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Handed")), kLoadMs),
             qPrintable(run.frameTitle()));
    QVERIFY(waitUntil(
        [&] {
            return run.windowProperty(frame->id, QStringLiteral("_NET_STARTUP_ID"))
                .endsWith(QLatin1Char('"') + startupId + QLatin1Char('"'));
        },
        kLoadMs));
    QCOMPARE(m_server.hits(QStringLiteral("/handed")), 1);
    QCOMPARE(laterStart(run, {}), 0);
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Skyloft")), kLoadMs),
             qPrintable(run.frameTitle()));
    QVERIFY(run.isRunning());
    QCOMPARE(run.pid(), pid);
    QCOMPARE(run.framesOnDisplay(), 1);
    run.sendSignal(SIGTERM);
    QVERIFY(run.waitForExit(kExitMs));
}

// A later start while the running one's first page is still loading: the
// listener comes with that page, or a few seconds after the start when the
// page keeps loading, and the later start waits for it and hands over long
// before the slow page answers.
void InstanceRoads::laterStartWhileTheFirstPageLoads() {
    constexpr int kSlowMs = 25000;
    // The route outlives this test: it holds the clock it starts.
    const auto sinceAsked = std::make_shared<QElapsedTimer>();
    m_server.route(QStringLiteral("/slow"), [sinceAsked](const QByteArray&) {
        sinceAsked->start();
        return HttpServer::Response{
            200, "text/html; charset=utf-8", page(QStringLiteral("Slow")), kSlowMs, {}};
    });
    m_server.route(QStringLiteral("/second"), page(QStringLiteral("Second")));
    SkyloftRun run(m_x);
    QVERIFY2(run.launch({m_server.address(QStringLiteral("/slow"))}), qPrintable(run.log()));
    QVERIFY2(waitUntil([&] { return sinceAsked->isValid(); }, kLoadMs), qPrintable(run.log()));

    QCOMPARE(laterStart(run, {m_server.address(QStringLiteral("/second"))}), 0);
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Second")), kLoadMs),
             qPrintable(run.frameTitle()));
    QVERIFY2(sinceAsked->elapsed() < kSlowMs, "the hand-over waited for the slow page");
    QCOMPARE(run.framesOnDisplay(), 1);
    run.sendSignal(SIGTERM);
    QVERIFY(run.waitForExit(kExitMs));
}

// Two starts at the same moment: one frame, holding both pages; the other
// start ends with 0. The one exit saves both sites.
void InstanceRoads::simultaneousStarts() {
    m_server.route(QStringLiteral("/same-a"), page(QStringLiteral("Same A")));
    m_server.route(QStringLiteral("/same-b"), page(QStringLiteral("Same B")));
    SkyloftRun run(m_x);
    const QString a = m_server.address(QStringLiteral("/same-a"));
    const QString b = m_server.address(QStringLiteral("/same-b"));
    std::unique_ptr<QProcess> first = run.spawn({a});
    std::unique_ptr<QProcess> second = run.spawn({b});
    QVERIFY(first && second);
    QVERIFY(waitUntil(
        [&] {
            return first->state() == QProcess::NotRunning ||
                   second->state() == QProcess::NotRunning;
        },
        kLoadMs));
    QProcess& ended = first->state() == QProcess::NotRunning ? *first : *second;
    QProcess& running = &ended == first.get() ? *second : *first;
    QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended.exitCode(), 0);
    QCOMPARE(running.state(), QProcess::Running);
    run.watch(running.processId());
    QVERIFY(waitUntil(
        [&] {
            return m_server.hits(QStringLiteral("/same-a")) == 1 &&
                   m_server.hits(QStringLiteral("/same-b")) == 1;
        },
        kLoadMs));
    // A window's page title in the frame means its navigation completed and
    // its site is recorded; both must be before the exit. The running
    // Skyloft made its own window first, the handed-over one after it, the
    // site list's window perhaps between them.
    const QString own =
        inFrame(&running == first.get() ? QStringLiteral("Same A") : QStringLiteral("Same B"));
    const QString handed =
        inFrame(&running == first.get() ? QStringLiteral("Same B") : QStringLiteral("Same A"));
    QString shown;
    QVERIFY2(run.waitForFrameTitle(
                 [&](const QString& title) {
                     shown = title;
                     return title == own || title == handed;
                 },
                 kLoadMs),
             qPrintable(run.frameTitle()));
    QCOMPARE(run.framesOnDisplay(), 1);
    const QString siteList = inFrame(QStringLiteral("Web Tool"));
    if (shown == handed) {
        QVERIFY(run.activateWindow(1));
        QVERIFY2(run.waitForFrameTitle(own, kLoadMs), qPrintable(run.frameTitle()));
    }
    for (int number = 2; shown != handed && number <= 3; ++number) {
        const QString before = shown;
        QVERIFY(run.activateWindow(number));
        QVERIFY2(run.waitForFrameTitle(
                     [&](const QString& title) {
                         shown = title;
                         return title == handed || (title == siteList && before != siteList);
                     },
                     kLoadMs),
                 qPrintable(run.frameTitle()));
    }
    QCOMPARE(shown, handed);
    ::kill(pid_t(running.processId()), SIGTERM);
    QVERIFY(endsWithin(running, kExitMs));
    QCOMPARE(running.exitCode(), 0);
    const QStringList sites = storedSites(run);
    QVERIFY2(sites.contains(a) && sites.contains(b), qPrintable(sites.join(QLatin1Char(' '))));
}

// SIGKILL leaves the socket and the lock file behind: the next start still
// starts, and serves the start after it.
void InstanceRoads::killedRunBlocksNothing() {
    m_server.route(QStringLiteral("/after-kill"), page(QStringLiteral("After Kill")));
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    run.sendSignal(SIGKILL);
    QVERIFY(waitUntil([&] { return !run.isRunning(); }, kExitMs));
    QVERIFY(!QDir(run.profilePath(QStringLiteral("runtime/skyloft"))).isEmpty());
    QVERIFY2(run.start(), qPrintable(run.log()));
    QCOMPARE(laterStart(run, {m_server.address(QStringLiteral("/after-kill"))}), 0);
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("After Kill")), kLoadMs),
             qPrintable(run.frameTitle()));
    QCOMPARE(run.framesOnDisplay(), 1);
    run.sendSignal(SIGTERM);
    QVERIFY(run.waitForExit(kExitMs));
}

// What the user typed in the running Skyloft and what two later starts
// handed over are all in the store after the one exit (File > Exit): no
// run's list overwrote another's.
void InstanceRoads::handOversAndOneExitKeepEverySite() {
    const QStringList paths{QStringLiteral("/typed"), QStringLiteral("/handed-1"),
                            QStringLiteral("/handed-2")};
    for (const QString& path : paths)
        m_server.route(path, page(path.mid(1)));
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(run.key(QStringLiteral("alt+a ctrl+a")) && run.type(m_server.address(paths[0])) &&
            run.key(QStringLiteral("Return")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("typed")), kLoadMs),
             qPrintable(run.frameTitle()));
    for (const QString& path : paths.mid(1)) {
        QCOMPARE(laterStart(run, {m_server.address(path)}), 0);
        QVERIFY2(run.waitForFrameTitle(inFrame(path.mid(1)), kLoadMs),
                 qPrintable(run.frameTitle()));
    }
    QVERIFY(run.focusFrame());
    QVERIFY(run.key(QStringLiteral("alt+f x")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
    const QStringList sites = storedSites(run);
    for (const QString& path : paths)
        QVERIFY2(sites.contains(m_server.address(path)), qPrintable(sites.join(QLatin1Char(' '))));
}

// With the desktop entry installed for a throw-away user and Skyloft set as
// the default browser, xdg-open opens pages in it: cold, then while it runs.
void InstanceRoads::defaultBrowser() {
    m_server.route(QStringLiteral("/xdg-cold"), page(QStringLiteral("Xdg Cold")));
    m_server.route(QStringLiteral("/xdg-warm"), page(QStringLiteral("Xdg Warm")));
    SkyloftRun run(m_x);
    const QString id = QStringLiteral("io.github.skyloft.Skyloft.desktop");
    QDir().mkpath(run.profilePath(QStringLiteral("data/applications")));
    QDir().mkpath(run.profilePath(QStringLiteral("bin")));
    QVERIFY(QFile::copy(QStringLiteral(SKYLOFT_DESKTOP_FILE),
                        run.profilePath(QStringLiteral("data/applications/") + id)));
    // The entry runs "skyloft" from the PATH, as installed.
    QVERIFY(QFile::link(qEnvironmentVariable("SKYLOFT_EXE"),
                        run.profilePath(QStringLiteral("bin/skyloft"))));
    QProcessEnvironment env = run.environment();
    env.insert(QStringLiteral("PATH"), run.profilePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                           env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "BROWSER"})
        env.remove(QLatin1String(name));
    const auto xdg = [&env](const QString& tool, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(tool, arguments);
        return process;
    };
    std::unique_ptr<QProcess> set =
        xdg(QStringLiteral("xdg-settings"),
            {QStringLiteral("set"), QStringLiteral("default-web-browser"), id});
    QVERIFY(endsWithin(*set, kExitMs));
    QVERIFY2(set->exitCode() == 0, set->readAll().constData());
    std::unique_ptr<QProcess> check =
        xdg(QStringLiteral("xdg-settings"),
            {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    QVERIFY(endsWithin(*check, kExitMs));
    QCOMPARE(check->readAll().trimmed(), id.toUtf8());

    std::unique_ptr<QProcess> cold =
        xdg(QStringLiteral("xdg-open"), {m_server.address(QStringLiteral("/xdg-cold"))});
    qint64 pid = 0;
    QVERIFY2(waitUntil([&] { return (pid = run.framePidOnDisplay()) > 0; }, kLoadMs),
             cold->readAll().constData());
    run.watch(pid);
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Xdg Cold")), kLoadMs),
             qPrintable(run.frameTitle()));
    std::unique_ptr<QProcess> warm =
        xdg(QStringLiteral("xdg-open"), {m_server.address(QStringLiteral("/xdg-warm"))});
    QVERIFY(endsWithin(*warm, kHandOverMs));
    QCOMPARE(warm->exitCode(), 0);
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Xdg Warm")), kLoadMs),
             qPrintable(run.frameTitle()));
    QCOMPARE(run.framePidOnDisplay(), pid);
    QCOMPARE(run.framesOnDisplay(), 1);
    ::kill(pid_t(pid), SIGTERM);
    QVERIFY(waitUntil([&] { return ::kill(pid_t(pid), 0) != 0; }, kExitMs));
    endsWithin(*cold, kExitMs);
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstanceRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads_instances.moc"
