/*
 * Presses keys in a browser window that shows pages from a local test server, and checks what the
 * user would notice: focus, caption, address, zoom and the number of fetches. Each test gets a
 * fresh frame from init; twoPages then loads A and B to give the window a history, and focusOn
 * moves the focus by click or key. browserKeys runs a table of place, key and expected effect, and
 * the last two tests follow Esc through cases that a single key press cannot show. The server's
 * hit counts serve as the clock: they are read before a step and compared after it.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "SiteListTools.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "engine/FindBar.h"
#include "engine/WebEngine.h"
#include "shell/frmMain.h"
#include "sitelist/toolbar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace WebEnginePageTools;

namespace {

// Where the focus is when the key is pressed.
enum class Place { AddressBox, Page, FindBar };
// What the user sees happen.
enum class Effect {
    WentBack,
    Reloaded,
    AddressFocused,
    FindFocused,
    PageFocused,
    ZoomedIn,
    // The one effect that needs a load under way before the key; browserKeys starts it.
    Stopped
};

} // namespace
// Both enums are used as table columns, which QTest stores as QVariant.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Effect)

// The keys of a browser window with the real engine, pressed on the frame's
// top-level window from wherever the focus is, and the keys of the site
// list and of the frame.
class tst_keys : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // The cast gives null for an engine of another kind. The helpers below use the result
    // unchecked, so they are meant for windows that run the real WebEngine.
    static WebEngine* engineOf(frmBrowser* window) {
        return qobject_cast<WebEngine*>(BrowserWindowProbe(window).engine());
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // An editable combo box usually leaves the focus to the line edit inside it, so a focused
    // child counts as well as the box itself.
    static bool inAddressBox(frmBrowser* window) {
        QComboBox* box = BrowserWindowProbe(window).addressBox();
        return focus() && (focus() == box || box->isAncestorOf(focus()));
    }
    static bool inPage(frmBrowser* window) {
        // The web view hands its focus to an inner widget that draws the page, hence the check for
        // descendants here too.
        QWebEngineView* view = engineOf(window)->view();
        return focus() && (focus() == view || view->isAncestorOf(focus()));
    }
    static bool inFindBar(frmBrowser* window) {
        FindBar* bar = engineOf(window)->findBar();
        // The bar may not exist yet, and the focus may be nowhere, so both are tested before
        // isAncestorOf is asked.
        return bar && bar->isVisible() && focus() && bar->isAncestorOf(focus());
    }
    // Page B after page A, the focus in the page.
    frmBrowser* twoPages() {
        frmBrowser* window = openLoaded(QStringLiteral("/a"), QStringLiteral("Page A"));
        if (!window)
            return nullptr;
        // Typed into the same window once A has loaded, so that A becomes the history entry that
        // Alt+Left returns to.
        typeAddress(window, address(QStringLiteral("/b")));
        if (!waitLoaded(window, QStringLiteral("Page B")))
            return nullptr;
        return window;
    }
    // Moves the focus the way a user would and returns true when it has arrived, or false after 5
    // seconds. The find bar is reached through the page, so Ctrl+F is pressed from a known place.
    bool focusOn(frmBrowser* window, Place place) {
        switch (place) {
        case Place::AddressBox:
            FrontDoor::key(window, Qt::Key_A, Qt::AltModifier);
            return waitUntil([&] { return inAddressBox(window); }, 5000);
        case Place::Page:
            return clickAt(engineOf(window), QPoint(700, 300)) &&
                   waitUntil([&] { return inPage(window); }, 5000);
        case Place::FindBar:
            if (!focusOn(window, Place::Page))
                return false;
            FrontDoor::key(window, Qt::Key_F, Qt::ControlModifier);
            return waitUntil([&] { return inFindBar(window); }, 5000);
        }
        return false;
    }

private slots:
    void initTestCase() {
        server().route(QStringLiteral("/a"),
                       QByteArray("<html><head><title>Page A</title></head><body>A</body></html>"));
        server().route(QStringLiteral("/b"),
                       QByteArray("<html><head><title>Page B</title></head><body>B</body></html>"));
        // Far slower than any wait here: only a stop ends it in time.
        server().route(QStringLiteral("/slow"),
                       HttpServer::Response{200, "text/html", "<title>Slow</title>", 60000, {}});
    }

    // A new frame for each row and test, so that focus, zoom and history left by one key cannot
    // affect the next.
    void init() {
        startTest();
        QVERIFY(openFrame());
    }

    void cleanup() { endTest(); }

    void browserKeys_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Effect>("effect");
        // The modifiers are kept as int to match the table's int column; browserKeys turns them
        // back into Qt::KeyboardModifiers.
        const int none = Qt::NoModifier, alt = Qt::AltModifier, ctrl = Qt::ControlModifier,
                  shift = Qt::ShiftModifier;
        struct Row {
            const char* name;
            Place place;
            Qt::Key key;
            int modifiers;
            Effect effect;
        };
        // The same command is tried from several places because a text box or the page could take
        // the key for itself. Tab and Shift+Tab have the same result in each place: address box
        // and page are the two stops of a ring, so either direction leads to the other. Shift+Tab
        // is listed as Key_Backtab, the code Qt uses for it.
        const Row rows[] = {
            {"address Alt+Left", Place::AddressBox, Qt::Key_Left, alt, Effect::WentBack},
            {"page Alt+Left", Place::Page, Qt::Key_Left, alt, Effect::WentBack},
            {"find bar Alt+Left", Place::FindBar, Qt::Key_Left, alt, Effect::WentBack},
            {"address F5", Place::AddressBox, Qt::Key_F5, none, Effect::Reloaded},
            {"page F5", Place::Page, Qt::Key_F5, none, Effect::Reloaded},
            {"find bar Ctrl+R", Place::FindBar, Qt::Key_R, ctrl, Effect::Reloaded},
            {"address Ctrl+R", Place::AddressBox, Qt::Key_R, ctrl, Effect::Reloaded},
            {"address Esc", Place::AddressBox, Qt::Key_Escape, none, Effect::Stopped},
            {"page Esc", Place::Page, Qt::Key_Escape, none, Effect::Stopped},
            {"page Ctrl+L", Place::Page, Qt::Key_L, ctrl, Effect::AddressFocused},
            {"page Alt+D", Place::Page, Qt::Key_D, alt, Effect::AddressFocused},
            {"page F6", Place::Page, Qt::Key_F6, none, Effect::AddressFocused},
            {"find bar Ctrl+L", Place::FindBar, Qt::Key_L, ctrl, Effect::AddressFocused},
            {"address Ctrl+F", Place::AddressBox, Qt::Key_F, ctrl, Effect::FindFocused},
            {"address Ctrl+Plus", Place::AddressBox, Qt::Key_Plus, ctrl, Effect::ZoomedIn},
            {"address Tab", Place::AddressBox, Qt::Key_Tab, none, Effect::PageFocused},
            {"address Shift+Tab", Place::AddressBox, Qt::Key_Backtab, shift, Effect::PageFocused},
            {"page Tab", Place::Page, Qt::Key_Tab, none, Effect::AddressFocused},
            {"page Shift+Tab", Place::Page, Qt::Key_Backtab, shift, Effect::AddressFocused},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.place << int(row.key) << row.modifiers << row.effect;
    }

    void browserKeys() {
        QFETCH(Place, place);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(Effect, effect);
        frmBrowser* window = twoPages();
        QVERIFY(window);
        QVERIFY(focusOn(window, place));
        // Read after B has loaded and before the key, so a reload must give exactly fetched + 1
        // and the other effects must leave the count alone.
        const int fetched = server().hits(QStringLiteral("/b"));
        // The slow load is started by a script in the page, because typing an address would move
        // the focus away from the place under test.
        if (effect == Effect::Stopped) {
            const int slow = server().hits(QStringLiteral("/slow"));
            QVERIFY(runScript(engineOf(window), QStringLiteral("location.href = '/slow'; 1"))
                        .isValid());
            // The key may be pressed only when the request has reached the server; earlier there
            // might be no load to stop.
            QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/slow")), slow + 1,
                                      loadTimeout);
            QVERIFY(!idle(window));
        }

        FrontDoor::key(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        BrowserWindowProbe probe(window);
        switch (effect) {
        case Effect::WentBack:
            QVERIFY(waitLoaded(window, QStringLiteral("Page A")));
            QCOMPARE(probe.addressBox()->currentText(), address(QStringLiteral("/a")));
            break;
        case Effect::Reloaded:
            QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/b")), fetched + 1,
                                      loadTimeout);
            QVERIFY(waitLoaded(window, QStringLiteral("Page B")));
            break;
        case Effect::Stopped:
            // The answer takes 60 seconds, far longer than this wait, so the window can be idle in
            // time only if the load was stopped. The slow page never arrived, so caption and
            // address are still those of B.
            QTRY_VERIFY(idle(window));
            QCOMPARE(probe.caption(), QStringLiteral("Page B"));
            QCOMPARE(probe.engine()->locationURL(), address(QStringLiteral("/b")));
            break;
        case Effect::AddressFocused:
            QTRY_VERIFY(inAddressBox(window));
            // The whole text has to be selected, so that the next typing replaces the address.
            QCOMPARE(probe.addressBox()->lineEdit()->selectedText(),
                     probe.addressBox()->currentText());
            break;
        case Effect::FindFocused:
            QTRY_VERIFY(inFindBar(window));
            break;
        case Effect::PageFocused:
            QTRY_VERIFY(inPage(window));
            break;
        case Effect::ZoomedIn:
            // One step up from the normal factor 1.0. QCOMPARE compares doubles with a tolerance,
            // so 1.1 need not match to the last bit.
            QTRY_COMPARE(engineOf(window)->view()->zoomFactor(), 1.1);
            break;
        }
        // One command per key: nothing else was loaded or reloaded.
        if (effect != Effect::Reloaded)
            QCOMPARE(server().hits(QStringLiteral("/b")), fetched);
    }

    // The first Esc takes back what was typed in the box and leaves the
    // load alone; the second stops it.
    void escInAddressBoxRestoresThenStops() {
        frmBrowser* window = twoPages();
        QVERIFY(window);
        QVERIFY(focusOn(window, Place::Page));
        const int slow = server().hits(QStringLiteral("/slow"));
        QVERIFY(
            runScript(engineOf(window), QStringLiteral("location.href = '/slow'; 1")).isValid());
        QTRY_COMPARE_WITH_TIMEOUT(server().hits(QStringLiteral("/slow")), slow + 1, loadTimeout);
        BrowserWindowProbe probe(window);
        // The last argument leaves the text in the box without opening it, as the next check
        // confirms.
        typeAddress(window, QStringLiteral("half typed"), false);
        QCOMPARE(probe.addressBox()->currentText(), QStringLiteral("half typed"));

        FrontDoor::key(window, Qt::Key_Escape);
        // The box goes back to B and not to /slow, since B is still the page shown while the load
        // is pending.
        QCOMPARE(probe.addressBox()->currentText(), address(QStringLiteral("/b")));
        QVERIFY(inAddressBox(window));
        // Shows that the first Esc did not reach the load; without this check a key that did both
        // at once would pass.
        QVERIFY(!idle(window));

        FrontDoor::key(window, Qt::Key_Escape);
        QTRY_VERIFY(idle(window));
        QCOMPARE(probe.caption(), QStringLiteral("Page B"));
    }

    // Without a load Esc is the page's: a script there hears it.
    void escWithoutLoadReachesThePage() {
        frmBrowser* window = twoPages();
        QVERIFY(window);
        // The listener reports through the title, which the test can read as locationName(). The
        // closing 1 gives the script a valid result, as addEventListener itself returns nothing.
        QVERIFY(runScript(engineOf(window),
                          QStringLiteral("document.addEventListener('keydown', function(e) {"
                                         " if (e.key === 'Escape') document.title = 'heard'; });"
                                         " 1"))
                    .isValid());
        QVERIFY(focusOn(window, Place::Page));
        for (int attempt = 0;
             attempt < 10 && engineOf(window)->locationName() != QStringLiteral("heard");
             ++attempt) {
            FrontDoor::key(window, Qt::Key_Escape);
            // The key reaches the page's script asynchronously, so each press gets up to 2
            // seconds, and up to ten presses are made. Repeating is harmless, because the listener
            // sets the same title again.
            waitUntil([&] { return engineOf(window)->locationName() == QStringLiteral("heard"); },
                      2000);
        }
        QCOMPARE(engineOf(window)->locationName(), QStringLiteral("heard"));
    }
};

SKYLOFT_TEST_MAIN(tst_keys)
#include "tst_keys.moc"
