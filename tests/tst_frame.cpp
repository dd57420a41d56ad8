// The frame as a window of windows: the browser windows' slots and their
// table's bound, the status bar, the Window menu's list and arrangements,
// the splash, and the start-up that takes the splash down and shows the
// frame, with the work it leaves until the first page has loaded. Where the
// frame opens and what its exit stores is
// tst_frame_placement.

#include "Quiet.h"
#include "ScriptedEngine.h"
#include "TestMain.h"

#include "browser/frmBrowser.h"
#include "common/AppInfo.h"
#include "common/Twips.h"
#include "shell/AfterFirstPage.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include <memory>

namespace {

// Gives the MDI sub-window that holds a browser window. The area wraps each widget it is given in
// a QMdiSubWindow, which becomes the widget's parent; for a window with another parent the cast
// gives null.
QMdiSubWindow* subWindowOf(const frmBrowser* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

// Matches any part of an action's text and takes the first hit. The text is compared as the menu
// stores it, so an ampersand shown to the user has to be passed doubled. Null when nothing
// matches.
QAction* findAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text().contains(text))
            return a;
    return nullptr;
}

} // namespace

// Tests that build a frame declare their TestProfile before it: locals go in reverse order, so the
// profile outlives the frame and is still there while the frame is torn down.
class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void closedWindowsKeepTheirSlots();
    void tableBoundHolds();
    void statusBarToggles();
    void statusBarPanels();
    void windowMenuListsAndActivatesChildren();
    void arrangements();
    void arrangeIconsLinesUpMinimizedChildren();
    void splashShowsVersion();
    void startUpClosesSplashAndShowsFrame();
    void splashPaintedOnceBeforeTheEngine();
    void workAfterFirstPageWaitsForItsLoad_data();
    void workAfterFirstPageWaitsForItsLoad();
};

void FrameTest::closedWindowsKeepTheirSlots() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    QList<QPointer<frmBrowser>> opened;
    // The frame comes with one window of its own in slot 1, so five more make six.
    for (int i = 0; i < 5; ++i)
        frame->mnuFileNew->trigger();
    QCOMPARE(frame->browserCount(), 6);
    for (int slot = 2; slot <= 6; ++slot) {
        QVERIFY(frame->browserWindows()[slot]);
        subWindowOf(frame->browserWindows()[slot])->close();
    }
    // A closed sub-window leaves the area's list only once events are handled, hence the retrying
    // comparison. Slot 1 is the one left.
    QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 1);
    frame->mnuWindowNewWindow->trigger();
    // Closing gives no slot back: the new window takes 7, although 2 to 6 are closed.
    QCOMPARE(frame->browserCount(), 7);
    QVERIFY(frame->browserWindows()[7]);
    QCOMPARE(frame->browserWindows()[7]->StartingAddress, AppInfo::homePageAddress());
}

// Slot 999 is the last one; later windows still open, outside the table.
void FrameTest::tableBoundHolds() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    // Slot 1 is taken already, so these 998 windows fill the table up to 999. Each is closed as
    // soon as it is open, which leaves its slot used.
    for (int i = 2; i <= 999; ++i) {
        frame->OpenBrowserWindow();
        subWindowOf(frame->browserWindows()[i])->close();
    }
    QCOMPARE(frame->browserCount(), 999);
    QVERIFY(frame->browserWindows()[999]);
    // Closed windows may still be in the list here, since no event loop has run since, so only the
    // growth by two is compared and not a fixed number.
    const int before = int(frame->mdiArea()->subWindowList().size());
    frame->mnuFileNew->trigger();
    frame->mnuFileNew->trigger();
    QCOMPARE(frame->mdiArea()->subWindowList().size(), before + 2);
    QVERIFY(frame->browserCount() <= frmMain::kTableSize);
    QCOMPARE(frame->browserWindows().size(), size_t(frmMain::kTableSize));
    // Still usable afterwards.
    frame->mnuViewStatusBar->trigger();
    QVERIFY(frame->statusBar()->isHidden());
}

void FrameTest::statusBarToggles() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    QVERIFY(frame->statusBar()->isVisible());
    frame->mnuViewStatusBar->trigger();
    QVERIFY(!frame->statusBar()->isVisible());
    QVERIFY(!frame->mnuViewStatusBar->isChecked());
    frame->mnuViewStatusBar->trigger();
    QVERIFY(frame->statusBar()->isVisible());
    QVERIFY(frame->mnuViewStatusBar->isChecked());
}

void FrameTest::statusBarPanels() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    const QList<QLabel*> panels = frame->statusBar()->findChildren<QLabel*>();
    QCOMPARE(panels.size(), 3);
    // The texts are gathered first, so the panels may stand in any order. Only two of the three
    // are compared.
    QStringList texts;
    for (QLabel* p : panels) {
        texts << p->text();
        // 1440 twips are one inch, which is 96 pixels at 96 dpi.
        QVERIFY(p->minimumWidth() >= Twips::toPixels(1440));
    }
    QVERIFY(texts.contains(QStringLiteral("Status")));
    const QLocale locale = QLocale::system();
    QVERIFY(texts.contains(locale.toString(QDate::currentDate(), QLocale::ShortFormat)));
}

void FrameTest::windowMenuListsAndActivatesChildren() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    frame->OpenBrowserWindow();
    // A single ampersand in a menu text would mark an access key, so this title has to appear in
    // the menu with its ampersand doubled.
    frame->browserWindows()[1]->setWindowTitle(QStringLiteral("First & page"));
    frame->browserWindows()[2]->setWindowTitle(QStringLiteral("Second page"));
    QMenu* windowMenu = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->text() == QStringLiteral("&Window"))
            windowMenu = a->menu();
    QVERIFY(windowMenu);
    QCOMPARE(frame->mdiArea()->activeSubWindow(), subWindowOf(frame->browserWindows()[2]));
    // Stands in for the user opening the menu: the list of windows is made up on this signal. As
    // each signal rebuilds it, actions found earlier must be looked up again afterwards.
    emit windowMenu->aboutToShow();
    QAction* first = findAction(windowMenu, QStringLiteral("First && page"));
    QAction* second = findAction(windowMenu, QStringLiteral("Second page"));
    QVERIFY(first && second);
    QVERIFY(!first->isChecked());
    QVERIFY(second->isChecked());
    first->trigger();
    QCOMPARE(frame->mdiArea()->activeSubWindow(), subWindowOf(frame->browserWindows()[1]));
    emit windowMenu->aboutToShow();
    QVERIFY(findAction(windowMenu, QStringLiteral("First && page"))->isChecked());
    // The list is rebuilt, not appended to, and leaves hidden children out.
    subWindowOf(frame->browserWindows()[2])->hide();
    emit windowMenu->aboutToShow();
    // Both titles contain "page", so the count would be 2 with the hidden window listed, and
    // higher still if old entries stayed.
    int entries = 0;
    for (QAction* a : windowMenu->actions())
        entries += a->text().contains(QStringLiteral("page"));
    QCOMPARE(entries, 1);
}

void FrameTest::arrangements() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    frame->resize(900, 700);
    frame->OpenBrowserWindow();
    frame->OpenBrowserWindow();
    const QRect space = frame->mdiArea()->viewport()->rect();
    QList<QMdiSubWindow*> subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(subs.size(), 3);

    frame->mnuWindowTileHorizontal->trigger();
    // Running edge: each window has to begin just where the one before ended. QRect::bottom() is
    // the last row inside, so a window at 0 with a height of 200 ends at 199 and the next starts
    // at 200.
    int top = 0;
    for (QMdiSubWindow* s : subs) {
        QVERIFY(!s->isMaximized());
        QCOMPARE(s->geometry().left(), 0);
        QCOMPARE(s->geometry().width(), space.width());
        QCOMPARE(s->geometry().top(), top);
        top = s->geometry().bottom() + 1;
    }
    // The last window must reach the very edge. A height of 650 split in three gives 216 each with
    // 2 pixels over, and those may not be left as a gap.
    QCOMPARE(top, space.height());

    frame->mnuWindowTileVertical->trigger();
    int left = 0;
    for (QMdiSubWindow* s : subs) {
        QCOMPARE(s->geometry().top(), 0);
        QCOMPARE(s->geometry().height(), space.height());
        QCOMPARE(s->geometry().left(), left);
        left = s->geometry().right() + 1;
    }
    QCOMPARE(left, space.width());

    frame->mnuWindowCascade->trigger();
    // Starts outside the area so that a first window at 0,0 passes. Stacking order runs from the
    // bottom window up, so each higher one must lie further right and down.
    QPoint previous(-1, -1);
    for (QMdiSubWindow* s : frame->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
        QVERIFY(s->pos().x() > previous.x() && s->pos().y() > previous.y());
        previous = s->pos();
    }
}

void FrameTest::arrangeIconsLinesUpMinimizedChildren() {
    TestProfile profile;
    auto frame = showScriptedFrame();
    frame->resize(900, 700);
    frame->OpenBrowserWindow();
    frame->OpenBrowserWindow();
    QList<QMdiSubWindow*> subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* s : subs)
        s->showNormal();
    // The window between these two stays normal. The icons must still end up side by side, with no
    // place kept for it.
    subs[0]->showMinimized();
    subs[2]->showMinimized();
    QTRY_VERIFY(subs[0]->isMinimized() && subs[2]->isMinimized());
    // Puts one icon out of line, so that the arranging has something to move.
    subs[0]->move(300, 40);
    frame->mnuWindowArrangeIcons->trigger();
    const QRect space = frame->mdiArea()->viewport()->rect();
    QCOMPARE(subs[0]->geometry().bottom(), space.bottom());
    QCOMPARE(subs[2]->geometry().bottom(), space.bottom());
    QCOMPARE(subs[0]->geometry().left(), 0);
    QCOMPARE(subs[2]->geometry().left(), subs[0]->geometry().right() + 1);
}

void FrameTest::splashShowsVersion() {
    frmSplash splash;
    QCOMPARE(splash.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(splash.size(), Twips::toPixels(6210, 6480));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    // A right-aligned label that fits its text keeps its right edge.
    QCOMPARE(splash.lblVersion->geometry().right() + 1, Twips::toPixels(840 + 885));
}

void FrameTest::startUpClosesSplashAndShowsFrame() {
    TestProfile profile;
    Module1 module;
    module.Main();
    QVERIFY(module.frame()->isVisible());
    QCOMPARE(module.frame()->mdiArea()->subWindowList().size(), 1);
    // The splash may go after Main() has returned, so this is polled. A splash that is hidden but
    // not yet deleted counts as closed.
    QTRY_VERIFY([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSplash*>(w) && w->isVisible())
                return false;
        return true;
    }());
    module.frame()->close();
}

namespace {
// Counts the paints of splash windows.
class SplashPaints : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<frmSplash*>(watched))
            ++count;
        return false;
    }
};
} // namespace

// The splash is on the screen before the long steps of the start, which do
// not return to the event loop, and it is painted once.
void FrameTest::splashPaintedOnceBeforeTheEngine() {
    // What an earlier start in this process left queued (its frame's close
    // closes every window) must not close this start's splash.
    QCoreApplication::processEvents();
    TestProfile profile;
    SplashPaints paints;
    qApp->installEventFilter(&paints);
    QMap<QByteArray, int> paintsAt;
    Module1 module;
    // Notes the paint count at each step Main() reports. The default of -1 below tells a step that
    // was never reported from one reached with no paint.
    module.Main([&](const char* step) { paintsAt.insert(step, paints.count); });
    qApp->removeEventFilter(&paints);
    QCOMPARE(paintsAt.value("splash shown and painted", -1), 1);
    QCOMPARE(paintsAt.value("engine started", -1), 1);
    module.frame()->close();
}

// The ways the wait for the first page can finish. Never leaves the gate to its own time limit.
enum class LoadEnd { NotLoading, Complete, EngineGone, Never };
Q_DECLARE_METATYPE(LoadEnd)

void FrameTest::workAfterFirstPageWaitsForItsLoad_data() {
    QTest::addColumn<LoadEnd>("end");
    QTest::newRow("first engine not asked to load") << LoadEnd::NotLoading;
    QTest::newRow("first load ends") << LoadEnd::Complete;
    QTest::newRow("first engine closed while loading") << LoadEnd::EngineGone;
    QTest::newRow("first load never ends") << LoadEnd::Never;
}

// The first engine is the one waited for: a second, idle one opens nothing.
// Work whose owner is gone by then is dropped; work given once the gate is
// open still runs.
void FrameTest::workAfterFirstPageWaitsForItsLoad() {
    QFETCH(LoadEnd, end);
    AfterFirstPage gate;
    auto first = std::make_unique<ScriptedEngine>();
    // Set before the gate gets to see the engine, so that it finds it busy, or idle in the
    // NotLoading row.
    first->busyAnswer = end != LoadEnd::NotLoading;
    ScriptedEngine second;
    gate.watch(first.get());
    gate.watch(&second);
    QStringList ran;
    QObject owner;
    gate.run(&owner, [&ran] { ran << QStringLiteral("kept"); });
    auto gone = std::make_unique<QObject>();
    gate.run(gone.get(), [&ran] { ran << QStringLiteral("owner gone"); });
    // The owner goes while its work is still waiting, before anything has opened the gate.
    gone.reset();

    if (end != LoadEnd::NotLoading) {
        // This wait has to be shorter than the time after which the gate opens by itself, or the
        // checks below would fail even with a load still going on.
        quietFor(Quiet::kQueuedChainMs, "the work waits while the first page loads");
        QVERIFY(ran.isEmpty());
        QVERIFY(!gate.isOpen());
    }
    switch (end) {
    case LoadEnd::Complete:
        emit first->downloadComplete();
        break;
    case LoadEnd::EngineGone:
        first.reset();
        break;
    // Nothing is signalled in these two rows; the gate has to open unprompted, at the latest by
    // its limit.
    case LoadEnd::NotLoading:
    case LoadEnd::Never:
        break;
    }
    // Three times the limit leaves room for a slow machine in the Never row.
    QTRY_VERIFY_WITH_TIMEOUT(gate.isOpen(), AfterFirstPage::kLatestMs * 3);
    // Comparing the whole list also shows that the work of the deleted owner did not run before
    // it.
    QTRY_COMPARE(ran, QStringList{QStringLiteral("kept")});
    gate.run(&owner, [&ran] { ran << QStringLiteral("later"); });
    QTRY_COMPARE(ran, (QStringList{QStringLiteral("kept"), QStringLiteral("later")}));
}

SKYLOFT_TEST_MAIN(FrameTest)
#include "tst_frame.moc"
