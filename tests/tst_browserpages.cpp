/*
 * Opens browser windows inside the application frame, works them through toolbar, address, menus
 * and page clicks, and checks what a user would see together with the engine's state and the
 * server's request counts. The fixture supplies server, frame and windows, and a probe gives
 * access to the inner parts of a window. Routes are set once, while each test begins with a frame
 * of its own and ends through endTest(). Many steps wait until the window's timer has stopped,
 * which the tests take as the sign that it has finished following a load.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "LoopbackHttp.h"
#include "Quiet.h"
#include "WebEnginePageTools.h"
#include "common/AppInfo.h"
#include "engine/WebEngine.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWebEngineView>

#include <signal.h>

using namespace WebEnginePageTools;

// Browser windows with the real engine inside the frame, loading pages from
// a loopback server: captions, new windows, toolbar commands, failures, a
// dying renderer, and the frame's own commands.
class tst_browserpages : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // How long /slow keeps its answer back.
    static constexpr int kSlowAnswerMs = 1500;

    // Windows on the screen outside the frame, pop-up menus and tips aside.
    static int separateWindows() {
        int count = 0;
        // Each match adds 1. Callers compare a reading from before an action with one from after
        // it and do not expect a fixed number.
        for (QWidget* w : QApplication::topLevelWidgets())
            count +=
                w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
        return count;
    }
    static void clickToolbar(frmBrowser* window, const char* key) {
        BrowserWindowProbe probe(window);
        // The click goes to the widget the toolbar shows for the action; the action is not
        // triggered directly. A failed check returns from this helper only, and the calling test
        // goes on to its next line.
        QVERIFY(
            FrontDoor::click(probe.toolbar()->widgetForAction(probe.button(QLatin1String(key)))));
    }

private slots:
    void initTestCase() {
        server().route(QStringLiteral("/a"),
                       QByteArray("<html><head><title>Page A</title></head><body>A</body></html>"));
        server().route(QStringLiteral("/b"),
                       QByteArray("<html><head><title>Page B</title></head><body>B</body></html>"));
        server().route(
            QStringLiteral("/slow"),
            HttpServer::Response{200, "text/html", "<title>Slow</title>slow", kSlowAnswerMs, {}});
        // Links lie right of the left edge of the page, which the site list
        // window covers once it has shown itself.
        server().route(
            QStringLiteral("/blank"),
            QByteArray("<html><head><title>Blank</title></head><body style='margin-left:260px'>"
                       "<a id=l target=_blank href='/b' style='font-size:60px'>"
                       "new window</a></body></html>"));
        // The title changes after the loop of 50 calls, so a caption of "tried" means that every
        // pop-up has been attempted.
        server().route(
            QStringLiteral("/popups"),
            QByteArray(
                "<html><head><title>Popups</title><script>"
                "window.onload = function() {"
                " for (let i = 0; i < 50; ++i) window.open('/b?' + i);"
                " document.title = 'tried'; };"
                "</script></head><body style='margin-left:260px'><a id=l target=_blank href='/a'"
                " style='font-size:60px'>control</a></body></html>"));
    }

    void init() {
        startTest();
        // Tests count framedWindows() from the start, with the opener at 0 and a new window at 1,
        // so a frame must begin without browser windows.
        QVERIFY(openFrame());
    }

    void cleanup() { endTest(); }

    void captionShowsWorkingThenTheTitle() {
        QStringList captions;
        frmBrowser* window = openWindow(address("/slow"));
        // Attached only once the window is open. The 1.5 s that /slow holds back its answer leave
        // time for this before the page title can arrive.
        connect(window, &QWidget::windowTitleChanged, this,
                [&](const QString& title) { captions << title; });
        BrowserWindowProbe probe(window);
        QTRY_COMPARE_WITH_TIMEOUT(probe.caption(), QStringLiteral("Slow"), 20000);
        QTRY_VERIFY(!probe.timer()->isActive());
        // Has to come before the comparison of positions: a caption that never appeared has index
        // -1, which would count as earlier than any other.
        QVERIFY(captions.contains(QStringLiteral("Working...")));
        QVERIFY(captions.indexOf(QStringLiteral("Working...")) <
                captions.lastIndexOf(QStringLiteral("Slow")));
        // The load ended with the green light and without the progress bar.
        QTRY_COMPARE(probe.shownPicture(), 2);
        // The bar may exist but must be hidden, while the window itself stays visible.
        QVERIFY(probe.progressBar()->isHidden());
        QVERIFY(window->isVisible());
        // The address band lies under the page, not over its top edge.
        QWidget* page = inputWidget(probe.engine());
        QVERIFY(page);
        // One pixel below the top edge, in the middle: (400, 1) for a page 800 wide. If something
        // lay over the edge, the lookup would find that widget and not the page or one of its
        // children.
        const QPoint topEdge(page->width() / 2, 1);
        QVERIFY(FrontDoor::widgetAt(page, topEdge) == page ||
                page->isAncestorOf(FrontDoor::widgetAt(page, topEdge)));
        // The browser window sits inside an MDI subwindow, and that one carries the state. The
        // mask picks the maximized bit alone, so other bits such as the active one do not matter.
        QCOMPARE(qobject_cast<QMdiSubWindow*>(window->parentWidget())->windowState() &
                     Qt::WindowMaximized,
                 Qt::WindowMaximized);
    }

    void blankTargetLinkOpensExactlyOneWindow() {
        frmBrowser* window = openLoaded(address("/blank"), QStringLiteral("Blank"));
        // Taken before the click, so that a window opened outside the frame would show up as a
        // difference later.
        const int topLevels = separateWindows();
        QVERIFY(click(BrowserWindowProbe(window).engine(), QStringLiteral("#l")));
        QTRY_COMPARE_WITH_TIMEOUT(framedWindows().size(), 2, 20000);
        // The opener keeps position 0, so the window the click produced is at 1.
        frmBrowser* opened = framedWindows().at(1);
        QCOMPARE(opened->StartingAddress, address("/b"));
        QTRY_COMPARE_WITH_TIMEOUT(BrowserWindowProbe(opened).caption(), QStringLiteral("Page B"),
                                  20000);
        quietFor(Quiet::kEngineRoundTripMs, "no window beyond the one the click opened");
        QCOMPARE(framedWindows().size(), 2);
        QCOMPARE(separateWindows(), topLevels);
        QCOMPARE(BrowserWindowProbe(window).caption(), QStringLiteral("Blank"));
    }

    void popupLoopOpensNoWindow() {
        frmBrowser* window = openLoaded(address("/popups"), QStringLiteral("tried"));
        // A real click still opens one: pop-ups had every chance to show up.
        QVERIFY(click(BrowserWindowProbe(window).engine(), QStringLiteral("#l")));
        // The opener plus the window from the click make 2. A pop-up window would raise the
        // number, and the one at position 1 might then carry a /b address and not /a.
        QTRY_COMPARE_WITH_TIMEOUT(framedWindows().size(), 2, 20000);
        quietFor(Quiet::kEngineRoundTripMs, "the page's pop-ups open no window");
        QCOMPARE(framedWindows().size(), 2);
        QCOMPARE(framedWindows().at(1)->StartingAddress, address("/a"));
    }

    void toolbarCommandsOnRealPages() {
        frmBrowser* window = openLoaded(address("/a"), QStringLiteral("Page A"));
        BrowserWindowProbe probe(window);
        // Gives the window a history of /a and then /b, which the Back and Forward steps below
        // rely on.
        typeAddress(window, address("/b"));
        QTRY_COMPARE_WITH_TIMEOUT(probe.caption(), QStringLiteral("Page B"), 20000);
        // Each command waits for the previous load to finish, so that the checks after it concern
        // the new load only.
        QTRY_VERIFY(!probe.timer()->isActive());

        clickToolbar(window, "Back");
        QTRY_COMPARE_WITH_TIMEOUT(probe.engine()->locationURL(), address("/a"), 20000);
        QTRY_VERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Page A"));

        clickToolbar(window, "Forward");
        QTRY_COMPARE_WITH_TIMEOUT(probe.engine()->locationURL(), address("/b"), 20000);
        QTRY_VERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Page B"));

        // Refresh has to ask the server again, and just once: the count must become this reading
        // plus 1.
        const int fetched = server().hits(QStringLiteral("/b"));
        clickToolbar(window, "Refresh");
        QVERIFY(probe.timer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/b")), fetched + 1, 20000);
        QTRY_VERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Page B"));

        // Waiting for this count to rise shows that the slow request is really under way before
        // Stop is clicked.
        const int slowFetched = server().hits(QStringLiteral("/slow"));
        typeAddress(window, address("/slow"));
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/slow")), slowFetched + 1, 20000);
        // The request can reach the server before the window's next busy
        // tick has shown the caption; the answer takes 1.5 s.
        QTRY_COMPARE(probe.caption(), QStringLiteral("Working..."));
        QVERIFY(probe.engine()->busy());
        clickToolbar(window, "Stop");
        // These three hold straight after the click, without waiting: timer stopped, engine idle,
        // and the caption back to the page that is still shown.
        QVERIFY(!probe.timer()->isActive());
        QVERIFY(!probe.engine()->busy());
        QCOMPARE(probe.caption(), QStringLiteral("Page B"));
        // The stopped load ends with its final report: the green light.
        QTRY_COMPARE(probe.shownPicture(), 2);
        // Waits beyond the 1500 ms after which the server would answer, so a late answer has had
        // its chance to change address or caption.
        quietFor(Quiet::afterDelayedAnswer(kSlowAnswerMs),
                 "the stopped load's answer shows nothing");
        QCOMPARE(probe.engine()->locationURL(), address("/b"));
        QCOMPARE(probe.caption(), QStringLiteral("Page B"));
    }

    void homeAndSearchButtons() {
        frmBrowser* window = openLoaded(address("/a"), QStringLiteral("Page A"));
        BrowserWindowProbe probe(window);
        clickToolbar(window, "Home");
        // Waiting for the caption first lets the address be compared without a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(probe.caption(), QStringLiteral("Skyloft"), 20000);
        QCOMPARE(probe.engine()->locationURL(), AppInfo::homePageAddress());
        clickToolbar(window, "Search");
        QTRY_COMPARE_WITH_TIMEOUT(probe.caption(), QStringLiteral("Skyloft Search"), 20000);
    }

    void loadFromAClosedPortEnds() {
        // A failed load must finish like a successful one, with the timer stopped, the bar hidden
        // and the same picture. Its caption is whatever name the engine reports, not a fixed text.
        frmBrowser* window = openWindow(LoopbackHttp::closedPortAddress());
        BrowserWindowProbe probe(window);
        QTRY_VERIFY_WITH_TIMEOUT(!probe.timer()->isActive(), 20000);
        QVERIFY(!probe.engine()->busy());
        QVERIFY(!probe.caption().isEmpty());
        QVERIFY(probe.caption() != QLatin1String("Working..."));
        QCOMPARE(probe.caption(), probe.engine()->locationName());
        QTRY_COMPARE(probe.shownPicture(), 2);
        QVERIFY(probe.progressBar()->isHidden());
    }

    void killedRendererLeavesOtherWindowsLoading() {
        frmBrowser* first = openLoaded(address("/a"), QStringLiteral("Page A"));
        frmBrowser* second = openLoaded(address("/b"), QStringLiteral("Page B"));
        // The probe hands out the general engine type, while the process id of the renderer is
        // asked of the concrete one.
        auto* firstEngine = qobject_cast<WebEngine*>(BrowserWindowProbe(first).engine());
        auto* secondEngine = qobject_cast<WebEngine*>(BrowserWindowProbe(second).engine());
        QTRY_VERIFY(firstEngine->rendererPid() > 0);
        const qint64 pid = firstEngine->rendererPid();
        // The test needs two renderer processes: with a shared one, the kill would take down the
        // second page as well.
        QVERIFY(secondEngine->rendererPid() != pid);

        // The second window has to be in the middle of a load when the first renderer dies, and
        // the held-back answer keeps it there for 1.5 s.
        typeAddress(second, address("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(secondEngine->busy(), 20000);
        // SIGKILL cannot be caught, so the renderer ends without any chance to tidy up. A result
        // of 0 means that the signal was sent.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_COMPARE_WITH_TIMEOUT(BrowserWindowProbe(second).caption(), QStringLiteral("Slow"),
                                  20000);
        QTRY_VERIFY(!firstEngine->busy());

        // Refresh brings the page back in a new renderer. The first window
        // lies under the second: the Window menu brings it up.
        QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_W, Qt::Key_1));
        QTRY_COMPARE(frame()->mdiArea()->activeSubWindow(), first->parentWidget());
        clickToolbar(first, "Refresh");
        // The id must be both valid and different: the old value would mean that nothing has
        // restarted yet.
        QTRY_VERIFY_WITH_TIMEOUT(
            firstEngine->rendererPid() > 0 && firstEngine->rendererPid() != pid, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!BrowserWindowProbe(first).timer()->isActive(), 20000);
        QCOMPARE(BrowserWindowProbe(first).caption(), QStringLiteral("Page A"));
        // The caption could be left over from before the kill. Reading the body text by script
        // shows that a live page is there again.
        QCOMPARE(runScript(firstEngine, QStringLiteral("document.body.textContent")).toString(),
                 QStringLiteral("A"));
    }

    void closingDestroysTheWindowAndItsView() {
        frmBrowser* window = openLoaded(address("/a"), QStringLiteral("Page A"));
        // Guarded pointers turn null when their object is destroyed, which makes the destruction
        // visible without touching freed memory.
        QPointer<frmBrowser> guard = window;
        QPointer<BrowserEngine> engine = BrowserWindowProbe(window).engine();
        QPointer<QWebEngineView> view = viewOf(engine);
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // Without this check, a view or subwindow that was never found would be null from the
        // start and pass as destroyed.
        QVERIFY(view && sub);
        sub->close();
        QTRY_VERIFY(!guard);
        // Engine and view are checked without waiting: they must be gone by the time the window
        // is. The subwindow may take longer and gets a wait of its own.
        QVERIFY(!engine);
        QVERIFY(!view);
        QTRY_VERIFY(!sub);
    }

    void frameCommandsOpenBrowserWindowsAtHome() {
        // Four ways to a browser window, one each: loading the frame, the two menu commands and
        // the direct call, so 1 + 1 + 1 + 1 = 4.
        frame()->MDIForm_Load();
        QCOMPARE(framedWindows().size(), 1);
        QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_F, Qt::Key_N));
        QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_W, Qt::Key_N));
        frame()->OpenBrowserWindow();
        QCOMPARE(framedWindows().size(), 4);
        for (frmBrowser* window : framedWindows()) {
            BrowserWindowProbe probe(window);
            // The cast gives null for any other kind of engine, so this shows that the frame's own
            // commands also create the real one.
            QVERIFY(qobject_cast<WebEngine*>(probe.engine()));
            QCOMPARE(window->StartingAddress, AppInfo::homePageAddress());
            QTRY_COMPARE_WITH_TIMEOUT(probe.caption(), QStringLiteral("Skyloft"), 20000);
            QCOMPARE(probe.engine()->locationURL(), AppInfo::homePageAddress());
        }
        QCOMPARE(frame()->browserCount(), 4);
        // The frame's list is read from 1 here: its entry 1 is the first window, which
        // framedWindows() has at 0.
        QCOMPARE(frame()->browserWindows()[1].data(), framedWindows().at(0));
    }
};

SKYLOFT_TEST_MAIN(tst_browserpages)
#include "tst_browserpages.moc"
