#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/NotRespondingBar.h"
#include "browser/frmBrowser.h"
#include "engine/WebEngine.h"
#include "engine/WebEngineHangWatch.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <signal.h>

// A page whose script never ends, with the engine started as the program
// starts it: it must freeze no other window, of its own site or another,
// and the user is told and can end it.
class HungPageTest : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // Long enough for the notice (a few seconds) on a loaded machine.
    static constexpr int kNoticeTimeout = 20000;
    // How soon a window of the hung page's site loads again once the hung
    // window is closed.
    static constexpr int kRecoveryTimeout = 10000;
    // A question the hang watch would ask a quiet page: asked within its
    // round, the notice comes after the watch's time unanswered, and one
    // more round for the notice to show.
    static constexpr int kUnansweredQuestionMs = WebEngineHangWatch::kAskEveryMs +
                                                 WebEngineHangWatch::kNoAnswerMs +
                                                 WebEngineHangWatch::kAskEveryMs;

    static WebEngine* engineOf(frmBrowser* window) {
        return qobject_cast<WebEngine*>(BrowserWindowProbe(window).engine());
    }

    static NotRespondingBar* notice(frmBrowser* window) {
        return window->findChild<NotRespondingBar*>();
    }

    static bool noticeShown(frmBrowser* window) {
        return notice(window) && notice(window)->isVisible();
    }

    QString at(const char* host, const char* path) const {
        QUrl url = server().url(QLatin1String(path));
        url.setHost(QLatin1String(host));
        return url.toString();
    }

    // The user brings the window to the front, types the address into it
    // and the page loads.
    void loadByHand(frmBrowser* window, const QString& text, const QString& title) {
        QVERIFY(FrontDoor::activate(window));
        QVERIFY(FrontDoor::bringToFront(window));
        typeAddress(window, text);
        QVERIFY(waitLoaded(window, title));
    }

    static bool rendererGone(qint64 pid) {
        return waitUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, kRecoveryTimeout);
    }

private slots:
    void initTestCase() {
        server().route(QStringLiteral("/a"),
                       QByteArray("<html><head><title>A</title></head><body>A</body></html>"));
        server().route(QStringLiteral("/b"),
                       QByteArray("<html><head><title>B</title></head><body>B</body></html>"));
        server().route(QStringLiteral("/loop"),
                       QByteArray("<html><head><title>Loop</title></head><body>"
                                  "<script>for (;;) {}</script></body></html>"));
        // Loads and settles; only the user's click sets it looping.
        server().route(QStringLiteral("/clickloop"),
                       QByteArray("<html><head><title>Quiet</title></head>"
                                  "<body style='margin-left:260px'>"
                                  "<button id=b style='font-size:60px'"
                                  " onclick='for (;;) {}'>loop</button></body></html>"));
        // Loads, settles, and later loops by itself; it tells the server
        // first, with a request that is sent before the loop starts.
        server().route(QStringLiteral("/laterloop"),
                       QByteArray("<html><head><title>Later</title></head><body><script>"
                                  "setTimeout(function() {"
                                  " var r = new XMLHttpRequest();"
                                  " r.open('GET', '/looping', false); r.send();"
                                  " for (;;) {} }, 7000);"
                                  "</script></body></html>"));
        server().route(QStringLiteral("/looping"), QByteArray("ok"));
        // Slow to arrive, but the page answers all the while.
        server().route(QStringLiteral("/slow"),
                       HttpServer::Response{200, "text/html", "<title>Slow</title>slow", 7000, {}});
    }

    void init() {
        startTest();
        QVERIFY(openFrame());
    }

    void cleanup() { endTest(); }

    void freezesNoOtherWindow() {
        frmBrowser* sameSite = openLoaded(at("127.0.0.1", "/a"), QStringLiteral("A"));
        frmBrowser* otherSite = openLoaded(at("localhost", "/a"), QStringLiteral("A"));
        QPointer<frmBrowser> hung = openWindow(at("127.0.0.1", "/loop"));
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(hung), kNoticeTimeout);

        loadByHand(sameSite, at("127.0.0.1", "/b"), QStringLiteral("B"));
        loadByHand(otherSite, at("localhost", "/b"), QStringLiteral("B"));
        QVERIFY(!noticeShown(sameSite));
        QVERIFY(!noticeShown(otherSite));

        const qint64 hungRenderer = engineOf(hung)->rendererPid();
        QVERIFY(hungRenderer > 0);
        qobject_cast<QMdiSubWindow*>(hung->parentWidget())->close();
        QTRY_VERIFY(!hung);
        QVERIFY(FrontDoor::activate(sameSite));
        QVERIFY(FrontDoor::bringToFront(sameSite));
        typeAddress(sameSite, at("127.0.0.1", "/a"));
        QVERIFY(waitLoaded(sameSite, QStringLiteral("A"), kRecoveryTimeout));
        QVERIFY2(rendererGone(hungRenderer), "the hung renderer outlived its window");
    }

    void notRespondingPageCanBeEnded_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("click");
        QTest::newRow("while it loads") << QStringLiteral("/loop") << false;
        QTest::newRow("after the user's click") << QStringLiteral("/clickloop") << true;
    }

    void notRespondingPageCanBeEnded() {
        QFETCH(QString, path);
        QFETCH(bool, click);
        frmBrowser* window = openWindow(path);
        if (click) {
            QVERIFY(waitLoaded(window, QStringLiteral("Quiet")));
            QVERIFY(WebEnginePageTools::click(engineOf(window), QStringLiteral("#b")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(window), kNoticeTimeout);
        // The notice lies over the page but leaves the traffic light whole.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!notice(window)->geometry().intersects(
                BrowserWindowProbe(window).picture(i)->geometry()));
        const qint64 renderer = engineOf(window)->rendererPid();
        QVERIFY(renderer > 0);

        QVERIFY(FrontDoor::click(notice(window)->endButton()));
        QVERIFY2(rendererGone(renderer), "the page's renderer is still running");
        QTRY_VERIFY(!noticeShown(window));
        QVERIFY(waitUntil([window] { return idle(window); }, kRecoveryTimeout));

        // Refresh brings the page back in a renderer of its own; the same
        // window then loads other pages as before.
        if (click) {
            QVERIFY(FrontDoor::click(BrowserWindowProbe(window).toolbar()->widgetForAction(
                BrowserWindowProbe(window).button(QStringLiteral("Refresh")))));
            QVERIFY(waitLoaded(window, QStringLiteral("Quiet")));
        }
        loadByHand(window, address(QStringLiteral("/a")), QStringLiteral("A"));
        QVERIFY(engineOf(window)->rendererPid() > 0);
        QVERIFY(!noticeShown(window));
    }

    // Nothing asks a quiet page whether it answers: one that hangs by itself
    // while nobody uses it goes unnoticed until the user acts on it.
    void quietPageIsNotAsked() {
        frmBrowser* window = openWindow(address(QStringLiteral("/laterloop")));
        QSignalSpy changes(BrowserWindowProbe(window).engine(), &BrowserEngine::respondingChanged);
        QVERIFY(waitLoaded(window, QStringLiteral("Later")));
        QTRY_VERIFY_WITH_TIMEOUT(server().hits(QStringLiteral("/looping")) > 0, kNoticeTimeout);
        quietFor(kUnansweredQuestionMs, "no question went unanswered");
        QCOMPARE(changes.count(), 0);

        QWidget* page = WebEnginePageTools::inputWidget(engineOf(window));
        QVERIFY(page);
        QVERIFY(WebEnginePageTools::clickAt(engineOf(window), page->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(window), kNoticeTimeout);
        QCOMPARE(changes.count(), 1);
    }

    // The notice is for pages that do not answer, not for slow servers.
    void slowPageIsNoHang() {
        frmBrowser* window = openWindow(address(QStringLiteral("/a")));
        QSignalSpy changes(BrowserWindowProbe(window).engine(), &BrowserEngine::respondingChanged);
        QVERIFY(waitLoaded(window, QStringLiteral("A")));
        loadByHand(window, address(QStringLiteral("/slow")), QStringLiteral("Slow"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!noticeShown(window));
    }
};

SKYLOFT_TEST_MAIN_AS_PROGRAM(HungPageTest)
#include "tst_hungpage.moc"
