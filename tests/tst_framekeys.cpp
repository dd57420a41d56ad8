/*
 * Presses keys on the frame's top-level window and checks which child window becomes active,
 * closes or opens. Before each test init() opens a frame with three browser windows and waits
 * until the last one is active; the expected indices count from there. Scripted engines record
 * their calls, so a navigation is checked by its recorded text and not by a loaded page. The site
 * list is created only by the tests that ask for it, and it then takes its own place among the
 * child windows.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "FrontDoor.h"
#include "ScriptedEngine.h"
#include "SiteListTools.h"
#include "TestRoot.h"
#include "WaitUntil.h"
#include "browser/frmBrowser.h"
#include "shell/frmMain.h"
#include "sitelist/toolbar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace SiteListTools;

// The frame's keys and the site list's keys, all pressed on the frame's
// top-level window; the browser windows have scripted engines, for these
// are the frame's and the list's own work.
class tst_framekeys : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    frmMain* m_frame = nullptr;
    QList<QPointer<frmBrowser>> m_windows;

    // Gives null if the widget's parent is not a child window of the MDI area; the widget itself
    // must not be null.
    static QMdiSubWindow* subOf(QWidget* widget) {
        return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
    }
    QMdiSubWindow* active() const { return m_frame->mdiArea()->activeSubWindow(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        FrontDoor::key(m_frame, key, modifiers);
    }
    // The site list by the keyboard alone: Ctrl+F6 until it is the active
    // child window, then Home to its first entry.
    bool reachSiteList(toolbar* list) {
        // Six steps are more than the four child windows present, three browser windows and the
        // list, so a full round fits in. The bound ends the loop if the list cannot be reached.
        for (int i = 0; i < 6 && active() != subOf(list); ++i)
            key(Qt::Key_F6, Qt::ControlModifier);
        // Home is sent only once the tree itself has the focus; the list's window becoming active
        // is not enough, as the key could go to another widget.
        if (active() != subOf(list) || !waitUntil([&] { return list->webloc->hasFocus(); }, 5000))
            return false;
        key(Qt::Key_Home);
        return list->webloc->currentItem() == list->webloc->topLevelItem(0);
    }
    // Picks the recorded calls that contain "navigate ". A window without a scripted engine gives
    // an empty list, so the comparison fails and nothing dereferences null.
    static QStringList navigations(frmBrowser* window) {
        const auto* engine = window->findChild<ScriptedEngine*>();
        return engine ? engine->calls.filter(QStringLiteral("navigate ")) : QStringList();
    }

private slots:
    void initTestCase() {
        // The factory gives the engine no parent, although navigations() later finds it as a child
        // of its browser window.
        testRoot().setEngineFactory([](QWidget*) { return new ScriptedEngine; });
    }

    void init() {
        startTest();
        m_frame = openFrame();
        QVERIFY(m_frame);
        m_windows.clear();
        for (const char* page : {"http://one.test/", "http://two.test/", "http://three.test/"})
            m_windows << testRoot().openPage(QLatin1String(page));
        // Tests read m_windows by index and assume that the last window, index 2, is active when
        // they start.
        QTRY_COMPARE(active(), subOf(m_windows.last()));
        QVERIFY(FrontDoor::activate(m_frame));
    }

    void cleanup() { endTest(); }

    void childWindowKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("activeAfter");
        QTest::addColumn<int>("closed");
        // Starting from index 2 with no site list open, the next window wraps round to index 0 and
        // the previous one is index 1. In both columns -1 means that there is nothing to check.
        QTest::newRow("Ctrl+F6 next") << int(Qt::Key_F6) << int(Qt::ControlModifier) << 0 << -1;
        QTest::newRow("Ctrl+Shift+F6 previous")
            << int(Qt::Key_F6) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1 << -1;
        QTest::newRow("Ctrl+F4 closes") << int(Qt::Key_F4) << int(Qt::ControlModifier) << -1 << 2;
    }

    void childWindowKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, activeAfter);
        QFETCH(int, closed);
        // The local variable key hides the member function, hence the explicit this.
        this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (activeAfter >= 0)
            QTRY_COMPARE(active(), subOf(m_windows.at(activeAfter)));
        if (closed >= 0) {
            // Closed windows are deleted later, through posted events. Each poll delivers those
            // deletions first and then looks whether the QPointer has become null.
            QTRY_VERIFY((QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete),
                         m_windows.at(closed).isNull()));
            QCOMPARE(m_frame->mdiArea()->subWindowList().size(), 2);
            QVERIFY(m_frame->isVisible());
        } else {
            QCOMPARE(m_frame->mdiArea()->subWindowList().size(), 3);
        }
    }

    // Ctrl+Q is File > Exit: the exit sequence runs once and saves the list.
    void ctrlQRunsTheExit() {
        testRoot().siteListWindow()->addSite(QStringLiteral("http://kept.test/"));
        QSignalSpy unloaded(m_frame, &frmMain::unloaded);
        key(Qt::Key_Q, Qt::ControlModifier);
        // Checked without waiting: the exit sequence has to be over by the time the key press
        // returns. The spy also counts a second run.
        QCOMPARE(unloaded.count(), 1);
        QTRY_VERIFY(!m_frame->isVisible());
        QVERIFY(storedList().contains(QStringLiteral("http://kept.test/")));
    }

    void reachingSiteListKeepsBrowserWindowMaximized_data() {
        QTest::addColumn<bool>("ctrlTab");
        QTest::newRow("Ctrl+F6") << false;
        QTest::newRow("Ctrl+Tab") << true;
    }

    // The maximized browser window stays maximized behind the list, never
    // restored on the way, however the list is reached.
    void reachingSiteListKeepsBrowserWindowMaximized() {
        QFETCH(bool, ctrlTab);
        toolbar* list = testRoot().siteListWindow();
        QTRY_VERIFY(subOf(list)->isVisible());
        QMdiSubWindow* browser = subOf(m_windows.last());
        QCOMPARE(active(), browser);
        QVERIFY(browser->isMaximized());
        QList<Qt::WindowStates> states;
        // Owns the connection below. It is declared after states and so destroyed before it, which
        // disconnects the lambda before the list it writes to is gone.
        const QObject watching;
        connect(browser, &QMdiSubWindow::windowStateChanged, &watching,
                [&](Qt::WindowStates, Qt::WindowStates now) { states << now; });
        // The list is the next child window after the last browser window.
        if (ctrlTab) {
            QWindow* top = FrontDoor::topLevel(m_frame);
            QTest::keyClick(top, Qt::Key_Tab, Qt::ControlModifier);
            // Control is released as a step of its own, so that the Ctrl+Tab gesture is complete
            // before the test waits for the list to be active.
            QTest::keyRelease(top, Qt::Key_Control);
        } else {
            key(Qt::Key_F6, Qt::ControlModifier);
        }
        QTRY_COMPARE(active(), subOf(list));
        // A window restored and maximized again would look right at the end, so each state
        // recorded on the way is checked. With no change at all the loop has nothing to do, and
        // the next check decides.
        for (Qt::WindowStates state : std::as_const(states))
            QVERIFY(state & Qt::WindowMaximized);
        QVERIFY(browser->isMaximized());
        // QMdiArea by default maximizes the window activated after a maximized one, so the list
        // needs its own check.
        QVERIFY(!subOf(list)->isMaximized());
        // Back to the browser window, the ordinary way: still maximized.
        key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(active(), browser);
        QVERIFY(browser->isMaximized());
    }

    void siteListKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("menu");
        const QStringList all{"http://a.test/", "http://b.test/", "http://c.test/"};
        // The column opened is the address expected in a new window, empty if none may open; left
        // is what the list holds afterwards. "Down Return" opens the second entry, and "End
        // Delete" leaves the first two.
        QTest::newRow("Return") << QList<int>{Qt::Key_Return} << all.at(0) << all << false;
        QTest::newRow("Down Return")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << all.at(1) << all << false;
        QTest::newRow("Delete") << QList<int>{Qt::Key_Delete} << QString() << all.mid(1) << false;
        QTest::newRow("End Delete")
            << QList<int>{Qt::Key_End, Qt::Key_Delete} << QString() << all.mid(0, 2) << false;
        QTest::newRow("Menu") << QList<int>{Qt::Key_Menu} << QString() << all << true;
        // Key and modifier are packed into one int, so that one column can hold plain and modified
        // keys; the test splits them again with KeyboardModifierMask.
        QTest::newRow("Shift+F10") << QList<int>{(Qt::ShiftModifier | Qt::Key_F10).toCombined()}
                                   << QString() << all << true;
    }

    void siteListKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, opened);
        QFETCH(QStringList, left);
        QFETCH(bool, menu);
        // The shared list goes first and the new entries are stored next, so that the window asked
        // for afterwards starts from these three addresses.
        destroySharedList();
        storeList(QStringList{"http://a.test/", "http://b.test/", "http://c.test/"});
        toolbar* list = testRoot().siteListWindow();
        QTRY_VERIFY(subOf(list)->isVisible());
        QVERIFY(reachSiteList(list));
        // Taken just before the keys, so the windows from init() are not mistaken for a newly
        // opened one.
        const QList<frmBrowser*> before = browserWindows();

        for (int combined : keys)
            key(Qt::Key(combined & ~Qt::KeyboardModifierMask),
                Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));

        if (opened.isEmpty()) {
            QCOMPARE(browserWindows().size(), before.size());
        } else {
            QTRY_COMPARE(browserWindows().size(), before.size() + 1);
            for (frmBrowser* window : browserWindows())
                if (!before.contains(window))
                    QCOMPARE(navigations(window), QStringList{"navigate " + opened});
        }
        QCOMPARE(entries(list), left);
        QCOMPARE(list->mnupup->isVisible(), menu);
        if (menu) {
            // At the current entry, not at the window's corner.
            const QRect entry = list->webloc->visualItemRect(list->webloc->currentItem());
            // visualItemRect() gives viewport coordinates, while a menu's position is in global
            // ones.
            const QPoint at = list->webloc->viewport()->mapToGlobal(entry.bottomLeft());
            QCOMPARE(list->mnupup->pos(), at);
            // An open popup menu grabs mouse and keyboard, so it is closed before the next row
            // presses its keys.
            list->mnupup->close();
        }
    }
};

SKYLOFT_TEST_MAIN(tst_framekeys)
#include "tst_framekeys.moc"
