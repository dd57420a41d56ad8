// The questions a page asks, end to end on the built program and its own X
// server: the bar over the page is read on the screen and answered from
// the keyboard alone, and the kept answer is in the store after the run.

#include "HttpServer.h"
#include "UntrustedServer.h"
#include "WaitUntil.h"
#include "userroads/RoadTools.h"
#include "userroads/ScreenText.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QApplication>
#include <QTest>

namespace {

// Bounds for the waits; none of them is a speed target.
constexpr int kLoadMs = 30000;
constexpr int kExitMs = 30000;

} // namespace

class TestQuestionRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_x.start(), qPrintable(m_x.error())); }
    void cleanupTestCase() { m_x.stop(); }

    void questionAnsweredByKeyboard();
    void certificateAskedAgainInANewRun();

private:
    XServer m_x;
    HttpServer m_server;
};

// Enter sends the address and leaves the focus in the address box; Tab goes
// into the question (Allow), Tab to Block, Tab to Remember, Space ticks it,
// Shift+Tab back to Block and Space presses it. The bar goes, and the store
// keeps "block" for the site's location.
void TestQuestionRoads::questionAnsweredByKeyboard() {
    m_server.route(QStringLiteral("/where"),
                   QByteArray("<title>asking</title><script>"
                              "navigator.geolocation.getCurrentPosition("
                              "function() { document.title = 'located'; },"
                              "function(e) { document.title = 'not located ' + e.code; });"
                              "</script>"));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(enterAddress(run, m_server.address(QStringLiteral("/where"))));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("asking")), kLoadMs), evidence(run));
    // The site list lies over the start of the line.
    const QString question = QStringLiteral("your location.");
    QVERIFY2(waitUntil([&] { return screenShowsText(m_x.screenshot(), question); }, kLoadMs),
             evidence(run));
    // Nothing is granted or refused while the question stands.
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("asking")), kLoadMs), evidence(run));

    QVERIFY(run.key(QStringLiteral("Tab Tab Tab space shift+Tab space")));
    QVERIFY2(waitUntil([&] { return !screenShowsText(m_x.screenshot(), question); }, kLoadMs),
             evidence(run));

    QVERIFY(run.key(QStringLiteral("ctrl+q")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
    QCOMPARE(run.setting(QStringLiteral("SitePermissions"),
                         QStringLiteral("http://127.0.0.1:%1 location").arg(m_server.port())),
             QStringLiteral("block"));
}

// A site with a certificate no one vouches for: explained, passed by Tab
// and Return on "Go on", and explained again in the program's next run.
void TestQuestionRoads::certificateAskedAgainInANewRun() {
    UntrustedServer site;
    QVERIFY2(site.start(QStringLiteral("/CN=127.0.0.1"), QStringLiteral("IP:127.0.0.1")),
             "needs openssl to make a certificate");
    const QString explained = inFrame(QStringLiteral("This connection is not private"));
    SkyloftRun run(m_x);
    roomyFrame(run);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(enterAddress(run, site.address()));
    QVERIFY2(run.waitForFrameTitle(explained, kLoadMs), evidence(run) + run.log().toUtf8());
    QCOMPARE(site.requests, 0);
    QVERIFY(run.key(QStringLiteral("Tab Return")));
    QVERIFY2(run.waitForFrameTitle(inFrame(QStringLiteral("Secret")), kLoadMs), evidence(run));
    QVERIFY(run.key(QStringLiteral("ctrl+q")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));

    const int passed = site.requests;
    QVERIFY(passed > 0);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(enterAddress(run, site.address()));
    QVERIFY2(run.waitForFrameTitle(explained, kLoadMs), evidence(run));
    QCOMPARE(site.requests, passed);
    QVERIFY(run.key(QStringLiteral("ctrl+q")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestQuestionRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads_questions.moc"
