// The roads a user takes through Skyloft, end to end: the built program on
// a private X server, its own throw-away profile, pages from a loopback
// server started here, keys and clicks only through the X server's input,
// and nothing judged but what the desktop shows (window names, which
// windows exist, the screen), what the server received and what
// skyloft-settings reads back once the program has ended.
//
// These are the roads of an address: typed, followed as a link, picked from
// the address list, back and forward, and the kinds that do not load as a
// page (a debug address, a media address, a plug-in address). The frame's
// own roads and the one-running-Skyloft roads are suites of their own.

#include "AudioFiles.h"
#include "HttpServer.h"
#include "PluginProgram.h"
#include "WaitUntil.h"
#include "userroads/FrameLayout.h"
#include "userroads/RoadTools.h"
#include "userroads/ScreenText.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QApplication>
#include <QTest>

namespace {

// Bounds for the waits; none of them is a speed target.
constexpr int kLoadMs = 30000;
// A screenshot of the whole X screen is dear; the status line changes
// seldom.
constexpr int kScreenPollMs = 200;
constexpr int kExitMs = 30000;

// A page that is one link over the whole window.
QByteArray linkPage(const QString& title, const QString& href, const QString& target = QString()) {
    const QString targetAttribute =
        target.isEmpty() ? QString() : QStringLiteral(" target=\"%1\"").arg(target);
    return page(title, QStringLiteral("<a href=\"%1\"%2 style=\"position:fixed;left:0;top:0;"
                                      "width:100%;height:100%;display:block\">%3</a>")
                           .arg(href, targetAttribute, title));
}

} // namespace

class TestUserRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typedAddressLoads_data();
    void typedAddressLoads();
    void debugAddressIsRefused();
    void linkAndHistory();
    void newWindowsFromPages();
    void choiceFromAddressList();
    void mediaAddressPlays_data();
    void mediaAddressPlays();
    void plugInAddress();

private:
    XServer m_x;
    HttpServer m_server;
};

void TestUserRoads::initTestCase() {
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
}

void TestUserRoads::cleanupTestCase() {
    FrameLayout::release();
    m_x.stop();
}

// Alt+A, the address typed, Enter: the caption says "Working..." while the
// server holds the page back, then the page's name; the server is asked
// once; after File > Exit the site list holds the text as it was typed.
void TestUserRoads::typedAddressLoads_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withScheme");
    QTest::addColumn<QString>("enterKey");
    QTest::newRow("Enter") << "/typed-enter" << true << "Return";
    QTest::newRow("keypad Enter") << "/typed-keypad" << true << "KP_Enter";
    QTest::newRow("no scheme") << "/typed-bare" << false << "Return";
}

void TestUserRoads::typedAddressLoads() {
    QFETCH(QString, path);
    QFETCH(bool, withScheme);
    QFETCH(QString, enterKey);
    const QString title = QStringLiteral("Typed %1").arg(path.mid(7));
    HttpServer::Response slow;
    slow.body = page(title);
    slow.delayMs = 1500;
    m_server.route(path, slow);
    const QString typed = withScheme
                              ? m_server.address(path)
                              : QStringLiteral("127.0.0.1:%1%2").arg(m_server.port()).arg(path);

    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(run.key(QStringLiteral("alt+a ctrl+a")));
    QVERIFY(run.type(typed));
    QCOMPARE(m_server.hits(path), 0);
    QVERIFY(run.key(enterKey));

    QStringList seen;
    QVERIFY2(run.waitForFrameTitle(inFrame(title), kLoadMs, &seen), evidence(run, seen));
    QVERIFY2(seen.contains(inFrame(QStringLiteral("Working..."))), evidence(run, seen));
    QCOMPARE(m_server.hits(path), 1);

    QVERIFY(run.key(QStringLiteral("alt+f x")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
    QVERIFY2(storedSites(run).contains(typed), qPrintable(storedSites(run).join(QLatin1Char(' '))));
}

// Chromium's debug address for its graphics process, typed: the program
// keeps running with the page it showed, loads the next one, and its exit
// sequence still stores what the run saw.
void TestUserRoads::debugAddressIsRefused() {
    m_server.route(QStringLiteral("/debug-before"), page(QStringLiteral("Before debug")));
    m_server.route(QStringLiteral("/debug-after"), page(QStringLiteral("After debug")));
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    const QString before = m_server.address(QStringLiteral("/debug-before"));
    QVERIFY(enterAddress(run, before));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Before debug")), kLoadMs),
             evidence(run));

    QVERIFY(enterAddress(run, QStringLiteral("chrome://gpucrash")));
    settle();
    QVERIFY2(run.isRunning(), qPrintable(run.log()));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Before debug")), kLoadMs),
             evidence(run));

    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/debug-after"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("After debug")), kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("alt+f x")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
    QVERIFY2(storedSites(run).contains(before),
             qPrintable(storedSites(run).join(QLatin1Char(' '))));
}

// A link clicked, then the Back and Forward buttons, Alt+Left and F5 on the
// page: each shows the page it should, and F5 fetches the page again.
void TestUserRoads::linkAndHistory() {
    m_server.route(QStringLiteral("/history-a"),
                   linkPage(QStringLiteral("History A"), QStringLiteral("/history-b")));
    m_server.route(QStringLiteral("/history-b"), page(QStringLiteral("History B")));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/history-a"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("History A")), kLoadMs), evidence(run));

    const QSize frameSize = run.frame()->geometry.size();
    QVERIFY(run.click(onFrame(run, FrameLayout::pageArea(frameSize))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("History B")), kLoadMs), evidence(run));
    QCOMPARE(m_server.hits(QStringLiteral("/history-b")), 1);

    QVERIFY(run.click(onFrame(run, FrameLayout::toolbarButton(QStringLiteral("Back")))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("History A")), kLoadMs), evidence(run));
    QVERIFY(run.click(onFrame(run, FrameLayout::toolbarButton(QStringLiteral("Forward")))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("History B")), kLoadMs), evidence(run));

    // The page has had the focus since its link was clicked; the toolbar
    // buttons do not take it.
    QVERIFY(run.key(QStringLiteral("alt+Left")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("History A")), kLoadMs), evidence(run));
    const int before = m_server.hits(QStringLiteral("/history-a"));
    QVERIFY(run.key(QStringLiteral("F5")));
    QVERIFY2(
        waitUntil([&] { return m_server.hits(QStringLiteral("/history-a")) > before; }, kLoadMs),
        evidence(run));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("History A")), kLoadMs), evidence(run));
    settle();
    QCOMPARE(m_server.hits(QStringLiteral("/history-a")), before + 1);
}

// A link with target=_blank that the user clicks opens exactly one new
// window at its address; a page that calls window.open in a loop as it
// loads, with no click, opens none.
void TestUserRoads::newWindowsFromPages() {
    m_server.route(
        QStringLiteral("/popups"),
        page(QStringLiteral("Popups"), QStringLiteral("<script>for (let i = 0; i < 5; ++i) "
                                                      "window.open('/popup-spam?' + i);"
                                                      "fetch('/popups-done');</script>")));
    m_server.route(QStringLiteral("/popup-spam"), page(QStringLiteral("Spam")));
    m_server.route(QStringLiteral("/popups-done"), QByteArray("done"));
    m_server.route(QStringLiteral("/blank-link"),
                   linkPage(QStringLiteral("Blank Link"), QStringLiteral("/blank-target"),
                            QStringLiteral("_blank")));
    m_server.route(QStringLiteral("/blank-target"), page(QStringLiteral("Blank Target")));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));

    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/popups"))));
    QVERIFY2(waitUntil([&] { return m_server.hits(QStringLiteral("/popups-done")) == 1; }, kLoadMs),
             evidence(run));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Popups")), kLoadMs), evidence(run));
    settle();
    QCOMPARE(m_server.hits(QStringLiteral("/popup-spam")), 0);
    QCOMPARE(run.frameTitle(), inFrame(QStringLiteral("Popups")));

    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/blank-link"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Blank Link")), kLoadMs), evidence(run));
    QVERIFY(run.click(onFrame(run, FrameLayout::pageArea(run.frame()->geometry.size()))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Blank Target")), kLoadMs),
             evidence(run));
    settle();
    QCOMPARE(m_server.hits(QStringLiteral("/blank-target")), 1);
}

// Alt+Down opens the address list, an arrow key picks the page before,
// Enter loads it, once.
void TestUserRoads::choiceFromAddressList() {
    m_server.route(QStringLiteral("/list-first"), page(QStringLiteral("List First")));
    m_server.route(QStringLiteral("/list-second"), page(QStringLiteral("List Second")));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/list-first"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("List First")), kLoadMs), evidence(run));
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/list-second"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("List Second")), kLoadMs), evidence(run));

    // The list holds the second page, the first, the home page: the entry
    // below the shown one is the first page.
    QVERIFY(run.key(QStringLiteral("alt+a alt+Down")));
    QVERIFY(run.key(QStringLiteral("Down Return")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("List First")), kLoadMs), evidence(run));
    settle();
    QCOMPARE(m_server.hits(QStringLiteral("/list-first")), 2);
    QCOMPARE(m_server.hits(QStringLiteral("/list-second")), 1);
}

// A RealAudio metafile address, from a link or typed: the audio window
// plays its first entry; the server is asked for the list and the entry.
void TestUserRoads::mediaAddressPlays_data() {
    QTest::addColumn<bool>("typed");
    QTest::newRow("link") << false;
    QTest::newRow("typed") << true;
}

void TestUserRoads::mediaAddressPlays() {
    QFETCH(bool, typed);
    const QString list = typed ? QStringLiteral("/typed.ram") : QStringLiteral("/linked.ram");
    const QString entry =
        typed ? QStringLiteral("/typed-tone.wav") : QStringLiteral("/linked-tone.wav");
    m_server.route(list,
                   HttpServer::Response{200,
                                        "audio/x-pn-realaudio",
                                        (m_server.address(entry) + QStringLiteral("\r\n")).toUtf8(),
                                        0,
                                        {}});
    m_server.route(entry, AudioFiles::servedWithRanges(AudioFiles::wav(60), "audio/wav"));
    m_server.route(QStringLiteral("/media-link"), linkPage(QStringLiteral("Media Link"), list));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY2(!screenShowsText(m_x.screenshot(), QStringLiteral("Playing")), evidence(run));
    if (typed) {
        QVERIFY(enterAddress(run, m_server.address(list)));
    } else {
        QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/media-link"))));
        QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Media Link")), kLoadMs),
                 evidence(run));
        QVERIFY(run.click(onFrame(run, FrameLayout::pageArea(run.frame()->geometry.size()))));
    }
    QVERIFY2(waitUntil([&] { return m_server.hits(entry) > 0; }, kLoadMs), evidence(run));
    QCOMPARE(m_server.hits(list), 1);
    // The audio window's status line.
    QVERIFY2(waitUntil(
                 [&] {
                     QTest::qWait(kScreenPollMs);
                     return screenShowsText(m_x.screenshot(), QStringLiteral("Playing"));
                 },
                 kLoadMs),
             evidence(run));
}

// A typed plug-in address starts its registered program once, with no
// argument and no shell between (a shell would expand the $ in its name);
// with "none" registered, the download question comes up instead.
void TestUserRoads::plugInAddress() {
    SkyloftRun run(m_x);
    roomyFrame(run);
    PluginProgram plugIn;
    const QString program = plugIn.write(QStringLiteral("."), QStringLiteral("plug$HOME"));
    QVERIFY(!program.isEmpty());
    QCOMPARE(run.settings({QStringLiteral("set"), QStringLiteral("Plugin"),
                           QStringLiteral("plugin://run-it"), program}),
             0);
    QCOMPARE(run.settings({QStringLiteral("set"), QStringLiteral("Plugin"),
                           QStringLiteral("plugin://ask-me"), QStringLiteral("none")}),
             0);
    QVERIFY2(run.start(), qPrintable(run.log()));

    QVERIFY(enterAddress(run, QStringLiteral("plugin://run-it")));
    QVERIFY2(waitUntil([&] { return !plugIn.markerLines().isEmpty(); }, kLoadMs), evidence(run));
    settle();
    QCOMPARE(plugIn.markerLines(), QStringList{QStringLiteral("0")});
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Plugin")), kLoadMs), evidence(run));

    QVERIFY(enterAddress(run, QStringLiteral("plugin://ask-me")));
    QVERIFY2(run.waitForWindow(QStringLiteral("Plugin"), true, kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("Escape")));
    QVERIFY2(run.waitForWindow(QStringLiteral("Plugin"), false, kLoadMs), evidence(run));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestUserRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads.moc"
