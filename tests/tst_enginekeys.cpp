/*
 * Presses keys in a visible browser window and checks the effect on the engine, its find bar and
 * its view. init() prepares the state that the tests rely on: an active window, page A loaded, and
 * the keyboard focus in the page. Keys are sent to the host window, so where the focus lies
 * decides what they do. Results are mostly polled, because the page answers later than the key
 * press; the server's hit counts show when a request has really gone out.
 */
#include "TestMain.h"
#include "Quiet.h"
#include "WaitUntil.h"

#include "FrontDoor.h"
#include "HttpServer.h"
#include "WebEnginePageTools.h"
#include "engine/FindBar.h"
#include "engine/WebEngine.h"

#include <QApplication>
#include <QLineEdit>
#include <QWebEngineView>

#include <memory>

using namespace WebEnginePageTools;

// The engine's keys, pressed in a real page: find, zoom, history, reload
// and stop.
class tst_enginekeys : public QObject {
    Q_OBJECT

private:
    HttpServer m_server;
    std::unique_ptr<QWidget> m_host;
    WebEngine* m_engine = nullptr;

    QString address(const char* path) const { return m_server.address(QLatin1String(path)); }
    bool load(const char* path, const QString& title) {
        return loadTitled(m_engine, address(path), title);
    }
    // Can be null shortly after the engine is made, which is why init() waits for it before
    // clicking.
    QWidget* page() const { return inputWidget(m_engine); }
    // A click on an empty part of the page gives it the focus.
    bool clickPage() const {
        // The page is 800 by 600 and its few lines of text stand at the top, so a point near the
        // bottom centre misses them. The focus arrives after the click and is waited for.
        return FrontDoor::click(page(), QPoint(400, 550)) &&
               QTest::qWaitFor([this] { return page()->hasFocus(); }, 5000);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        FrontDoor::key(m_host.get(), key, modifiers);
    }

private slots:
    void initTestCase() {
        // The word stands once in each of three paragraphs, which gives the "of 3" in the find
        // test.
        m_server.route(QStringLiteral("/a"),
                       QByteArray("<title>A</title><p>needle one</p><p>needle two</p>"
                                  "<p>a needle three</p>"));
        m_server.route(QStringLiteral("/b"), QByteArray("<title>B</title>b"));
        m_server.route(QStringLiteral("/slow"),
                       HttpServer::Response{200, "text/html", "<title>Slow</title>", 5000, {}});
        // The title counts the Escape presses that reach the page, so a test can read from outside
        // whether the page or the engine got the key.
        m_server.route(QStringLiteral("/keys"),
                       QByteArray("<title>keys 0</title><script>let n = 0;"
                                  "document.addEventListener('keydown', function(e) {"
                                  " if (e.key === 'Escape') document.title = 'keys ' + (++n); });"
                                  "</script>"));
    }

    void init() {
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        // The tests need findBar() and view(), so they work on the concrete WebEngine; the check
        // stops the test if the cast fails.
        m_engine = qobject_cast<WebEngine*>(testRoot().createEngine(m_host.get()));
        QVERIFY(m_engine);
        m_engine->widget()->setGeometry(0, 0, 800, 600);
        m_host->show();
        m_host->activateWindow();
        // Without an active window the page could not take the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        QVERIFY(load("/a", QStringLiteral("A")));
        QTRY_VERIFY(page());
        QVERIFY(clickPage());
    }

    void cleanup() { m_host.reset(); }

    void ctrlFFindsAndCountsMatches() {
        key(Qt::Key_F, Qt::ControlModifier);
        FindBar* bar = m_engine->findBar();
        QVERIFY(bar->isVisible());
        // Typing goes to the focused widget, so the focus must already be in the bar's own edit
        // field.
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(edit && bar->isAncestorOf(edit));
        FrontDoor::type(m_host.get(), QStringLiteral("needle"));
        QTRY_COMPARE_WITH_TIMEOUT(bar->result(), QStringLiteral("1 of 3"), 20000);
        // Return goes to the next match and Shift+Return to the previous one: 1, 2, then 1 again.
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(bar->result(), QStringLiteral("2 of 3"), 20000);
        key(Qt::Key_Return, Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(bar->result(), QStringLiteral("1 of 3"), 20000);
        // This is added to the text already there, making "needle-nowhere", which the page does
        // not contain.
        FrontDoor::type(m_host.get(), QStringLiteral("-nowhere"));
        QTRY_COMPARE_WITH_TIMEOUT(bar->result(), QStringLiteral("No matches"), 20000);
        key(Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        // Escape went to the bar: the page neither reloaded nor changed.
        QVERIFY(!m_engine->busy());
        QCOMPARE(m_engine->locationName(), QStringLiteral("A"));
    }

    void altArrowsStepThroughHistoryAndF5Reloads() {
        // init() loaded A, so B becomes the second history entry and Back has somewhere to go.
        QVERIFY(load("/b", QStringLiteral("B")));
        QVERIFY(clickPage());
        key(Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->locationURL(), address("/a"), 20000);
        key(Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->locationURL(), address("/b"), 20000);
        // The step forward has to finish first, or its own request for B could be counted as the
        // reload.
        QTRY_VERIFY(!m_engine->busy());
        const int fetched = m_server.hits(QStringLiteral("/b"));
        key(Qt::Key_F5);
        // The reload is seen where it ends: the server is asked again.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(QStringLiteral("/b")), fetched + 1, 20000);
    }

    void escStopsALoadAndIsThePagesOtherwise() {
        QVERIFY(load("/keys", QStringLiteral("keys 0")));
        QVERIFY(clickPage());
        // A renderer that has only just shown the page may not take keys
        // yet; a press it never saw is not counted by the page.
        for (int attempt = 0; attempt < 10 && m_engine->locationName() == QStringLiteral("keys 0");
             ++attempt) {
            // Pressing stops at the first change of title, with up to two seconds for each press
            // to show. The comparison after the loop expects "keys 1", so one press must not be
            // counted twice.
            key(Qt::Key_Escape);
            waitUntil([&] { return m_engine->locationName() != QStringLiteral("keys 0"); }, 2000);
        }
        QCOMPARE(m_engine->locationName(), QStringLiteral("keys 1"));

        const int fetched = m_server.hits(QStringLiteral("/slow"));
        m_engine->navigate(address("/slow"));
        // The request has reached the server, so a load is really under way when Escape is
        // pressed.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(QStringLiteral("/slow")), fetched + 1, 20000);
        key(Qt::Key_Escape);
        // Checked without waiting: the load must be stopped by the time the key press returns.
        QVERIFY(!m_engine->busy());
        quietFor(Quiet::kEngineRoundTripMs, "the stopped load shows nothing");
        // After the quiet time a late reply would have shown itself; the address must still be
        // that of the page before.
        QCOMPARE(m_engine->locationURL(), address("/keys"));
    }

    void zoomKeys() {
        QWebEngineView* view = m_engine->view();
        QCOMPARE(view->zoomFactor(), 1.0);
        key(Qt::Key_Plus, Qt::ControlModifier);
        // The steps are uneven: 1.0 goes to 1.1 and then to 1.25, and Minus returns along the same
        // values. QCOMPARE treats doubles as equal within a small tolerance, so 1.1 need not match
        // to the last bit.
        QTRY_COMPARE(view->zoomFactor(), 1.1);
        // Ctrl with the equals key zooms in just as Ctrl with Plus does.
        key(Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(view->zoomFactor(), 1.25);
        key(Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(view->zoomFactor(), 1.1);
        key(Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(view->zoomFactor(), 1.0);
        // From 1.0 the next step down is 0.9, which shows that the steps go on below the normal
        // size.
        key(Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(view->zoomFactor(), 0.9);
    }
};

SKYLOFT_TEST_MAIN(tst_enginekeys)
#include "tst_enginekeys.moc"
