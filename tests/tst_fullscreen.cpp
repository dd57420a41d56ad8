/*
 * Drives the full screen of real web pages and of the frame through clicks and keys. A small local
 * server provides a page with an enter button, an exit button and a link away. enterByClick()
 * takes a window into full screen, and the tests then leave by Esc, by the page, by navigation or
 * by closing. The engine's WebEngineFullScreen and the page's own document.fullscreenElement
 * change at different moments, so both are checked, mostly with waits because the page answers
 * asynchronously.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "WebEnginePageTools.h"
#include "engine/WebEngine.h"
#include "engine/WebEngineFullScreen.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWebEngineView>

using namespace WebEnginePageTools;

// A page's own full screen with the real engine, entered by the user's
// click: the page covers the screen and comes back to its window as it
// was, whichever way it leaves; and the frame's own full screen.
class tst_fullscreen : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // Works only with the real engine: the cast gives null for another kind, and the result is
    // used without a check.
    static WebEngineFullScreen* fullScreenOf(frmBrowser* window) {
        return qobject_cast<WebEngine*>(BrowserWindowProbe(window).engine())->fullScreen();
    }
    static QMdiSubWindow* subWindowOf(frmBrowser* window) {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }
    // Asks the page itself, by script. active() tells the application's side, and the two need not
    // change at the same moment.
    static bool pageIsFullScreen(frmBrowser* window) {
        return runScript(BrowserWindowProbe(window).engine(),
                         QStringLiteral("document.fullscreenElement !== null"))
            .toBool();
    }
    // Takes the first visible label among the window's descendants, or null if there is none; the
    // caller compares the text.
    static QLabel* notice(QWidget* fullScreenWindow) {
        for (QLabel* label : fullScreenWindow->findChildren<QLabel*>())
            if (label->isVisible())
                return label;
        return nullptr;
    }
    // Clicks the page's full-screen button and waits until the page covers
    // the screen.
    static void enterByClick(frmBrowser* window) {
        BrowserEngine* engine = BrowserWindowProbe(window).engine();
        // A real click is needed because browsers grant requestFullscreen() only in answer to a
        // user's action; a call from a script alone would be refused.
        QVERIFY(click(engine, QStringLiteral("#enter")));
        QTRY_VERIFY_WITH_TIMEOUT(fullScreenOf(window)->active(), 20000);
        // Read only after active() has turned true, so that the covering window belongs to this
        // full screen.
        QWidget* covering = fullScreenOf(window)->window();
        QTRY_VERIFY(covering->isVisible());
        QVERIFY(covering->isFullScreen());
        // Compared with the whole screen and not its available area: the page has to cover panels
        // too.
        QTRY_COMPARE(covering->geometry(), covering->screen()->geometry());
        QTRY_VERIFY_WITH_TIMEOUT(pageIsFullScreen(window), 20000);
    }

private slots:
    void initTestCase() {
        // The ids enter, exit and away are the selectors the tests click. The same routes also
        // have to answer addresses with a query, since the tests open /video?2 and /a?typed.
        server().route(
            QStringLiteral("/video"),
            QByteArray("<html><head><title>Video</title></head><body style='margin-left:260px'>"
                       "<button id=enter style='font-size:40px'"
                       " onclick='document.documentElement.requestFullscreen()'>enter</button>"
                       "<button id=exit style='font-size:40px'"
                       " onclick='document.exitFullscreen()'>exit</button>"
                       "<a id=away href='/a' style='font-size:40px'>away</a></body></html>"));
        server().route(QStringLiteral("/a"),
                       QByteArray("<html><head><title>Page A</title></head><body>A</body></html>"));
    }

    void init() {
        startTest();
        QVERIFY(openFrame());
    }

    void cleanup() { endTest(); }

    void pageComesBackAsItWas_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QString>("leaving");
        // Ctrl+L or Alt+A to the address box afterwards.
        QTest::addColumn<bool>("ctrlL");
        // Names for the two values of the ctrlL column, so that the rows say which shortcut they
        // use. Both shortcuts are tried with maximised and with normal windows.
        const bool altA = false;
        const bool ctrlL = true;
        QTest::newRow("Esc, maximised") << true << "esc" << altA;
        QTest::newRow("Esc, normal") << false << "esc" << ctrlL;
        QTest::newRow("the page leaves, maximised") << true << "page" << ctrlL;
        QTest::newRow("the page leaves, normal") << false << "page" << altA;
        QTest::newRow("the page navigates away") << false << "away" << ctrlL;
    }
    void pageComesBackAsItWas() {
        QFETCH(bool, maximized);
        QFETCH(QString, leaving);
        QFETCH(bool, ctrlL);
        frmBrowser* window = openLoaded(address("/video"), QStringLiteral("Video"));
        QMdiSubWindow* sub = subWindowOf(window);
        if (!maximized) {
            // The window opens maximised, so it is restored first; the geometry set next is then
            // that of a normal window, one the test can recognise afterwards.
            sub->showNormal();
            sub->setGeometry(30, 20, 600, 450);
        }
        QTRY_COMPARE(sub->isMaximized(), maximized);
        // Noted once the window state has settled. Taken earlier, it could hold bounds from
        // halfway through the change and the later comparison would mean nothing.
        const QRect before = sub->geometry();
        BrowserEngine* engine = BrowserWindowProbe(window).engine();

        enterByClick(window);
        QWidget* covering = fullScreenOf(window)->window();
        QLabel* told = notice(covering);
        QVERIFY(told);
        QCOMPARE(told->text(), QStringLiteral("Press Esc to leave full screen"));

        // Esc is pressed on the covering window, which has the keyboard. The other two ways are
        // clicks inside the page, so there the page starts the change and the application has to
        // follow.
        if (leaving == QLatin1String("esc"))
            FrontDoor::key(covering, Qt::Key_Escape);
        else if (leaving == QLatin1String("page"))
            QVERIFY(click(engine, QStringLiteral("#exit")));
        else
            QVERIFY(click(engine, QStringLiteral("#away")));
        QTRY_VERIFY_WITH_TIMEOUT(!fullScreenOf(window)->active(), 20000);
        // After navigating away the old document is gone, so the test waits for the new page's
        // title and does not ask for the old page's full-screen state.
        if (leaving == QLatin1String("away"))
            QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        else
            QTRY_VERIFY_WITH_TIMEOUT(!pageIsFullScreen(window), 20000);

        QCOMPARE(sub->isMaximized(), maximized);
        QCOMPARE(sub->geometry(), before);
        QCOMPARE(viewOf(engine), qobject_cast<WebEngine*>(engine)->view());
        // A new page has the window's own rules for the focus.
        if (leaving != QLatin1String("away"))
            QTRY_VERIFY(viewOf(engine)->isAncestorOf(QApplication::focusWidget()));

        // The keyboard works at once: the address box's keys, typing, Enter.
        if (ctrlL)
            FrontDoor::key(window, Qt::Key_L, Qt::ControlModifier);
        else
            FrontDoor::key(window, Qt::Key_A, Qt::AltModifier);
        QComboBox* box = BrowserWindowProbe(window).addressBox();
        QTRY_VERIFY(box->hasFocus());
        // The query makes this address differ from /a, which the "away" row has already loaded.
        // Without it the last comparison could pass there before Enter had any effect. The typed
        // text must also replace what the box held, or the final address would not match.
        FrontDoor::type(window, address("/a") + QStringLiteral("?typed"));
        FrontDoor::key(window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(engine->locationURL(), address("/a") + QStringLiteral("?typed"),
                                  20000);
    }

    // Another page's full screen takes the place of the first one's.
    void onePageAtATime() {
        frmBrowser* first = openLoaded(address("/video"), QStringLiteral("Video"));
        // The query gives the second window an address of its own while the server still sends the
        // same page.
        frmBrowser* second = openLoaded(address("/video?2"), QStringLiteral("Video"));
        enterByClick(first);
        // The full-screen page has the keyboard, so the frame's Window menu
        // cannot bring the other window up; its page asks all the same.
        frame()->mdiArea()->setActiveSubWindow(subWindowOf(second));
        enterByClick(second);
        // Checked at once, for the application must have ended the first full screen by the time
        // the second covers the screen. The first page learns of it later, so its own state is
        // waited for.
        QVERIFY(!fullScreenOf(first)->active());
        QTRY_VERIFY_WITH_TIMEOUT(!pageIsFullScreen(first), 20000);
        FrontDoor::key(fullScreenOf(second)->window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!fullScreenOf(second)->active(), 20000);
    }

    void closingLeavesFullScreen_data() {
        QTest::addColumn<bool>("wholeFrame");
        QTest::newRow("the window") << false;
        QTest::newRow("the frame") << true;
    }
    void closingLeavesFullScreen() {
        QFETCH(bool, wholeFrame);
        frmBrowser* window = openLoaded(address("/video"), QStringLiteral("Video"));
        enterByClick(window);
        // QPointers, because closing may delete both objects. The covering window may be either
        // deleted or just hidden, and the wait below accepts both.
        QPointer<QWidget> covering = fullScreenOf(window)->window();
        QPointer<frmBrowser> guard(window);
        if (wholeFrame)
            frame()->close();
        else
            subWindowOf(window)->close();
        QTRY_VERIFY(!covering || !covering->isVisible());
        // Closing the window alone must have deleted it by now; when the whole frame closes, that
        // is not asked.
        QVERIFY(wholeFrame || !guard);
    }

    // F11 puts the frame itself on the whole screen and back.
    void frameFullScreen_data() {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void frameFullScreen() {
        QFETCH(bool, maximized);
        frmMain* main = frame();
        if (maximized)
            main->showMaximized();
        QTRY_COMPARE(main->isMaximized(), maximized);
        // Taken after the maximised state has settled, as the size F11 has to bring back. It is
        // compared only in the normal row; the maximised row relies on isMaximized().
        const QSize before = main->size();
        FrontDoor::key(main, Qt::Key_F11);
        QTRY_VERIFY(main->isFullScreen());
        QTRY_COMPARE(main->geometry(), main->screen()->geometry());
        // The menu entry's check mark must follow the frame's state in both directions, although
        // it was a key and not the menu that changed it.
        QVERIFY(main->mnuViewFullScreen->isChecked());
        FrontDoor::key(main, Qt::Key_F11);
        QTRY_VERIFY(!main->isFullScreen());
        QCOMPARE(main->isMaximized(), maximized);
        // Where it goes back to is the window system's to say (the user
        // roads see it on X); its size is the one it had.
        if (!maximized)
            QTRY_COMPARE(main->size(), before);
        QVERIFY(!main->mnuViewFullScreen->isChecked());
    }
};

SKYLOFT_TEST_MAIN(tst_fullscreen)
#include "tst_fullscreen.moc"
