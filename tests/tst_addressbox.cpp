/*
 * Types, presses keys and clicks in a browser window's address box, then compares what the test
 * server was asked for, what the window shows and what the two lists hold. Most tests follow one
 * path: `openWindow`, `waitLoaded`, an action, then `checkRecorded` and the lists. Where nothing
 * is supposed to happen, `quietFor` lets time pass before the check, since a late request would
 * otherwise go unseen. The window's address list has the newest entry first, while the site list
 * grows at its end.
 */
#include "TestMain.h"

#include "AddressBoxFixture.h"
#include "BrowserWindowProbe.h"
#include "EngineEventLog.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "SiteListTools.h"
#include "TestRoot.h"
#include "WebEnginePageTools.h"
#include "browser/RealAudioControl.h"
#include "browser/realaudio1.h"
#include "common/AppInfo.h"
#include "settings/SettingsStore.h"
#include "shell/frmMain.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTreeWidget>

using namespace SiteListTools;

// The address box of a browser window with the real engine inside the
// frame, driven by real keys and clicks: what Enter and a choice from the
// list dispatch, and what every completed navigation records in the address
// list and the site list.
class tst_addressbox : public QObject, public AddressBoxFixture {
    Q_OBJECT

private slots:
    void initTestCase() { routePages(); }

    void init() {
        startTest();
        QVERIFY(openFrame());
        frame()->activateWindow();
        // Key presses and focus checks depend on the frame being the active window, so no test
        // starts before it is.
        QVERIFY(QTest::qWaitForWindowActive(frame()));
    }

    void cleanup() { endTest(); }

    void enterDispatchesTypingAloneDoesNot() {
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        BrowserWindowProbe probe(window);
        // Read after the first load, because completing `/a` adds an entry of its own.
        const QStringList sitesBefore = sites();
        // The engine asks for the page's icon on its own, whenever it likes.
        auto pagesRequested = [this] {
            QStringList pages = server().requests();
            pages.removeAll(QStringLiteral("/favicon.ico"));
            return pages;
        };
        const QStringList requestsBefore = pagesRequested();

        // The `false` leaves out the Enter that otherwise follows the typing; `enter` below sends
        // it separately.
        typeAddress(window, address("/b"), false);
        quietFor(Quiet::kPageAfterlifeMs, "typing alone loads nothing");
        QCOMPARE(pagesRequested(), requestsBefore);
        // Until Enter, only the box's own text changes to `/b`; the engine, the caption and both
        // lists stay with `/a`.
        QCOMPARE(probe.engine()->locationURL(), address("/a"));
        QVERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Page A"));
        QCOMPARE(probe.addressBox()->currentText(), address("/b"));
        QCOMPARE(probe.addressList(), QStringList{address("/a")});
        QCOMPARE(sites(), sitesBefore);

        enter(window);
        // Checked without waiting: handling Enter must itself have started the timer. The same
        // timer being idle above is the sign that typing dispatched nothing.
        QVERIFY(probe.timer()->isActive());
        // An absolute count, so the test needs `/b` not to have been counted before it.
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/b")), 1, 20000);
        QVERIFY(waitLoaded(window, QStringLiteral("Page B")));
        checkRecorded(window, address("/b"), QStringLiteral("Page B"));
        // `/b` goes in front of `/a` here, but at the end of the site list on the next line.
        QCOMPARE(probe.addressList(), (QStringList{address("/b"), address("/a")}));
        QCOMPARE(sites(), sitesBefore + QStringList{address("/b")});
    }

    // Each press of Enter, on the main keyboard or the keypad, loads the
    // typed address once; typing alone, and leaving the box with a listed
    // address in it, load nothing.
    void eachEnterLoadsOnce_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void eachEnterLoadsOnce() {
        QFETCH(int, key);
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        // The later counts are relative to this one. With 0 here, the first Enter must give 1 and
        // the two presses in the loop 2 and 3.
        const int hits = server().hits(QStringLiteral("/b"));
        typeAddress(window, address("/b"), false);
        enter(window, Qt::Key(key));
        QVERIFY(waitLoaded(window, QStringLiteral("Page B")));
        // A second fetch could arrive after the page is already showing, so the exact count is
        // compared only after a pause.
        quietFor(Quiet::kEngineRoundTripMs, "Enter fetches the page once");
        QCOMPARE(server().hits(QStringLiteral("/b")), hits + 1);
        for (int press = 1; press <= 2; ++press) {
            enter(window, Qt::Key(key));
            // The caption is "Page B" before and after the press, so the rise in the hit count is
            // what proves a new load. It is awaited before `waitLoaded` for that reason.
            QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/b")), hits + 1 + press, 20000);
            QVERIFY(waitLoaded(window, QStringLiteral("Page B")));
            quietFor(Quiet::kEngineRoundTripMs, "each press fetches the page once");
            QCOMPARE(server().hits(QStringLiteral("/b")), hits + 1 + press);
        }
    }

    void leavingTheBoxWithAListedAddressLoadsNothing() {
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        // Moving on to `/b` leaves `/a` in the list without being the current page, so the text
        // typed next matches a listed entry that a load would visibly change.
        QVERIFY(go(window, address("/b"), QStringLiteral("Page B")));
        BrowserWindowProbe probe(window);
        const int hits = server().hits(QStringLiteral("/a"));
        typeAddress(window, address("/a"), false);
        // Tab takes the focus on, out of the box.
        FrontDoor::key(window, Qt::Key_Tab);
        // The focus moves on some time after the key, so this is polled.
        QTRY_VERIFY(!probe.addressBox()->hasFocus());
        quietFor(Quiet::kPageAfterlifeMs, "leaving the box loads nothing");
        QCOMPARE(server().hits(QStringLiteral("/a")), hits);
        QVERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Page B"));
    }

    // The box sends what was typed; the list offers no completion of its own.
    void typedTextIsSentAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("requested");
        // With `/page.html` listed, a completing box would turn `/pa` into that address. The
        // second row covers other case, because the completer an editable QComboBox has by default
        // ignores case.
        QTest::newRow("prefix of a listed address") << address("/pa") << "Short page"
                                                    << "/pa";
        QTest::newRow("prefix in other case") << address("/Pa") << "Short capital page"
                                              << "/Pa";
    }
    void typedTextIsSentAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, requested);
        frmBrowser* window = openWindow("/page.html");
        QVERIFY(waitLoaded(window, QStringLiteral("Lower page")));
        BrowserWindowProbe probe(window);
        const int pageHits = server().hits(QStringLiteral("/page.html"));
        typeAddress(window, typed, false);
        // Compared before Enter, so that text filled in by the box is told apart from a wrong
        // dispatch.
        QCOMPARE(probe.addressBox()->currentText(), typed);
        enter(window);
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(requested), 1, 20000);
        QVERIFY(waitLoaded(window, title));
        // An unchanged count shows that the listed page was not fetched in place of the typed
        // address.
        QCOMPARE(server().hits(QStringLiteral("/page.html")), pageHits);
        checkRecorded(window, typed, title);
        QVERIFY(sites().contains(typed));
    }

    void addressWithoutSchemeIsListedAsTyped() {
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        BrowserWindowProbe probe(window);
        QVERIFY(go(window, schemeless("/page.html"), QStringLiteral("Lower page")));
        // The address list holds the full address the engine arrived at, whereas the site list
        // below keeps the text without the scheme, and does not hold the full form as well.
        checkRecorded(window, address("/page.html"), QStringLiteral("Lower page"));
        QCOMPARE(probe.addressList(), (QStringList{address("/page.html"), address("/a")}));
        QCOMPARE(sites().last(), schemeless("/page.html"));
        QVERIFY(!sites().contains(address("/page.html")));
    }

    void samePageOnceAtTheTopAndCaseMatters() {
        frmBrowser* window = openWindow("/page.html");
        QVERIFY(waitLoaded(window, QStringLiteral("Lower page")));
        BrowserWindowProbe probe(window);
        const QString lower = address("/page.html");
        const QString upper = address("/Page.html");
        checkRecorded(window, lower, QStringLiteral("Lower page"));
        QCOMPARE(probe.addressList(), QStringList{lower});

        QVERIFY(go(window, upper, QStringLiteral("Upper page")));
        checkRecorded(window, upper, QStringLiteral("Upper page"));
        QCOMPARE(probe.addressList(), (QStringList{upper, lower}));

        // Going back moves the existing entry to the top instead of adding another: {upper, lower}
        // becomes {lower, upper}. Addresses that differ only in the case of a letter stay two
        // entries.
        QVERIFY(go(window, lower, QStringLiteral("Lower page")));
        checkRecorded(window, lower, QStringLiteral("Lower page"));
        QCOMPARE(probe.addressList(), (QStringList{lower, upper}));

        // Enter on the shown entry loads it again and leaves the list alone.
        const int hits = server().hits(QStringLiteral("/page.html"));
        enter(window);
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/page.html")), hits + 1, 20000);
        // The title does not change on a reload, so the end of the load is read from `idle`
        // instead.
        QTRY_VERIFY_WITH_TIMEOUT(idle(window), 20000);
        checkRecorded(window, lower, QStringLiteral("Lower page"));
        QCOMPARE(probe.addressList(), (QStringList{lower, upper}));
        // The site list keeps the order of first visits; the return to `lower` and the reload
        // added nothing.
        QCOMPARE(sites(), SiteList::defaultSites() + (QStringList{lower, upper}));
    }

    // The first completion creates the site list window from the store and
    // adds the starting address unless an equal entry is there.
    void firstCompletionAddsTheStartingAddress_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected");
        const QString start = address("/a");
        const QStringList defaults = SiteList::defaultSites();
        // The null count stands for a store without a list, and then the default sites come first.
        QTest::newRow("nothing stored")
            << QString() << QStringList() << defaults + QStringList{start};
        // With a count of `-1` the default sites do not come back; the starting address is the
        // whole list.
        QTest::newRow("emptied list") << "-1" << QStringList{start} << QStringList{start};
        QTest::newRow("listed") << "2" << QStringList{QStringLiteral("x"), start}
                                << QStringList{QStringLiteral("x"), start};
        // The comparison is exact: neither an entry in other case nor one with a trailing space
        // counts as equal, so the starting address is added after it.
        QTest::newRow("listed in other case")
            << "1" << QStringList{address("/A")} << QStringList{address("/A"), start};
        QTest::newRow("listed with a space") << "1" << QStringList{start + QLatin1Char(' ')}
                                             << QStringList{start + QLatin1Char(' '), start};
    }
    void firstCompletionAddsTheStartingAddress() {
        QFETCH(QString, count);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        // Has to happen before the window opens, because the site list window reads the store when
        // the first completion creates it.
        storeList(count, stored);
        frmBrowser* window = openWindow("/a");
        // Shows that no site list window exists yet, so the one awaited next comes from the
        // completed load.
        QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(testRoot().existingSiteListWindow(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(window), 20000);
        checkRecorded(window, address("/a"), QStringLiteral("Page A"));
        QCOMPARE(sites(), expected);
        QVERIFY(testRoot().existingSiteListWindow()->isVisible());
        // The title "Web Tool" is on the widget that holds the site list window, not on the list
        // window itself.
        QCOMPARE(testRoot().existingSiteListWindow()->parentWidget()->windowTitle(),
                 QStringLiteral("Web Tool"));
    }

    void followingALinkListsTheBoxText() {
        frmBrowser* window = openWindow(QString());
        BrowserWindowProbe probe(window);
        // A window opened without an address shows this text in its box; the site list check below
        // proves that it is never recorded there.
        QCOMPARE(probe.addressBox()->currentText(), QStringLiteral("loading"));
        QVERIFY(go(window, schemeless("/links.html"), QStringLiteral("Links")));
        checkRecorded(window, address("/links.html"), QStringLiteral("Links"));
        QCOMPARE(sites(), SiteList::defaultSites() + QStringList{schemeless("/links.html")});

        QVERIFY(WebEnginePageTools::click(probe.engine(), QStringLiteral("#l")));
        QVERIFY(waitLoaded(window, QStringLiteral("Lower page")));
        checkRecorded(window, address("/page.html"), QStringLiteral("Lower page"));
        QCOMPARE(probe.addressList(), (QStringList{address("/page.html"), address("/links.html")}));
        // The site list records the text in the box when a page completes. After the click that
        // was still the full address of `/links.html`, so the page being left is listed a second
        // time, in its full form, and `/page.html` is not listed at all. The address list, by
        // contrast, has the page that was reached.
        const QStringList both{schemeless("/links.html"), address("/links.html")};
        QCOMPARE(sites(), SiteList::defaultSites() + both);
    }

    void enterOnMediaAddressPlaysInsteadOfLoading_data() {
        QTest::addColumn<QString>("typed");
        // Only the ending of the text decides: `/song.ram` ends in `ram`, and `/camera` ends in
        // `ra` without any dot before it.
        QTest::newRow("ends in ram") << address("/song.ram");
        QTest::newRow("ends in the word camera") << address("/camera");
        // The media ending wins over the plug-in scheme, so this row opens the audio window and
        // must raise no plug-in prompt.
        QTest::newRow("plugin ending in ra") << QStringLiteral("plugin://camera");
    }
    void enterOnMediaAddressPlaysInsteadOfLoading() {
        QFETCH(QString, typed);
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        BrowserWindowProbe probe(window);
        // Attached after `/a` has loaded, so the counts cover only what the typed address causes.
        EngineEventLog log(probe.engine());
        const QStringList sitesBefore = sites();

        typeAddress(window, typed);
        QVERIFY(testRoot().existingAudioWindow());
        QCOMPARE(testRoot().existingAudioWindow()->RealAudio1->source(), typed);
        // The timer may still be running when the audio window is already there, so its stop is
        // awaited.
        QTRY_VERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Real Audio"));
        quietFor(Quiet::kEngineRoundTripMs, "the engine is not asked to load the clip");
        QCOMPARE(log.count(QStringLiteral("beforeNavigate")), 0);
        QCOMPARE(log.count(QStringLiteral("navigateComplete")), 0);
        // The window keeps its page and both lists as they were; only the caption has changed.
        QCOMPARE(probe.engine()->locationURL(), address("/a"));
        QCOMPARE(probe.addressList(), QStringList{address("/a")});
        QCOMPARE(sites(), sitesBefore);
        QVERIFY(prompts.isEmpty());
    }

    void enterOnCapitalRamLoadsThePage() {
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        QVERIFY(go(window, address("/song.RAM"), QStringLiteral("Capital RAM")));
        checkRecorded(window, address("/song.RAM"), QStringLiteral("Capital RAM"));
        // The match on the ending respects case: `.RAM` is loaded as a page and no audio window is
        // made.
        QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    }

    void enterOnUnregisteredPluginAsksAndLoadsNothing() {
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        BrowserWindowProbe probe(window);
        EngineEventLog log(probe.engine());

        typeAddress(window, QStringLiteral("plugin://abc"));
        // The prompt is compared at once, so it must have been raised while Enter was being
        // handled, and exactly once.
        QCOMPARE(prompts,
                 QStringList{QStringLiteral("ask|Plugin|Plugin Not Found Should I download it")});
        QCOMPARE(probe.pluginCommand(), QStringLiteral("none"));
        QTRY_VERIFY(!probe.timer()->isActive());
        QCOMPARE(probe.caption(), QStringLiteral("Plugin"));
        quietFor(Quiet::kEngineRoundTripMs, "the engine is not asked to load the plug-in address");
        QCOMPARE(log.count(QStringLiteral("beforeNavigate")), 0);
        QCOMPARE(probe.engine()->locationURL(), address("/a"));
        // No further browser window may open for the plug-in either.
        QCOMPARE(browserWindows().size(), 1);
        QCOMPARE(probe.addressList(), QStringList{address("/a")});
    }

    void choosingAListEntryDispatchesIt_data() {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("keyboard") << false;
        QTest::newRow("mouse") << true;
    }
    void choosingAListEntryDispatchesIt() {
        QFETCH(bool, mouse);
        frmBrowser* window = openWindow("/a");
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        BrowserWindowProbe probe(window);
        QVERIFY(go(window, address("/b"), QStringLiteral("Page B")));
        QComboBox* box = probe.addressBox();
        QCOMPARE(probe.addressList(), (QStringList{address("/b"), address("/a")}));
        const int hits = server().hits(QStringLiteral("/a"));

        // Alt+Down opens the list of a combo box without changing its choice, so the hit count
        // below must not move yet.
        FrontDoor::key(window, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(server().hits(QStringLiteral("/a")), hits);
        if (mouse) {
            // The popup ignores a release that comes too soon after it opened.
            quietFor(QApplication::doubleClickInterval() + Quiet::kQueuedChainMs,
                     "the popup takes the next release as a choice");
            // Row 1 is `/a`, since the list was just checked to be {`/b`, `/a`}.
            const QPoint at = view->visualRect(box->model()->index(1, 0)).center();
            // Moving over the row first makes it the current one, which is the row the popup takes
            // on release.
            QTest::mouseMove(view->viewport(), at);
            QVERIFY(FrontDoor::click(view->viewport(), at));
        } else {
            // The keys go to the popup's view, not to the window. The current row is 0, `/b`, so a
            // single Down reaches `/a`.
            FrontDoor::key(view, Qt::Key_Down);
            FrontDoor::key(view, Qt::Key_Return);
        }
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(box->currentText(), address("/a"));
        QVERIFY(probe.timer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/a")), hits + 1, 20000);
        QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
        checkRecorded(window, address("/a"), QStringLiteral("Page A"));
        // A chosen entry moves to the top just as a typed one does.
        QCOMPARE(probe.addressList(), (QStringList{address("/a"), address("/b")}));
    }

    // From the frame's start to its exit: a typed address loads, is listed
    // in the window and in "Web Tool", and the exit stores the site list.
    void wholeRoadOfATypedAddress() {
        // `init` only opens the frame; this call starts it up and brings the first browser window
        // with the home page.
        frame()->MDIForm_Load();
        QCOMPARE(browserWindows().size(), 1);
        frmBrowser* window = browserWindows().first();
        BrowserWindowProbe probe(window);
        QVERIFY(waitLoaded(window, QStringLiteral("Skyloft")));
        const QString home = AppInfo::homePageAddress();
        QCOMPARE(sites(), SiteList::defaultSites() + QStringList{home});

        QStringList captions;
        QList<int> shownWhileLoading;
        // The connections below end with this object. It is declared after the lists that the
        // lambdas write to, so it is destroyed before them and no signal can reach a list that is
        // gone.
        QObject watching;
        connect(window, &QWidget::windowTitleChanged, &watching,
                [&](const QString& title) { captions << title; });
        connect(probe.engine(), &BrowserEngine::progressChange, &watching, [&](int progress, int) {
            // Reports of zero or less are left out, so only pictures shown during actual progress
            // are collected.
            if (progress > 0)
                shownWhileLoading << probe.shownPicture();
        });
        const QString slow = address("/slow");
        typeAddress(window, slow);
        QVERIFY(waitLoaded(window, QStringLiteral("Slow page")));
        QVERIFY(captions.contains(QStringLiteral("Working...")));
        // The first "Working..." must come before the last "Slow page". A title that never came
        // would give -1 on the right and fail as well.
        QVERIFY(captions.indexOf(QStringLiteral("Working...")) <
                captions.lastIndexOf(QStringLiteral("Slow page")));
        // Without this check the loop below would pass even if no progress had been reported.
        QVERIFY(!shownWhileLoading.isEmpty());
        // Each sample must be one of the pictures 0 to 2; after the load the window rests on 2.
        for (int shown : std::as_const(shownWhileLoading))
            QVERIFY2(shown >= 0 && shown <= 2, qPrintable(QString::number(shown)));
        QCOMPARE(probe.shownPicture(), 2);
        QVERIFY(probe.progressBar()->isHidden());

        checkRecorded(window, slow, QStringLiteral("Slow page"));
        QCOMPARE(probe.addressList(), (QStringList{slow, home}));
        const QStringList expected = SiteList::defaultSites() + (QStringList{home, slow});
        QCOMPARE(sites(), expected);
        QTreeWidget* tree = testRoot().existingSiteListWindow()->webloc;
        QCOMPARE(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(0), slow);
        QVERIFY(tree->isVisible());

        QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_F, Qt::Key_X));
        // The settings are read only once the frame has gone, because the exit is what stores the
        // list.
        QTRY_VERIFY(!frame()->isVisible());
        const QString app = AppInfo::title();
        const QString section = QStringLiteral("toolbar");
        QCOMPARE(testRoot().settings().readSetting(app, section, QStringLiteral("count")),
                 QString::number(expected.size()));
        // Stored entries are numbered from 1 and the list from 0, hence `n - 1`: key `1` holds the
        // first site, and the last key equals the stored count.
        for (int n = 1; n <= expected.size(); ++n)
            QCOMPARE(testRoot().settings().readSetting(app, section, QString::number(n)),
                     expected.at(n - 1));
    }
};

SKYLOFT_TEST_MAIN(tst_addressbox)
#include "tst_addressbox.moc"
