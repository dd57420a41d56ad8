#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "Quiet.h"
#include "ScriptedEngine.h"
#include "SiteListTools.h"
#include "TestRoot.h"
#include "browser/frmBrowser.h"
#include "common/Twips.h"
#include "shell/frmMain.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QTreeWidget>

using namespace SiteListTools;

namespace {

// Writes down every state a sub-window passes through and every size its
// page's view is given, from the moment it is made on.
class LayoutLog : public QObject {
public:
    LayoutLog(QMdiSubWindow* sub, QWidget* view) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates now) { states << now; });
        view->installEventFilter(this);
    }
    QList<Qt::WindowStates> states;
    QList<QSize> viewSizes;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            viewSizes << static_cast<QResizeEvent*>(event)->size();
        return false;
    }
};

} // namespace

// The site list as a child window of the frame: its place, View > Toolbar,
// and the part it plays in the frame's exit.
class tst_sitelist_frame : public QObject, public BrowserFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowInsideFrame();
    void joiningLeavesMaximizedBrowserAlone();
    void firstNavigationKeepsPageSize_data();
    void firstNavigationKeepsPageSize();
    void neverMaximized();
    void clickInListLeavesBrowserWindowsUsable();
    void openSiteOpensBrowserWindowInFrame();
    void viewToolbarBeforeAnyUse();
    void viewToolbarHidesAndShowsSameWindow();
    void checkMarkMovesOnlyByCommand();
    void exitWithoutUsingList_data();
    void exitWithoutUsingList();
    void exitSavesHiddenList();
    void closeBoxThenExitKeepsEntries();

private:
    static QMdiSubWindow* subWindowOf(const toolbar* list) {
        return qobject_cast<QMdiSubWindow*>(list->parentWidget());
    }

    frmMain* m_frame = nullptr;
};

// Every case gets a fresh store and a shown frame; MDIForm_Load is left out
// so that no browser window opens by itself.
void tst_sitelist_frame::init() {
    startTest();
    m_frame = openFrame();
    QVERIFY(m_frame);
}

void tst_sitelist_frame::cleanup() {
    endTest();
}

void tst_sitelist_frame::windowInsideFrame() {
    toolbar* list = testRoot().siteListWindow();
    QMdiSubWindow* sub = subWindowOf(list);
    QVERIFY(sub);
    QVERIFY(m_frame->mdiArea()->subWindowList().contains(sub));
    QTRY_VERIFY(sub->isVisible());
    QCOMPARE(sub->windowTitle(), QStringLiteral("Web Tool"));
    QCOMPARE(sub->geometry(), Twips::toPixels(300, 1080, 2370, 6495, sub));
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(list->webloc->geometry(), QRect(QPoint(0, 0), Twips::toPixels(2415, 6495, sub)));
    QVERIFY(list->webloc->isHeaderHidden());
    QCOMPARE(entries(list), SiteList::defaultSites());
    for (int i = 0; i < list->webloc->topLevelItemCount(); ++i)
        QCOMPARE(list->webloc->topLevelItem(i)->childCount(), 0);
}

// The first use comes from a navigation in a maximized browser window: the
// list appears on top of it, and that window stays maximized and active.
void tst_sitelist_frame::joiningLeavesMaximizedBrowserAlone() {
    frmBrowser* browser = testRoot().openPage(QStringLiteral("http://a.test/"));
    QMdiSubWindow* browserSub = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
    QTRY_VERIFY(browserSub->isMaximized());
    QCOMPARE(m_frame->mdiArea()->activeSubWindow(), browserSub);

    QMdiSubWindow* sub = subWindowOf(testRoot().siteListWindow());
    QTRY_VERIFY(sub->isVisible());
    QVERIFY(!sub->isMaximized());
    QVERIFY(browserSub->isMaximized());
    QCOMPARE(m_frame->mdiArea()->activeSubWindow(), browserSub);
    QCOMPARE(sub->geometry(), Twips::toPixels(300, 1080, 2370, 6495, sub));
    // Sibling widgets stack in the order of their parent's children.
    QCOMPARE(m_frame->mdiArea()->viewport()->children().last(), sub);
}

void tst_sitelist_frame::firstNavigationKeepsPageSize_data() {
    QTest::addColumn<bool>("realEngine");
    QTest::newRow("scripted engine") << false;
    QTest::newRow("real engine") << true;
}

// The first completed navigation brings the list up beside a maximized
// browser window. That window must not be restored and maximized again on
// the way: its page would be laid out at two sizes, and the renderer pays
// for the second layout long after.
void tst_sitelist_frame::firstNavigationKeepsPageSize() {
    QFETCH(bool, realEngine);
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
    ScriptedEngine* scripted = nullptr;
    frmBrowser* browser = nullptr;
    if (realEngine) {
        server().route(
            QStringLiteral("/steady"),
            QByteArray("<html><head><title>Steady</title></head><body>page</body></html>"));
        browser = openWindow(QStringLiteral("/steady"));
    } else {
        scripted = new ScriptedEngine;
        browser = new frmBrowser(testRoot(), scripted);
        browser->showModeless();
    }
    auto* browserSub = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
    QVERIFY(browserSub);
    QVERIFY(browserSub->isMaximized());
    QWidget* view = BrowserWindowProbe(browser).engineArea();
    const QSize pageSize = view->size();
    LayoutLog log(browserSub, view);

    if (realEngine)
        QVERIFY(waitLoaded(browser, QStringLiteral("Steady")));
    else
        emit scripted->navigateComplete(scripted->urlAnswer);
    QTRY_VERIFY(testRoot().existingSiteListWindow());
    QMdiSubWindow* sub = subWindowOf(testRoot().existingSiteListWindow());
    QTRY_VERIFY(sub->isVisible());
    quietFor(Quiet::kQueuedCallsMs, "the window takes no other state after it shows");

    for (Qt::WindowStates state : log.states)
        QVERIFY2(state & Qt::WindowMaximized, qPrintable(QStringLiteral("state %1").arg(state)));
    QCOMPARE(log.viewSizes, QList<QSize>());
    QCOMPARE(view->size(), pageSize);
    QVERIFY(browserSub->isMaximized());
    QCOMPARE(m_frame->mdiArea()->activeSubWindow(), browserSub);
    QVERIFY(!sub->isMaximized());
    QCOMPARE(m_frame->mdiArea()->viewport()->children().last(), sub);
}

// Activated while a maximized window was active, the area would maximize it.
void tst_sitelist_frame::neverMaximized() {
    QMdiSubWindow* sub = subWindowOf(testRoot().siteListWindow());
    frmBrowser* browser = testRoot().openPage(QStringLiteral("http://a.test/"));
    QMdiSubWindow* browserSub = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
    QTRY_VERIFY(browserSub->isMaximized());
    m_frame->mdiArea()->setActiveSubWindow(sub);
    QTRY_COMPARE(m_frame->mdiArea()->activeSubWindow(), sub);
    QVERIFY(!sub->isMaximized());
    QCOMPARE(sub->geometry(), Twips::toPixels(300, 1080, 2370, 6495, sub));
}

// A click in the list activates it; the area then restores the maximized
// browser windows, which must come back at a size that shows their page.
void tst_sitelist_frame::clickInListLeavesBrowserWindowsUsable() {
    QList<QMdiSubWindow*> browserSubs;
    for (int i = 0; i < 2; ++i) {
        frmBrowser* browser = testRoot().openPage(QStringLiteral("http://a.test/"));
        browserSubs << qobject_cast<QMdiSubWindow*>(browser->parentWidget());
        QTRY_VERIFY(browserSubs.last()->isMaximized());
    }
    toolbar* list = testRoot().siteListWindow();
    QMdiSubWindow* sub = subWindowOf(list);
    QTRY_VERIFY(sub->isVisible());
    const QPoint inList = list->webloc->viewport()->rect().center();
    QTest::mouseClick(list->webloc->viewport(), Qt::LeftButton, {}, inList);
    QTRY_COMPARE(m_frame->mdiArea()->activeSubWindow(), sub);
    const QSize design = Twips::toPixels(5220, 5220, sub);
    for (QMdiSubWindow* browserSub : browserSubs) {
        QVERIFY(!browserSub->isMinimized());
        QVERIFY2(
            browserSub->width() >= design.width() && browserSub->height() >= design.height(),
            qPrintable(QStringLiteral("%1x%2").arg(browserSub->width()).arg(browserSub->height())));
    }
}

void tst_sitelist_frame::openSiteOpensBrowserWindowInFrame() {
    storeList({QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/")});
    toolbar* list = testRoot().siteListWindow();
    list->webloc->setCurrentItem(list->webloc->topLevelItem(1));
    list->mnuopen_site->trigger();
    const QList<frmBrowser*> opened = framedWindows();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->StartingAddress, QStringLiteral("http://b.test/"));
    QCOMPARE(browserWindows().size(), 1);
}

// Before any page has loaded the check mark is set, so the first choice
// creates the list hidden; the second shows it with the stored entries.
void tst_sitelist_frame::viewToolbarBeforeAnyUse() {
    storeList({QStringLiteral("x"), QStringLiteral("y")});
    QVERIFY(m_frame->mnuViewToolbar->isChecked());
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);

    m_frame->mnuViewToolbar->trigger();
    toolbar* list = testRoot().existingSiteListWindow();
    QVERIFY(list);
    QVERIFY(subWindowOf(list)->isHidden());
    QVERIFY(!m_frame->mnuViewToolbar->isChecked());
    QCOMPARE(entries(list), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));

    m_frame->mnuViewToolbar->trigger();
    QCOMPARE(testRoot().existingSiteListWindow(), list);
    QTRY_VERIFY(subWindowOf(list)->isVisible());
    QVERIFY(m_frame->mnuViewToolbar->isChecked());
    QCOMPARE(entries(list), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

void tst_sitelist_frame::viewToolbarHidesAndShowsSameWindow() {
    toolbar* list = testRoot().siteListWindow();
    QTRY_VERIFY(subWindowOf(list)->isVisible());
    list->addSite(QStringLiteral("gathered"));

    m_frame->mnuViewToolbar->trigger();
    QVERIFY(subWindowOf(list)->isHidden());
    QVERIFY(!m_frame->mnuViewToolbar->isChecked());
    // Hidden, it still serves the address history.
    QCOMPARE(testRoot().siteListWindow(), list);
    QVERIFY(subWindowOf(list)->isHidden());
    list->addSite(QStringLiteral("while hidden"));

    m_frame->mnuViewToolbar->trigger();
    QCOMPARE(testRoot().existingSiteListWindow(), list);
    QTRY_VERIFY(subWindowOf(list)->isVisible());
    QVERIFY(m_frame->mnuViewToolbar->isChecked());
    QCOMPARE(list->siteText(list->siteCount() - 1), QStringLiteral("gathered"));
    QCOMPARE(list->siteText(list->siteCount()), QStringLiteral("while hidden"));
    int lists = 0;
    for (QMdiSubWindow* sub : m_frame->mdiArea()->subWindowList())
        lists += qobject_cast<toolbar*>(sub->widget()) ? 1 : 0;
    QCOMPARE(lists, 1);
}

// The check mark follows neither the close box nor a list that another
// part of the program brings up.
void tst_sitelist_frame::checkMarkMovesOnlyByCommand() {
    m_frame->mnuViewToolbar->trigger(); // created hidden, mark cleared
    QVERIFY(!m_frame->mnuViewToolbar->isChecked());
    QVERIFY(subWindowOf(testRoot().existingSiteListWindow())->close());
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);

    toolbar* again = testRoot().siteListWindow(); // as a navigation would
    QTRY_VERIFY(subWindowOf(again)->isVisible());
    QVERIFY(!m_frame->mnuViewToolbar->isChecked());

    m_frame->mnuViewToolbar->trigger(); // mark clear: show, set the mark
    QVERIFY(m_frame->mnuViewToolbar->isChecked());
    QVERIFY(subWindowOf(again)->isVisible());
    QVERIFY(subWindowOf(again)->close());
    QVERIFY(m_frame->mnuViewToolbar->isChecked());

    m_frame->mnuViewToolbar->trigger(); // mark set: a new list, hidden
    QVERIFY(testRoot().existingSiteListWindow());
    QVERIFY(testRoot().existingSiteListWindow() != again);
    QVERIFY(subWindowOf(testRoot().existingSiteListWindow())->isHidden());
    QVERIFY(!m_frame->mnuViewToolbar->isChecked());
}

void tst_sitelist_frame::exitWithoutUsingList_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("first run") << QString() << QStringList() << SiteList::defaultSites();
    QTest::newRow("stored list") << "3"
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                QStringLiteral("a")}
                                 << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    QTest::newRow("count -1") << "-1" << QStringList{QStringLiteral("a")} << QStringList();
}

// The exit reads the list when nothing used it and writes back what it read,
// without a window for it.
void tst_sitelist_frame::exitWithoutUsingList() {
    QFETCH(QString, count);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, written);
    storeList(count, keys);
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);

    QVERIFY(m_frame->close());
    QCOMPARE(storedKey(QStringLiteral("count")),
             std::optional<QString>(QString::number(written.size())));
    QCOMPARE(storedList(), written);
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
}

void tst_sitelist_frame::exitSavesHiddenList() {
    toolbar* list = testRoot().siteListWindow();
    list->addSite(QStringLiteral("kept"));
    m_frame->mnuViewToolbar->trigger();
    QVERIFY(subWindowOf(list)->isHidden());
    QVERIFY(m_frame->close());
    QCOMPARE(storedList().last(), QStringLiteral("kept"));
}

// Entries gathered before the close box survive a later exit: the close
// saved them, and the exit reads them back and writes them again.
void tst_sitelist_frame::closeBoxThenExitKeepsEntries() {
    storeList({QStringLiteral("a")});
    toolbar* list = testRoot().siteListWindow();
    list->addSite(QStringLiteral("b"));
    list->addSite(QStringLiteral("c"));
    QVERIFY(subWindowOf(list)->close());
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
    const QStringList gathered = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QCOMPARE(storedList(), gathered);

    QVERIFY(m_frame->close());
    QCOMPARE(storedList(), gathered);
    // The exit read the list from the store without making a window for it.
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
    QCOMPARE(testRoot().siteList().entries(), gathered);
}

SKYLOFT_TEST_MAIN(tst_sitelist_frame)
#include "tst_sitelist_frame.moc"
