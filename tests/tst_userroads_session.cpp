// Windows that come back, end to end on the built program under its own X
// server: after SIGKILL the next start offers the kept windows and Restore
// brings them back as they were (addresses, Back, place, the active one) or
// Don't Restore leaves the start as it always was; after a normal exit the
// View menu's check item restores them without asking; File > Reopen Closed
// Window brings closed windows back with their history; and a damaged kept
// state restores what is sound and names the rest.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "settings/SessionState.h"
#include "settings/SettingsStore.h"
#include "userroads/RoadTools.h"
#include "userroads/ScreenText.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QApplication>
#include <QTest>

#include <csignal>

namespace {

// Bounds for the waits; none of them is a speed target.
constexpr int kLoadMs = 60000;
constexpr int kExitMs = 30000;
constexpr int kScreenPollMs = 200;
const QString kCrashText = QStringLiteral("Skyloft did not close properly.");

// What the program keeps, read from its store as the next start reads it.
SessionState::Read kept(SkyloftRun& run) {
    SettingsStore store(run.environment().value(QStringLiteral("XDG_CONFIG_HOME")) +
                        QStringLiteral("/SKYLOFT/settings.sqlite"));
    return SessionState::read(store);
}

QStringList addresses(const SessionState& state) {
    QStringList result;
    for (const KeptWindow& window : state.windows)
        result << window.address;
    return result;
}

// The windows as the frame shows them: address, place, state, stacking and
// which is active, without the engine's history bytes.
QString layout(const SessionState& state) {
    QStringList lines;
    for (int i = 0; i < state.windows.size(); ++i) {
        const KeptWindow& w = state.windows.at(i);
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 show %7")
                     .arg(i == state.active ? QStringLiteral("*") : QStringLiteral(" "), w.address)
                     .arg(w.place.x())
                     .arg(w.place.y())
                     .arg(w.place.width())
                     .arg(w.place.height())
                     .arg(int(w.show));
    }
    return lines.join(QLatin1Char('\n'));
}

bool screenShows(XServer& x, const QString& text, bool shown, int timeoutMs) {
    return waitUntil(
        [&] {
            QTest::qWait(kScreenPollMs);
            return screenShowsText(x.screenshot(), text) == shown;
        },
        timeoutMs);
}

} // namespace

class SessionRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void crashOffersAndRestores();
    void crashDeclinedStartsAsAlways();
    void reopenAtStart_data();
    void reopenAtStart();
    void reopenClosedWindows();
    void damagedStateRestoresWhatIsSound();

private:
    // The site list would show itself with the first page and take a place
    // in the Window menu; View > Toolbar keeps it out of the way.
    bool start(SkyloftRun& run) { return run.start() && run.key(QStringLiteral("alt+v t")); }
    // A page in the window that has the focus, waited for by its title.
    bool load(SkyloftRun& run, const QString& path) {
        return enterAddress(run, m_server.address(path)) &&
               run.waitForFrameTitle(inFrame(path.mid(1).toUpper()), kLoadMs);
    }
    void route(const QStringList& paths) {
        for (const QString& path : paths)
            m_server.route(path, page(path.mid(1).toUpper()));
    }
    // Three windows: P two pages deep (P1, P2), Q and R; Q active.
    bool browseThreeWindows(SkyloftRun& run) {
        return load(run, QStringLiteral("/p1")) && load(run, QStringLiteral("/p2")) &&
               run.key(QStringLiteral("alt+f n")) &&
               run.waitForFrameTitle(inFrame(QStringLiteral("Skyloft")), kLoadMs) &&
               load(run, QStringLiteral("/q1")) && run.key(QStringLiteral("alt+f n")) &&
               run.waitForFrameTitle(inFrame(QStringLiteral("Skyloft")), kLoadMs) &&
               load(run, QStringLiteral("/r1")) && run.activateWindow(2) &&
               run.waitForFrameTitle(inFrame(QStringLiteral("Q1")), kLoadMs);
    }

    // The offer is made once: after a normal exit the next start says
    // nothing of the crash. Ends the run.
    void noOfferAfterNormalExit(SkyloftRun& run) {
        QVERIFY(run.key(QStringLiteral("alt+f x")));
        QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
        QVERIFY2(start(run), qPrintable(run.log()));
        settle();
        QVERIFY2(!screenShowsText(m_x.screenshot(), kCrashText), evidence(run));
        run.sendSignal(SIGTERM);
        QVERIFY(run.waitForExit(kExitMs));
    }

    XServer m_x;
    HttpServer m_server;
};

void SessionRoads::initTestCase() {
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
}

void SessionRoads::cleanupTestCase() {
    m_x.stop();
}

void SessionRoads::crashOffersAndRestores() {
    route({QStringLiteral("/p1"), QStringLiteral("/p2"), QStringLiteral("/q1"),
           QStringLiteral("/r1")});
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(browseThreeWindows(run), evidence(run));
    const QStringList expected{m_server.address(QStringLiteral("/p2")),
                               m_server.address(QStringLiteral("/r1")),
                               m_server.address(QStringLiteral("/q1"))};
    SessionState before;
    QVERIFY2(waitUntil(
                 [&] {
                     before = kept(run).state;
                     return addresses(before) == expected && before.active == 2;
                 },
                 kLoadMs),
             qPrintable(layout(before)));
    run.sendSignal(SIGKILL);
    QVERIFY(waitUntil([&] { return !run.isRunning(); }, kExitMs));

    // The next start opens as always, and says so.
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(screenShows(m_x, kCrashText, true, kLoadMs), evidence(run));
    const int p2Hits = m_server.hits(QStringLiteral("/p2"));
    const int q1Hits = m_server.hits(QStringLiteral("/q1"));
    const int r1Hits = m_server.hits(QStringLiteral("/r1"));

    QVERIFY(run.key(QStringLiteral("alt+r")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Q1")), kLoadMs), evidence(run));
    QVERIFY2(screenShows(m_x, kCrashText, false, kLoadMs), evidence(run));
    // Only the active window loads at once.
    QVERIFY(waitUntil([&] { return m_server.hits(QStringLiteral("/q1")) == q1Hits + 1; }, kLoadMs));
    settle();
    QCOMPARE(m_server.hits(QStringLiteral("/p2")), p2Hits);
    QCOMPARE(m_server.hits(QStringLiteral("/r1")), r1Hits);

    // The windows sit as they did: the same places, states, stacking and
    // active window, as this run keeps them in its turn.
    SessionState after;
    QVERIFY2(waitUntil(
                 [&] {
                     after = kept(run).state;
                     return layout(after) == layout(before);
                 },
                 kLoadMs),
             qPrintable(layout(after) + QStringLiteral("\nexpected\n") + layout(before)));

    // P comes back at P2 with P1 behind it. The Window menu lists the
    // windows as they were made: the start's own, the active one restored
    // first, then the others from the bottom of the stack.
    QVERIFY(run.activateWindow(3));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("P2")), kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("alt+Left")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("P1")), kLoadMs), evidence(run));

    // Offered once: a normal exit, and the next start says nothing.
    noOfferAfterNormalExit(run);
}

void SessionRoads::crashDeclinedStartsAsAlways() {
    route({QStringLiteral("/declined")});
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(load(run, QStringLiteral("/declined")), evidence(run));
    QVERIFY(waitUntil([&] { return kept(run).state.windows.size() == 1; }, kLoadMs));
    run.sendSignal(SIGKILL);
    QVERIFY(waitUntil([&] { return !run.isRunning(); }, kExitMs));

    // A later start that hands over an address finds the offer there too.
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(screenShows(m_x, kCrashText, true, kLoadMs), evidence(run));
    const int hits = m_server.hits(QStringLiteral("/declined"));
    QVERIFY(run.key(QStringLiteral("alt+n")));
    QVERIFY2(screenShows(m_x, kCrashText, false, kLoadMs), evidence(run));
    settle();
    QCOMPARE(m_server.hits(QStringLiteral("/declined")), hits);
    QCOMPARE(run.frameTitle(), inFrame(QStringLiteral("Skyloft")));

    noOfferAfterNormalExit(run);
}

// With View > Reopen Windows at Start checked, the windows of the last exit
// come back in place of the home page; unchecked, the start is as always.
void SessionRoads::reopenAtStart_data() {
    QTest::addColumn<bool>("reopen");
    QTest::newRow("checked") << true;
    QTest::newRow("not checked") << false;
}

void SessionRoads::reopenAtStart() {
    QFETCH(bool, reopen);
    route({QStringLiteral("/s1"), QStringLiteral("/s2")});
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(load(run, QStringLiteral("/s1")), evidence(run));
    QVERIFY2(load(run, QStringLiteral("/s2")), evidence(run));
    if (reopen)
        QVERIFY(run.key(QStringLiteral("alt+v r")));
    QVERIFY(run.key(QStringLiteral("alt+f x")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));

    const int hits = m_server.hits(QStringLiteral("/s2"));
    QVERIFY(run.launch({}));
    if (reopen) {
        QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("S2")), kLoadMs), evidence(run));
        QCOMPARE(m_server.hits(QStringLiteral("/s2")), hits + 1);
        QVERIFY(run.focusFrame());
        QVERIFY(run.key(QStringLiteral("alt+Left")));
        QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("S1")), kLoadMs), evidence(run));
    } else {
        QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Skyloft")), kLoadMs), evidence(run));
        settle();
        QCOMPARE(m_server.hits(QStringLiteral("/s2")), hits);
    }
    QVERIFY2(!screenShowsText(m_x.screenshot(), kCrashText), evidence(run));
    run.sendSignal(SIGTERM);
    QVERIFY(run.waitForExit(kExitMs));
}

// Two windows closed come back most recent first, each with its history.
void SessionRoads::reopenClosedWindows() {
    route({QStringLiteral("/c1"), QStringLiteral("/c2"), QStringLiteral("/d1")});
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(load(run, QStringLiteral("/c1")), evidence(run));
    QVERIFY2(load(run, QStringLiteral("/c2")), evidence(run));
    QVERIFY(run.key(QStringLiteral("alt+f n")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Skyloft")), kLoadMs), evidence(run));
    QVERIFY2(load(run, QStringLiteral("/d1")), evidence(run));

    QVERIFY(run.key(QStringLiteral("ctrl+F4")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("C2")), kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("ctrl+F4")));
    QVERIFY2(run.waitForFrameTitle(QStringLiteral("Skyloft"), kLoadMs), evidence(run));

    QVERIFY(run.key(QStringLiteral("ctrl+shift+t")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("C2")), kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("ctrl+shift+t")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("D1")), kLoadMs), evidence(run));
    QVERIFY(run.activateWindow(1));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("C2")), kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("alt+Left")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("C1")), kLoadMs), evidence(run));
    run.sendSignal(SIGTERM);
    QVERIFY(run.waitForExit(kExitMs));
}

// A kept state with a sound window among damage: the offer counts the sound
// one, Restore opens it, and the frame names what was left out.
void SessionRoads::damagedStateRestoresWhatIsSound() {
    route({QStringLiteral("/sound")});
    SkyloftRun run(m_x);
    roomyFrame(run);
    const QStringList keyValues{
        QStringLiteral("Running"),
        QStringLiteral("1"),
        QStringLiteral("Count"),
        QStringLiteral("100000"),
        QStringLiteral("Active"),
        QStringLiteral("not a number"),
        QStringLiteral("Window1"),
        QStringLiteral("{damaged"),
        QStringLiteral("Window2"),
        QStringLiteral(
            "{\"address\":\"%1\",\"history\":\"AAAAAwAAAAE=\",\"x\":\"left\",\"zoom\":1e308}")
            .arg(m_server.address(QStringLiteral("/sound"))),
        QStringLiteral("Window3"),
        QStringLiteral("{\"address\":\"chrome://crash\"}")};
    for (int i = 0; i < keyValues.size(); i += 2)
        QCOMPARE(run.settings({QStringLiteral("set"), QStringLiteral("Session"), keyValues[i],
                               keyValues[i + 1]}),
                 0);
    QVERIFY2(start(run), qPrintable(run.log()));
    QVERIFY2(screenShows(m_x, kCrashText, true, kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("alt+r")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("SOUND")), kLoadMs), evidence(run));
    QVERIFY2(screenShows(m_x, QStringLiteral("Not everything could be restored:"), true, kLoadMs),
             evidence(run));
    QVERIFY(run.isRunning());
    run.sendSignal(SIGTERM);
    QVERIFY(run.waitForExit(kExitMs));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SessionRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads_session.moc"
