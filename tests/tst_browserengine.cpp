/*
 * Drives one real engine through navigations against a local HTTP server and checks three sources
 * against each other: the recorded event stream, the engine's own state and the server's request
 * counters. The server and its routes are built once, so request counts add up over the whole run
 * and tests compare readings taken before and after. Host window, engine and log are new for each
 * test and each data row. A typical test clears the log, sets hooks on it, navigates, waits for
 * the recorded end, and then stays quiet for a while before claiming that something did not
 * happen.
 */
#include "TestMain.h"
#include "Quiet.h"
#include "WaitUntil.h"

#include "EngineEventLog.h"
#include "HttpServer.h"
#include "WebEnginePageTools.h"
#include "browser/BrowserEngine.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace WebEnginePageTools;

// The real engine's events against pages from a loopback server: the order
// the browser window relies on, failures, frames, new windows and plug-in
// links clicked with the mouse.
class tst_browserengine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<QWidget> m_host;
    // A plain pointer that nothing here deletes: it is set in init(), and cleanup() only nulls it
    // once the host is gone, so it is usable only between the two.
    BrowserEngine* m_engine = nullptr;
    std::unique_ptr<EngineEventLog> m_log;

    QString address(const char* path) const { return m_server->address(QLatin1String(path)); }
    // Navigates and waits until the load has ended.
    bool load(const QString& url) {
        // An end recorded by an earlier load must not count for this one, so the log is emptied
        // before the navigation starts.
        m_log->clear();
        m_engine->navigate(url);
        // True means that the load ended and the engine is idle, not that the page arrived: a
        // failed load returns true as well. False means that 20 seconds passed, which is why
        // callers wrap the call in QVERIFY.
        return waitUntil([&] { return m_log->ended() && !m_engine->busy(); }, 20000);
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<HttpServer>();
        // The 2000px margin puts #part far below the 600 pixel high view, so the fragment test has
        // a real place to go to within the page.
        m_server->route(QStringLiteral("/a"),
                        QByteArray("<html><head><title>Page A</title></head><body>"
                                   "<p id=part style='margin-top:2000px'>A</p></body></html>"));
        m_server->route(
            QStringLiteral("/b"),
            QByteArray("<html><head><title>Page B</title></head><body>B</body></html>"));
        m_server->route(QStringLiteral("/notitle"),
                        QByteArray("<html><body>no title</body></html>"));
        // The answer is held back for 3000 ms, which leaves time to replace or stop the load while
        // it is still pending.
        m_server->route(
            QStringLiteral("/slow"),
            HttpServer::Response{200, "text/html", "<title>Slow</title>slow", 3000, {}});
        m_server->route(
            QStringLiteral("/frames"),
            QByteArray("<html><head><title>Frames</title></head><frameset cols='50%,*'>"
                       "<frame src='/framed'><frame src='/framed2'></frameset></html>"));
        m_server->route(QStringLiteral("/framed"), QByteArray("<title>Framed</title>framed"));
        m_server->route(QStringLiteral("/framed2"), QByteArray("<title>Framed 2</title>framed 2"));
        m_server->route(QStringLiteral("/blank"),
                        QByteArray("<html><head><title>Blank</title></head><body>"
                                   "<a id=l target=_blank href='/b' style='font-size:60px'>"
                                   "new window</a></body></html>"));
        // The page tries 20 windows while loading and one more from a timer 100 ms later. The
        // title turns to "tried" only after the last attempt, so a test that sees that title knows
        // all 21 calls have been made.
        m_server->route(QStringLiteral("/popups"),
                        QByteArray("<html><head><title>Popups</title><script>"
                                   "window.onload = function() {"
                                   " for (let i = 0; i < 20; ++i) window.open('/b?' + i);"
                                   " setTimeout(function() { window.open('/b?late'); "
                                   "   document.title = 'tried'; }, 100); };"
                                   "</script></head><body><a id=l target=_blank href='/a'"
                                   " style='font-size:60px'>control</a></body></html>"));
        // The same kind of address in two spellings, with and without slashes, because the two
        // parse differently as URLs.
        m_server->route(
            QStringLiteral("/plugins"),
            QByteArray("<html><head><title>Plugins</title></head><body style='font-size:40px'>"
                       "<p><a id=slashes href='plugin://abc'>plugin slashes</a></p>"
                       "<p><a id=colon href='plugin:abc'>plugin colon</a></p>"
                       "</body></html>"));
    }

    // Runs before each test and each data row. The window is shown and exposed because some tests
    // click into the page, and the log is attached before the test navigates, so it sees a load
    // from its first event.
    void init() {
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        m_engine = testRoot().createEngine(m_host.get());
        m_engine->widget()->setGeometry(0, 0, 800, 600);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        m_log = std::make_unique<EngineEventLog>(m_engine);
    }

    void cleanup() {
        // Taken down in the reverse order of init(): the log was built on the engine, and the
        // engine was created for the host, so the log goes first.
        m_log.reset();
        m_host.reset();
        m_engine = nullptr;
    }

    void oneNavigationKeepsItsOrder() {
        const QString url = address("/a");
        // -1 means that the hook never ran, so a later 0 shows both that it ran and that no
        // request had gone out by then.
        int fetchedBeforeHook = -1;
        m_log->onBeforeNavigate = [&](const QString&) {
            fetchedBeforeHook = m_server->hits(QStringLiteral("/a"));
        };
        m_engine->navigate(url);
        QVERIFY(m_engine->busy()); // from the call on, before any event
        QTRY_VERIFY_WITH_TIMEOUT(m_log->ended(), 20000);
        quietFor(Quiet::kEngineRoundTripMs, "nothing follows the end but its own events");

        const QList<EngineEventLog::Event>& events = m_log->events();
        QCOMPARE(events.first().name, QStringLiteral("beforeNavigate"));
        QCOMPARE(events.first().url, url);
        // The counter covers the whole run, so 0 holds only as long as no earlier test fetches /a.
        // Keep this test ahead of the others that load it.
        QCOMPARE(fetchedBeforeHook, 0);
        QCOMPARE(m_log->count(QStringLiteral("beforeNavigate")), 1);
        QCOMPARE(events.at(1).name, QStringLiteral("downloadBegin"));

        // Positive progress while loading, one final report at the end.
        QCOMPARE(m_log->finalReports().size(), 1);
        // The final report is the one with a progress of 0 or less; reports during the load have
        // to be positive.
        QVERIFY(m_log->finalReports().first() <= 0);
        const QStringList names = m_log->names();
        // The last progress report and the first completion fix the order. With beforeNavigate,
        // downloadBegin, progressChange, navigateComplete, progressChange, downloadComplete,
        // finalAt is 4 and completeAt is 3: the completion lies before the final report, and 4 is
        // the size 6 minus 2.
        const qsizetype finalAt = names.lastIndexOf(QStringLiteral("progressChange"));
        const qsizetype completeAt = names.indexOf(QStringLiteral("navigateComplete"));
        // Being above 1 also rules out -1, the result when no completion was recorded at all.
        QVERIFY(completeAt > 1 && completeAt < finalAt);
        QCOMPARE(names.last(), QStringLiteral("downloadComplete"));
        QCOMPARE(finalAt, names.size() - 2);
        for (qsizetype i = 0; i < finalAt; ++i) {
            const EngineEventLog::Event& e = events.at(i);
            if (e.name == QLatin1String("progressChange"))
                QVERIFY2(e.progress > 0, "a report of 0 or less before the end");
            // navigateComplete may come with the engine busy or idle, so it is left out. The final
            // report lies outside the loop, and there the engine has to be idle already.
            if (e.name != QLatin1String("navigateComplete"))
                QVERIFY2(e.busy, qPrintable(e.name + QStringLiteral(" while not busy")));
        }
        const EngineEventLog::Event& complete = events.at(completeAt);
        QCOMPARE(complete.url, url);
        QCOMPARE(complete.locationURL, url);
        QCOMPARE(complete.locationName, QStringLiteral("Page A"));
        QVERIFY(!events.at(finalAt).busy);
        QVERIFY(!m_engine->busy());
        QCOMPARE(m_engine->locationURL(), url);
        QCOMPARE(m_engine->locationName(), QStringLiteral("Page A"));
    }

    // Starting a second navigation while the first is pending must look like one continuous load
    // from outside, with no idle gap between the two.
    void busyHoldsWhileANavigationReplacesAnother() {
        bool idleBeforeEnd = false;
        QTimer sampler;
        sampler.setInterval(1);
        // Samples about every millisecond, since a short gap would slip past checks made only at
        // the start and the end. The timer is a local declared after the flag it writes, so it is
        // gone before the flag even when a check leaves the test early.
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (!m_engine->busy() && !m_log->ended())
                idleBeforeEnd = true;
        });
        m_engine->navigate(address("/slow"));
        sampler.start();
        // The first request has to reach the server before it is replaced; otherwise the second
        // call might only overtake a load that had not really begun.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->hits(QStringLiteral("/slow")), 1, 20000);
        m_engine->navigate(address("/b"));
        QTRY_VERIFY_WITH_TIMEOUT(m_log->ended(), 20000);
        sampler.stop();
        QVERIFY(!idleBeforeEnd);
        // Two calls to navigate() give one final report and one completion, and the replaced
        // address never completes.
        QCOMPARE(m_log->finalReports().size(), 1);
        QCOMPARE(m_log->urls(QStringLiteral("navigateComplete")), QStringList{address("/b")});
        QCOMPARE(m_engine->locationName(), QStringLiteral("Page B"));
        QVERIFY(!m_engine->busy());
    }

    // "cancel" refuses the address in the hook, "stop" calls stop() once the request has arrived,
    // and "committed" tells whether navigateComplete is expected. Closed port, missing page and
    // unknown host count as committed, since the engine still ends up on a page for them; a
    // cancelled or stopped load does not.
    void failedAndCancelledLoadsStillEnd_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("committed");
        QTest::newRow("closed port") << LoopbackHttp::closedPortAddress() << false << false << true;
        QTest::newRow("not found") << QStringLiteral("/missing") << false << false << true;
        // The .invalid top-level domain is reserved and never resolves, so the row does not depend
        // on what names exist.
        QTest::newRow("host not found")
            << QStringLiteral("http://skyloft-nonexistent.invalid/") << false << false << true;
        QTest::newRow("cancelled by the hook") << QStringLiteral("/a") << true << false << false;
        QTest::newRow("stopped") << QStringLiteral("/slow") << false << true << false;
    }
    void failedAndCancelledLoadsStillEnd() {
        QFETCH(QString, url);
        QFETCH(bool, cancel);
        QFETCH(bool, stop);
        QFETCH(bool, committed);
        if (url.startsWith(QLatin1Char('/')))
            url = m_server->address(url);
        // Starting from /b gives the engine a page to stay on, which the cancelled row checks at
        // the end. The log is cleared again afterwards so that the counts below concern only the
        // address under test.
        QVERIFY(load(address("/b")));
        m_log->clear();
        const QString path = QUrl(url).path();
        // Earlier tests may have fetched the same path. If /slow was already requested once, the
        // stopped row has to wait for a second request, not for the first.
        const int requestsBefore = m_server->hits(path);
        if (cancel)
            m_log->cancel = [](const QString&, bool) { return true; };
        m_engine->navigate(url);
        QVERIFY(m_engine->busy());
        if (stop) {
            // Stopping only after the request has arrived makes sure that a pending load is
            // stopped. The engine must be idle as soon as stop() returns, while the recorded end
            // may follow later.
            QTRY_VERIFY_WITH_TIMEOUT(m_server->hits(path) > requestsBefore, 20000);
            m_engine->stop();
            QVERIFY(!m_engine->busy());
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_log->ended(), 20000);
        QVERIFY(!m_engine->busy());
        quietFor(Quiet::kEngineRoundTripMs, "the stopped load reports its end once");
        // A second end arriving during the quiet time would make this 2.
        QCOMPARE(m_log->finalReports().size(), 1);
        QCOMPARE(m_log->names().last(), QStringLiteral("downloadComplete"));
        QCOMPARE(m_log->count(QStringLiteral("navigateComplete")), committed ? 1 : 0);
        QVERIFY(!m_engine->locationName().isEmpty());
        if (cancel) {
            // An unchanged counter shows that the refused address was never requested.
            QCOMPARE(m_server->hits(path), requestsBefore);
            QCOMPARE(m_engine->locationURL(), address("/b"));
        }
    }

    void framesHaveTheirOwnHook() {
        int framedFetchedBeforeHook = -1;
        m_log->onBeforeNavigate = [&](const QString& url) {
            // The comparison is on the end of the address, so "/framed" does not match the other
            // frame's "/framed2".
            if (url.endsWith(QLatin1String("/framed")))
                framedFetchedBeforeHook = m_server->hits(QStringLiteral("/framed"));
        };
        // Refuses one frame only: the page itself is not a frame, and the first frame has another
        // address.
        m_log->cancel = [](const QString& url, bool isFrame) {
            return isFrame && url.endsWith(QLatin1String("/framed2"));
        };
        const int before = m_server->hits(QStringLiteral("/framed2"));
        QVERIFY(load(address("/frames")));
        // Frame navigations are recorded under a name of their own, so the list of the page's hook
        // holds just the page.
        QCOMPARE(m_log->urls(QStringLiteral("beforeNavigate")), QStringList{address("/frames")});
        QTRY_COMPARE(m_log->urls(QStringLiteral("frameBeforeNavigate")).size(), 2);
        QVERIFY(m_log->urls(QStringLiteral("frameBeforeNavigate")).contains(address("/framed")));
        QVERIFY(m_log->urls(QStringLiteral("frameBeforeNavigate")).contains(address("/framed2")));
        QCOMPARE(framedFetchedBeforeHook, 0);
        // The cancelled frame is never fetched; the page itself completes.
        QCOMPARE(m_server->hits(QStringLiteral("/framed2")), before);
        QCOMPARE(m_log->urls(QStringLiteral("navigateComplete")), QStringList{address("/frames")});
    }

    // The hook's answer must make no difference to the engine: in both rows it asks once, opens
    // nothing and stays on its page.
    void blankTargetLinkAsksForOneNewWindow_data() {
        QTest::addColumn<bool>("processed");
        QTest::newRow("processed") << true;
        QTest::newRow("not processed") << false;
    }
    void blankTargetLinkAsksForOneNewWindow() {
        QFETCH(bool, processed);
        m_log->processNewWindows = processed;
        QVERIFY(load(address("/blank")));
        const int fetchedBefore = m_server->hits(QStringLiteral("/b"));
        const int windowsBefore = int(QApplication::topLevelWidgets().size());
        // Without this, the beforeNavigate of the load above would spoil the check for 0 further
        // down.
        m_log->clear();
        QVERIFY(click(m_engine, QStringLiteral("#l")));
        // This wait ends at the first request; the same count is checked again after the quiet
        // time to catch a second one.
        QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("newWindow")), 1, 20000);
        QCOMPARE(m_log->urls(QStringLiteral("newWindow")), QStringList{address("/b")});
        quietFor(Quiet::kPageAfterlifeMs, "the engine opens no window of its own");
        // The engine opened nothing of its own, and the page stayed.
        QCOMPARE(m_log->count(QStringLiteral("newWindow")), 1);
        QCOMPARE(m_log->count(QStringLiteral("beforeNavigate")), 0);
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windowsBefore);
        QCOMPARE(m_engine->locationURL(), address("/blank"));
        QCOMPARE(m_server->hits(QStringLiteral("/b")), fetchedBefore);
    }

    void popupsWithoutAGestureAskForNothing() {
        // The log is not cleared between the load and the click. A request from any of the 21
        // script calls would still be in it, and the count after the click would exceed 1.
        QVERIFY(load(address("/popups")));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->locationName(), QStringLiteral("tried"), 20000);
        // A real click still opens a window, so a pop-up would have come.
        QVERIFY(click(m_engine, QStringLiteral("#l")));
        QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("newWindow")), 1, 20000);
        QCOMPARE(m_log->urls(QStringLiteral("newWindow")), QStringList{address("/a")});
        QVERIFY(m_log->urls(QStringLiteral("frameNewWindow")).isEmpty());
    }

    void pluginLinkReachesTheHookAndCanBeCancelled_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("url");
        QTest::newRow("plugin://abc") << "#slashes"
                                      << "plugin://abc";
        QTest::newRow("plugin:abc") << "#colon"
                                    << "plugin:abc";
    }
    void pluginLinkReachesTheHookAndCanBeCancelled() {
        QFETCH(QString, link);
        QFETCH(QString, url);
        QVERIFY(load(address("/plugins")));
        m_log->clear();
        m_log->cancel = [](const QString& u, bool) {
            return u.startsWith(QLatin1String("plugin"));
        };
        QVERIFY(click(m_engine, link));
        QTRY_COMPARE_WITH_TIMEOUT(m_log->urls(QStringLiteral("beforeNavigate")), QStringList{url},
                                  20000);
        QTRY_VERIFY(!m_engine->busy());
        quietFor(Quiet::kEngineRoundTripMs, "the cancelled address does not load");
        QCOMPARE(m_engine->locationURL(), address("/plugins"));
        QCOMPARE(m_engine->locationName(), QStringLiteral("Plugins"));
        QCOMPARE(m_log->count(QStringLiteral("navigateComplete")), 0);
    }

    // A change of fragment loads no new document but still counts as a navigation: busy from the
    // call on, then a completion that carries the full address with its fragment.
    void navigationWithinThePageEnds() {
        QVERIFY(load(address("/a")));
        m_log->clear();
        m_engine->navigate(address("/a") + QStringLiteral("#part"));
        QVERIFY(m_engine->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->busy(), 20000);
        QCOMPARE(m_log->urls(QStringLiteral("navigateComplete")),
                 QStringList{address("/a") + QStringLiteral("#part")});
        QCOMPARE(m_engine->locationURL(), address("/a") + QStringLiteral("#part"));
        // Back within the document, too.
        m_log->clear();
        m_engine->goBack();
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->busy(), 20000);
        QCOMPARE(m_engine->locationURL(), address("/a"));
    }

    // No row expects a particular result for its address. Each asks only that the engine becomes
    // idle again and can load a normal page next.
    void badInputDoesNotLeaveTheEngineBusy_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("script address") << QStringLiteral("javascript:void(0)");
        QTest::newRow("scheme only") << QStringLiteral("http://");
        QTest::newRow("colons") << QStringLiteral("::::");
        QTest::newRow("unknown scheme") << QStringLiteral("nosuchscheme:thing");
        // The string holds only control characters and white space, so it differs from the blanks
        // row in what trimming alone would remove.
        QTest::newRow("control characters") << QStringLiteral("\x01\x02\n\t");
        // 17 characters of prefix and 200000 of path make an address of 200017 characters.
        QTest::newRow("very long")
            << QStringLiteral("http://a.example/") + QString(200000, QLatin1Char('x'));
    }
    void badInputDoesNotLeaveTheEngineBusy() {
        QFETCH(QString, input);
        m_engine->navigate(input);
        // Whether the engine was busy right after the call is left open: an input that starts no
        // load passes here at once.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->busy(), 20000);
        // The engine still works afterwards.
        QVERIFY(load(address("/b")));
        // After a script address the title can follow the end of the load
        // by a moment.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->locationName(), QStringLiteral("Page B"), 5000);
    }

    // A new engine has no history, so both steps must return without starting a load or recording
    // an event.
    void historyStepsThatAreNotThereDoNothing() {
        m_engine->goBack();
        m_engine->goForward();
        QVERIFY(!m_engine->busy());
        QVERIFY(m_log->events().isEmpty());
    }

    // "which" picks the command, and the other two columns are the address and title it must end
    // on.
    void builtInPagesLoadWithoutANetwork_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("home") << "home"
                              << "skyloft://home/"
                              << "Skyloft";
        QTest::newRow("search") << "search"
                                << "skyloft://search/"
                                << "Skyloft Search";
    }
    void builtInPagesLoadWithoutANetwork() {
        QFETCH(QString, which);
        QFETCH(QString, url);
        QFETCH(QString, name);
        if (which == QLatin1String("home"))
            m_engine->goHome();
        else
            m_engine->goSearch();
        QVERIFY(m_engine->busy());
        QTRY_VERIFY_WITH_TIMEOUT(m_log->ended() && !m_engine->busy(), 20000);
        QCOMPARE(m_engine->locationURL(), url);
        QCOMPARE(m_engine->locationName(), name);
        // Built-in pages pass through the same hook as web pages, once each and under their own
        // address.
        QCOMPARE(m_log->urls(QStringLiteral("beforeNavigate")), QStringList{url});
    }

    void unknownBuiltInPageFails() {
        // This passes although the page does not exist, because load() waits for an end of either
        // kind. The check below makes sure that an unknown name does not fall back to the home
        // page.
        QVERIFY(load(QStringLiteral("skyloft://nothing-here/")));
        QVERIFY(m_engine->locationName() != QLatin1String("Skyloft"));
    }

    void pageWithoutTitleIsNamedByItsAddress() {
        QVERIFY(load(address("/notitle")));
        QVERIFY2(m_engine->locationName().contains(QLatin1String("/notitle")),
                 qPrintable(m_engine->locationName()));
    }

    void addressWithoutSchemeIsCompletedByTheEngine() {
        // Typed as a user might, with host, port and path only. The engine must arrive at the same
        // address the server gives for /b, scheme included.
        const QString typed = QStringLiteral("127.0.0.1:%1/b").arg(m_server->port());
        QVERIFY(load(typed));
        QCOMPARE(m_engine->locationURL(), address("/b"));
    }
};

SKYLOFT_TEST_MAIN(tst_browserengine)
#include "tst_browserengine.moc"
