/*
 * Sends clicks to the site list window and judges them by its entries, its selection, the browser
 * windows that exist and the stored list. Each test first writes a list under its own TestProfile,
 * because the window takes its entries from the store when it is built, and only then gets the
 * window. Menu tests call openMenu() before choose(), which needs the popup laid out to find an
 * item. The windows outlive a test function, so cleanup() destroys them between tests.
 */
#include "TestMain.h"

#include "FrontDoor.h"
#include "SiteListTools.h"
#include "browser/frmBrowser.h"
#include "sitelist/toolbar.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace SiteListTools;

// The site list window under the mouse, without a frame: the popup menu on
// the right button, opening an entry, and the close box.
class tst_sitelist_mouse : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void rightButtonOnEmptyList();
    void rightButtonKeepsSelection();
    void doubleClickOpensSelectedEntry();
    void doubleClickWithoutSelection();
    void closeBoxSavesEntries();

private:
    static toolbar* shownList();
    static bool openMenu(toolbar* list, QPoint at);
    static bool choose(toolbar* list, QAction* item, Qt::MouseButton button = Qt::LeftButton);
};

// QtTest calls this after each test function, also when a failed check has returned early, so the
// tests carry no teardown of their own.
void tst_sitelist_mouse::cleanup() {
    destroySharedList();
    destroyBrowserWindows();
}

toolbar* tst_sitelist_mouse::shownList() {
    toolbar* list = testRoot().siteListWindow();
    // A timeout gives null, and the caller's QVERIFY turns that into a failure. QVERIFY can't
    // stand here itself, as it returns without a value.
    if (!QTest::qWaitForWindowExposed(list))
        return nullptr;
    return list;
}

void tst_sitelist_mouse::rightButtonOnEmptyList() {
    TestProfile profile;
    // A count of 0 would load the default sites, so -1 is stored to get a list with no entries.
    storeList(QStringLiteral("-1"), {});
    toolbar* list = shownList();
    QVERIFY(list);
    QCOMPARE(list->siteCount(), 0);

    QVERIFY(openMenu(list, QPoint(10, 10)));
    // The popup goes to the window's top left corner, not to the clicked point (10, 10).
    QCOMPARE(list->mnupup->pos(), list->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(list->mnupup->defaultAction(), list->mnuopen_site);
    QCOMPARE(list->mnupup->actions(),
             (QList<QAction*>{list->mnuopen_site, list->mnuref, list->mnuremove_site}));
    QCOMPARE(list->mnuopen_site->text(), QStringLiteral("Open Site"));
    QCOMPARE(list->mnuref->text(), QStringLiteral("Refresh"));
    QCOMPARE(list->mnuremove_site->text(), QStringLiteral("Remove site"));

    QVERIFY(choose(list, list->mnuopen_site));
    QCOMPARE(browserWindows().size(), 0);

    QVERIFY(openMenu(list, QPoint(10, 10)));
    // Either button chooses an item.
    QVERIFY(choose(list, list->mnuremove_site, Qt::RightButton));
    QCOMPARE(list->siteCount(), 0);
    QCOMPARE(browserWindows().size(), 0);
}

// The right button at that point of the list opens the popup menu.
bool tst_sitelist_mouse::openMenu(toolbar* list, QPoint at) {
    FrontDoor::point(list->webloc->viewport(), at);
    return FrontDoor::click(list->webloc->viewport(), at, Qt::RightButton) &&
           QTest::qWaitFor([list] { return list->mnupup->isVisible(); });
}

// Points at the item and clicks it; the menu closes once an item is chosen.
bool tst_sitelist_mouse::choose(toolbar* list, QAction* item, Qt::MouseButton button) {
    const QPoint at = list->mnupup->actionGeometry(item).center();
    // The spy has to exist before the click. A count of exactly 1 rejects both an ignored click
    // and a double trigger; it is read at once, while the menu is given time to close.
    QSignalSpy chosen(item, &QAction::triggered);
    FrontDoor::point(list->mnupup, at);
    return FrontDoor::click(list->mnupup, at, button) && chosen.count() == 1 &&
           QTest::qWaitFor([list] { return !list->mnupup->isVisible(); });
}

// The menu acts on the entry selected before the right button went down.
void tst_sitelist_mouse::rightButtonKeepsSelection() {
    TestProfile profile;
    storeList({QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/"),
               QStringLiteral("http://c.test/")});
    toolbar* list = shownList();
    QVERIFY(list);
    QTreeWidgetItem* first = list->webloc->topLevelItem(0);
    QTreeWidgetItem* third = list->webloc->topLevelItem(2);
    QVERIFY(
        FrontDoor::click(list->webloc->viewport(), list->webloc->visualItemRect(first).center()));
    QCOMPARE(list->webloc->selectedItems(), QList<QTreeWidgetItem*>{first});

    QVERIFY(openMenu(list, list->webloc->visualItemRect(third).center()));
    QCOMPARE(list->webloc->selectedItems(), QList<QTreeWidgetItem*>{first});
    QCOMPARE(list->webloc->currentItem(), first);

    // Open Site must take a.test, the selected entry, and not c.test, which was under the pointer.
    QVERIFY(choose(list, list->mnuopen_site));
    const QList<frmBrowser*> opened = browserWindows();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->StartingAddress, QStringLiteral("http://a.test/"));
    QCOMPARE(list->siteCount(), 3);
}

void tst_sitelist_mouse::doubleClickOpensSelectedEntry() {
    TestProfile profile;
    storeList({QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/")});
    toolbar* list = shownList();
    QVERIFY(list);
    const QRect second = list->webloc->visualItemRect(list->webloc->topLevelItem(1));
    // No click comes first: the double click itself has to select the second entry, or there would
    // be nothing to open.
    QVERIFY(FrontDoor::doubleClick(list->webloc->viewport(), second.center()));

    const QList<frmBrowser*> opened = browserWindows();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->StartingAddress, QStringLiteral("http://b.test/"));
    QCOMPARE(entries(list),
             (QStringList{QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/")}));
}

void tst_sitelist_mouse::doubleClickWithoutSelection() {
    TestProfile profile;
    storeList({QStringLiteral("http://a.test/")});
    toolbar* list = shownList();
    QVERIFY(list);
    // With a row at y 0 to 19, bottom() is 19 and the height 20, so the point below lands at 19 +
    // 60 = 79, clear of the entry.
    const QRect only = list->webloc->visualItemRect(list->webloc->topLevelItem(0));
    // Below the last entry: nothing gets selected, so nothing opens.
    const QPoint below(only.center().x(), only.bottom() + 3 * only.height());
    QVERIFY(FrontDoor::doubleClick(list->webloc->viewport(), below));
    QVERIFY(list->webloc->selectedItems().isEmpty());
    QCOMPARE(browserWindows().size(), 0);
    // Nor does the menu's Open Site.
    QVERIFY(openMenu(list, below));
    QVERIFY(choose(list, list->mnuopen_site));
    QCOMPARE(browserWindows().size(), 0);
}

// Closing the window keeps what it gathered: it saves as the exit does, and
// the next use builds a new window from the store.
void tst_sitelist_mouse::closeBoxSavesEntries() {
    TestProfile profile;
    storeList({QStringLiteral("a"), QStringLiteral("b")});
    toolbar* list = shownList();
    QVERIFY(list);
    // After both calls the list is a, b, c, a; the duplicate pass on saving drops the first a,
    // which leaves b, c, a.
    list->addSite(QStringLiteral("c"));
    list->addSite(QStringLiteral("a"));
    QVERIFY(list->close());
    QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
    QCOMPARE(storedList(),
             (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));

    toolbar* again = testRoot().siteListWindow();
    QVERIFY(again != list);
    // Nothing here calls show(): siteListWindow() has to do that itself, and shownList() relies on
    // it.
    QVERIFY(!again->isHidden());
    QCOMPARE(entries(again), storedList());
}

SKYLOFT_TEST_MAIN(tst_sitelist_mouse)
#include "tst_sitelist_mouse.moc"
