// The frame's roads, end to end, the way tst_userroads drives the built
// program on its own X server: its menus from the keyboard, the "Web Tool"
// site list opening its sites, everything from the keyboard alone, and
// what the store holds after the program ends by File > Exit or SIGTERM.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "userroads/FrameLayout.h"
#include "userroads/RoadTools.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QApplication>
#include <QTest>

#include <csignal>

namespace {

// Bounds for the waits; none of them is a speed target.
constexpr int kLoadMs = 30000;
constexpr int kExitMs = 30000;

// The site list holds this one address when the run starts.
void storeOneSite(SkyloftRun& run, const QString& address) {
    run.settings({QStringLiteral("set"), QStringLiteral("toolbar"), QStringLiteral("count"),
                  QStringLiteral("1")});
    run.settings({QStringLiteral("set"), QStringLiteral("toolbar"), QStringLiteral("1"), address});
}

} // namespace

class TestFrameRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void siteListOpensSites();
    void frameMenus();
    void exitStoresSitesAndPlacement_data();
    void exitStoresSitesAndPlacement();
    void keyboardOnly();

private:
    XServer m_x;
    HttpServer m_server;
};

void TestFrameRoads::initTestCase() {
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
}

void TestFrameRoads::cleanupTestCase() {
    FrameLayout::release();
    m_x.stop();
}

// An entry of the "Web Tool" site list opens in a new window, by a
// double-click and by its popup menu's "Open Site".
void TestFrameRoads::siteListOpensSites() {
    const QString site = QStringLiteral("/site-entry");
    m_server.route(site, page(QStringLiteral("Site Entry")));
    SkyloftRun run(m_x);
    roomyFrame(run);
    storeOneSite(run, m_server.address(site));
    QVERIFY2(run.start(), qPrintable(run.log()));
    const QPoint entry = onFrame(run, FrameLayout::firstSiteEntry());

    QVERIFY(run.click(entry, 1, 2));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Site Entry")), kLoadMs), evidence(run));
    QCOMPARE(m_server.hits(site), 1);

    // The new window covers the list; View > Toolbar twice brings it back.
    QVERIFY(run.key(QStringLiteral("alt+v t")));
    QVERIFY(run.key(QStringLiteral("alt+v t")));
    QVERIFY(run.click(entry));
    QVERIFY(run.click(entry, 3));
    QVERIFY(run.key(QStringLiteral("Down Return")));
    QVERIFY2(waitUntil([&] { return m_server.hits(site) == 2; }, kLoadMs), evidence(run));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Site Entry")), kLoadMs), evidence(run));
    settle();
    QCOMPARE(m_server.hits(site), 2);
}

// File > New, File > Open with a typed address, Window > Tile Horizontal,
// Help > About closed with Enter and with Esc, all from the keyboard.
void TestFrameRoads::frameMenus() {
    m_server.route(QStringLiteral("/menu-first"), page(QStringLiteral("Menu First")));
    m_server.route(QStringLiteral("/menu-open"), page(QStringLiteral("Menu Open")));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/menu-first"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Menu First")), kLoadMs), evidence(run));

    QVERIFY(run.key(QStringLiteral("alt+f n")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Skyloft")), kLoadMs), evidence(run));

    QVERIFY(run.key(QStringLiteral("alt+f o")));
    QVERIFY2(run.waitForWindow(QStringLiteral("Open Page"), true, kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("ctrl+a")));
    QVERIFY(run.type(m_server.address(QStringLiteral("/menu-open"))));
    QVERIFY(run.key(QStringLiteral("alt+o")));
    QVERIFY2(run.waitForWindow(QStringLiteral("Open Page"), false, kLoadMs), evidence(run));
    QVERIFY(run.focusFrame());
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Menu Open")), kLoadMs), evidence(run));
    QCOMPARE(m_server.hits(QStringLiteral("/menu-open")), 1);

    // Tiled, no child window is maximized: the frame's name stands alone.
    QVERIFY(run.key(QStringLiteral("alt+w h")));
    QVERIFY2(run.waitForFrameTitle(QStringLiteral("Skyloft"), kLoadMs), evidence(run));

    for (const QString& closeKey : {QStringLiteral("Return"), QStringLiteral("Escape")}) {
        QVERIFY(run.key(QStringLiteral("alt+h a")));
        QVERIFY2(run.waitForWindow(QStringLiteral("About Skyloft"), true, kLoadMs), evidence(run));
        QVERIFY(run.key(closeKey));
        QVERIFY2(run.waitForWindow(QStringLiteral("About Skyloft"), false, kLoadMs), evidence(run));
        QVERIFY(run.focusFrame());
    }
}

// However the program is ended, File > Exit or SIGTERM, the site list and
// the frame's placement, as the desktop last set it, are in the store.
void TestFrameRoads::exitStoresSitesAndPlacement_data() {
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("File > Exit") << false;
    QTest::newRow("SIGTERM") << true;
}

void TestFrameRoads::exitStoresSitesAndPlacement() {
    QFETCH(bool, bySignal);
    const QString path = bySignal ? QStringLiteral("/exit-signal") : QStringLiteral("/exit-menu");
    m_server.route(path, page(QStringLiteral("Exit Page")));
    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(run.placeFrame(QRect(90, 60, 900, 600)));
    QVERIFY(enterAddress(run, m_server.address(path)));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Exit Page")), kLoadMs), evidence(run));

    if (bySignal)
        run.sendSignal(SIGTERM);
    else
        QVERIFY(run.key(QStringLiteral("alt+f x")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));

    QVERIFY2(storedSites(run).contains(m_server.address(path)),
             qPrintable(storedSites(run).join(QLatin1Char(' '))));
    // 15 twips to the pixel at 96 dots per inch.
    QCOMPARE(run.setting(QStringLiteral("Settings"), QStringLiteral("MainLeft")),
             QStringLiteral("1350"));
    QCOMPARE(run.setting(QStringLiteral("Settings"), QStringLiteral("MainTop")),
             QStringLiteral("900"));
    QCOMPARE(run.setting(QStringLiteral("Settings"), QStringLiteral("MainWidth")),
             QStringLiteral("13500"));
    QCOMPARE(run.setting(QStringLiteral("Settings"), QStringLiteral("MainHeight")),
             QStringLiteral("9000"));
}

// Everything from the keyboard, from wherever the focus happens to be: Ctrl+L
// and an address, Alt+Left and F5 straight from the address box, Ctrl+Tab
// to the site list and Return on its entry, Ctrl+Q; the store then holds
// the list.
void TestFrameRoads::keyboardOnly() {
    const QString site = QStringLiteral("/keys-site");
    m_server.route(site, page(QStringLiteral("Keys Site")));
    m_server.route(QStringLiteral("/keys-a"), page(QStringLiteral("Keys A")));
    m_server.route(QStringLiteral("/keys-b"), page(QStringLiteral("Keys B")));
    SkyloftRun run(m_x);
    roomyFrame(run);
    storeOneSite(run, m_server.address(site));
    QVERIFY2(run.start(), qPrintable(run.log()));

    for (const char* path : {"/keys-a", "/keys-b"}) {
        QVERIFY(run.key(QStringLiteral("ctrl+l")));
        QVERIFY(run.type(m_server.address(QLatin1String(path))));
        QVERIFY(run.key(QStringLiteral("Return")));
        const QString title = path[6] == 'a' ? QStringLiteral("Keys A") : QStringLiteral("Keys B");
        QVERIFY2(run.waitForFrameTitle(inFrame(title), kLoadMs), evidence(run));
    }
    // The focus is still in the address box.
    QVERIFY(run.key(QStringLiteral("alt+Left")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Keys A")), kLoadMs), evidence(run));
    const int before = m_server.hits(QStringLiteral("/keys-a"));
    QVERIFY(run.key(QStringLiteral("F5")));
    const auto refetched = [&] { return m_server.hits(QStringLiteral("/keys-a")) > before; };
    QVERIFY2(waitUntil(refetched, kLoadMs), evidence(run));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Keys A")), kLoadMs), evidence(run));

    // The list comes after the first browser window; Home is its first entry.
    QVERIFY(run.key(QStringLiteral("ctrl+Tab")));
    settle();
    QVERIFY(run.key(QStringLiteral("Home Return")));
    QVERIFY2(waitUntil([&] { return m_server.hits(site) == 1; }, kLoadMs), evidence(run));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Keys Site")), kLoadMs), evidence(run));

    QVERIFY(run.key(QStringLiteral("ctrl+q")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
    const QStringList stored = storedSites(run);
    QVERIFY2(stored.contains(m_server.address(site)) &&
                 stored.contains(m_server.address(QStringLiteral("/keys-a"))),
             qPrintable(stored.join(QLatin1Char(' '))));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestFrameRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads_frame.moc"
