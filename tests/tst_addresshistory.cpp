#include "TestMain.h"

#include "BrowserFixture.h"
#include "FrontDoor.h"
#include "ScriptedWindow.h"
#include "SiteListTools.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QPointer>

using namespace SiteListTools;

// How a browser window records completed navigations, driven by a scripted
// engine whose answers and events the test sets: the flag that keeps the
// box quiet while its list is rebuilt, a completion that cannot read the
// page's name, and which text reaches the site list when the rebuild moves
// the entry the box shows.
class tst_addresshistory : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // A shown window whose start is over: the scripted engine is never
    // busy, so the first tick ends the timer. Its calls so far are dropped.
    static void settle(const ScriptedWindow& w) {
        QTRY_VERIFY(!w.probe.timer()->isActive());
        w.engine->calls.clear();
    }
    // The engine reports a completed navigation to `url`, named `name`.
    static void complete(const ScriptedWindow& w, const QString& url, const QString& name) {
        w.engine->urlAnswer = url;
        w.engine->nameAnswer = name;
        emit w.engine->navigateComplete(url);
    }
    // Alt+A, the text, Enter: all through the window, as a user types.
    // The site list window that the first completion shows takes the
    // activation; the user comes back to the browser window first.
    static void typeAndEnter(const ScriptedWindow& w, const QString& text) {
        QVERIFY(FrontDoor::activate(w.window));
        typeAddress(w.window, text);
    }

private slots:
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // A completion whose page name cannot be read ends at once; the box
    // must go on answering Enter and later completions must be recorded.
    void unreadableNameLeavesTheBoxAnswering() {
        const QString start = QStringLiteral("http://a.example/");
        ScriptedWindow w(start);
        settle(w);
        const QString caption = w.probe.caption();

        complete(w, QStringLiteral("http://elsewhere.example/"), QString());
        QVERIFY(!w.probe.updatingList());
        QCOMPARE(w.probe.caption(), caption);
        QCOMPARE(w.probe.addressList(), QStringList{start});
        QCOMPARE(w.probe.addressBox()->currentText(), start);
        QCOMPARE(testRoot().existingSiteListWindow(), nullptr);

        // Busy, so that the timer Enter starts keeps running while the
        // window takes its events.
        w.engine->busyAnswer = true;
        typeAndEnter(w, QStringLiteral("b.example"));
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("navigate b.example")});
        QVERIFY(w.probe.timer()->isActive());
        w.engine->busyAnswer = false;

        complete(w, QStringLiteral("http://b.example/"), QStringLiteral("Page B"));
        QVERIFY(!w.probe.updatingList());
        QCOMPARE(w.probe.caption(), QStringLiteral("Page B"));
        QCOMPARE(w.probe.addressList(), (QStringList{QStringLiteral("http://b.example/"), start}));
        QCOMPARE(w.probe.addressBox()->currentIndex(), 0);
        QCOMPARE(sites(), SiteList::defaultSites() + QStringList{QStringLiteral("b.example")});

        // A choice from the list is answered as well.
        w.engine->calls.clear();
        QVERIFY(FrontDoor::chooseFromList(w.probe.addressBox(), 1));
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("navigate ") + start});
    }

    // The rebuild selects entry 0; a selection event that arrives meanwhile
    // is no request of the user's and dispatches nothing.
    void selectionDuringTheRebuildDispatchesNothing() {
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        settle(w);
        QComboBox* box = w.probe.addressBox();
        QList<bool> flags;
        connect(box, &QComboBox::currentIndexChanged, this, [&](int index) {
            flags << w.probe.updatingList();
            emit box->activated(index);
        });
        complete(w, QStringLiteral("http://b.example/"), QStringLiteral("Page B"));
        QVERIFY(!flags.isEmpty());
        QVERIFY2(!flags.contains(false), "the box was changed outside the rebuild");
        QVERIFY(w.engine->calls.isEmpty());
        QVERIFY(!w.probe.timer()->isActive());
        QVERIFY(!w.probe.updatingList());
        QCOMPARE(box->currentText(), QStringLiteral("http://b.example/"));
        QCOMPARE(box->currentIndex(), 0);
    }

    // Revisiting an address moves it alone to the top.
    void revisitedAddressMovesToTheTop() {
        ScriptedWindow w(QStringLiteral("http://a.example/"));
        settle(w);
        complete(w, QStringLiteral("http://a.example/"), QStringLiteral("A"));
        for (const char* host : {"b", "c"}) {
            const QString url = QStringLiteral("http://%1.example/").arg(QLatin1String(host));
            typeAndEnter(w, url);
            complete(w, url, QStringLiteral("page"));
        }
        typeAndEnter(w, QStringLiteral("http://b.example/"));
        complete(w, QStringLiteral("http://b.example/"), QStringLiteral("B"));
        QCOMPARE(w.probe.addressList(), (QStringList{QStringLiteral("http://b.example/"),
                                                     QStringLiteral("http://c.example/"),
                                                     QStringLiteral("http://a.example/")}));
        QCOMPARE(w.probe.addressBox()->currentText(), QStringLiteral("http://b.example/"));
        QCOMPARE(w.probe.addressBox()->currentIndex(), 0);
    }

    // A reload of the shown entry: taking that entry out of the list must
    // not change the text that the site list is given.
    void reloadListsTheTextTheBoxShowed() {
        const QString y = QStringLiteral("http://y.example/");
        const QString x = QStringLiteral("http://x.example/");
        ScriptedWindow w(y);
        settle(w);
        complete(w, y, QStringLiteral("Y"));
        typeAndEnter(w, QStringLiteral("x.example"));
        complete(w, x, QStringLiteral("X"));
        QCOMPARE(w.probe.addressList(), (QStringList{x, y}));
        QCOMPARE(sites(), SiteList::defaultSites() + (QStringList{y, QStringLiteral("x.example")}));

        w.engine->calls.clear();
        QVERIFY(FrontDoor::click(
            w.probe.toolbar()->widgetForAction(w.probe.button(QStringLiteral("Refresh")))));
        QCOMPARE(w.engine->calls, QStringList{QStringLiteral("refresh")});
        complete(w, x, QStringLiteral("X"));
        QCOMPARE(w.probe.addressList(), (QStringList{x, y}));
        QCOMPARE(w.probe.addressBox()->currentText(), x);
        QCOMPARE(sites(),
                 SiteList::defaultSites() + (QStringList{y, QStringLiteral("x.example"), x}));
    }

    // The list's window comes with the first completion, not before; closed,
    // it comes back with the next completion, read again from the store,
    // and a hidden list does not come back by itself.
    void completionsBringTheListBack() {
        storeList({QStringLiteral("kept")});
        const QString a = QStringLiteral("http://a.example/");
        ScriptedWindow w(a);
        settle(w);
        QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
        QVERIFY(!testRoot().siteList().isLoaded());

        complete(w, a, QStringLiteral("A"));
        QPointer<toolbar> first = testRoot().existingSiteListWindow();
        QVERIFY(first);
        QTRY_VERIFY(first->window()->isVisible());
        QCOMPARE(sites(), (QStringList{QStringLiteral("kept"), a}));

        // The close box saves what the list gathered.
        QVERIFY(first->window()->close());
        QCOMPARE(testRoot().existingSiteListWindow(), nullptr);
        QCOMPARE(storedList(), (QStringList{QStringLiteral("kept"), a}));
        storeList({QStringLiteral("changed")});

        typeAndEnter(w, QStringLiteral("b.example"));
        complete(w, QStringLiteral("http://b.example/"), QStringLiteral("B"));
        toolbar* again = testRoot().existingSiteListWindow();
        QVERIFY(again);
        QVERIFY(again != first);
        QTRY_VERIFY(again->window()->isVisible());
        QCOMPARE(sites(), (QStringList{QStringLiteral("changed"), QStringLiteral("b.example")}));

        testRoot().siteListWindow()->hideWindow();
        complete(w, QStringLiteral("http://c.example/"), QStringLiteral("C"));
        QCOMPARE(testRoot().existingSiteListWindow(), again);
        QVERIFY(!again->isVisible());
        QCOMPARE(sites().last(), QStringLiteral("http://b.example/"));
    }
};

SKYLOFT_TEST_MAIN(tst_addresshistory)
#include "tst_addresshistory.moc"
