#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "ModalAnswer.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/PermissionBar.h"
#include "browser/frmBrowser.h"
#include "engine/WebEngineShared.h"
#include "settings/SettingsStore.h"
#include "settings/SitePermissions.h"
#include "shell/SitePermissionsDialog.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

#include <optional>

using Kind = SitePermissions::Kind;
Q_DECLARE_METATYPE(SitePermissions::Kind)
Q_DECLARE_METATYPE(std::optional<bool>)

// What a page may ask the user for (the location, notifications, the mouse
// pointer), asked in a bar over the page on the real engine: nothing is
// granted before the answer, the page sees the answer, a kept answer is
// given without asking, and the user can take a kept answer back.
class PageQuestionsTest : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // The site list shows itself over the top left of the first page.
    static constexpr const char* kAwayFromTheSiteList =
        "position:fixed;right:20px;bottom:20px;width:120px;height:60px";

    static PermissionBar* bar(frmBrowser* window) { return window->findChild<PermissionBar*>(); }
    static bool asking(frmBrowser* window) { return bar(window) && bar(window)->isVisible(); }
    static QString title(frmBrowser* window) {
        return BrowserWindowProbe(window).engine()->locationName();
    }
    QString site() const { return SitePermissions::siteOf(server().url(QStringLiteral("/"))); }
    static SettingsStore& store() { return testRoot().settings(); }

    // The page's own answer, read from its title.
    static bool pageSays(frmBrowser* window, const QString& expected) {
        const bool said = waitUntil([&] { return title(window) == expected; }, loadTimeout);
        if (!said)
            qWarning() << "the page says" << title(window) << "rather than" << expected;
        return said;
    }

    // Opens the page; a page that asks on a click is clicked.
    frmBrowser* openAsking(const QString& path) {
        frmBrowser* window = openLoaded(path, QStringLiteral("asking"));
        if (window && path == QLatin1String("/pointer"))
            WebEnginePageTools::click(BrowserWindowProbe(window).engine(), QStringLiteral("#ask"));
        return window;
    }

    static void answer(frmBrowser* window, bool allow, bool remember) {
        PermissionBar* question = bar(window);
        QVERIFY(question);
        if (remember)
            QVERIFY(FrontDoor::click(question->rememberBox()));
        QVERIFY(FrontDoor::click(allow ? question->allowButton() : question->blockButton()));
    }

private slots:
    void initTestCase() {
        const QByteArray location = "function ask() { navigator.geolocation.getCurrentPosition("
                                    "function() { document.title = 'located'; },"
                                    "function(e) { document.title = 'not located ' + e.code; }); }";
        server().route(QStringLiteral("/location"),
                       QByteArray("<title>asking</title><button id=ask onclick='ask()' style='") +
                           kAwayFromTheSiteList +
                           "'>again</button>"
                           "<script>" +
                           location + "ask();</script>");
        server().route(QStringLiteral("/notifications"),
                       QByteArray("<title>asking</title><script>Notification.requestPermission()"
                                  ".then(function(p) { document.title = p; });</script>"));
        server().route(QStringLiteral("/pointer"),
                       QByteArray() +
                           "<title>asking</title>"
                           "<button id=ask style='" +
                           kAwayFromTheSiteList +
                           "' onclick='document.body.requestPointerLock()'>lock</button>"
                           "<script>document.onpointerlockchange = function() {"
                           " document.title = 'locked'; };"
                           "document.onpointerlockerror = function() {"
                           " document.title = 'not locked'; };</script>");
        server().route(QStringLiteral("/both"),
                       "<title>asking</title><script>var said = [];"
                       "function say(s) { said.push(s); document.title = said.sort().join(); }"
                       "navigator.geolocation.getCurrentPosition(function() { say('located'); },"
                       " function(e) { say('not located ' + e.code); });"
                       "navigator.geolocation.getCurrentPosition(function() { say('located'); },"
                       " function(e) { say('not located ' + e.code); });"
                       "Notification.requestPermission().then(say);</script>");
        server().route(QStringLiteral("/elsewhere"), QByteArray("<title>Elsewhere</title>"));
    }

    void init() {
        startTest();
        // Each case starts as a new run would: the engine keeps an answer
        // for the rest of its run (in memory, on 6.8), and the cases share
        // one engine and one site.
        for (const Kind kind : {Kind::Location, Kind::Notifications, Kind::PointerLock})
            testRoot().engineShared().forgetPermission(site(), kind);
        QVERIFY(openFrame());
    }
    void cleanup() { endTest(); }

    // kind x Allow/Block x Remember: what the page reads, what the store
    // keeps, whether the next run asks, and that taking the kept answer back
    // in the dialog brings the question back.
    void answersReachThePageAndKeep_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("expected");
        QTest::newRow("location allowed, kept")
            << "/location" << Kind::Location << true << true << "not located 2";
        QTest::newRow("location allowed")
            << "/location" << Kind::Location << true << false << "not located 2";
        QTest::newRow("location blocked, kept")
            << "/location" << Kind::Location << false << true << "not located 1";
        QTest::newRow("location blocked")
            << "/location" << Kind::Location << false << false << "not located 1";
        QTest::newRow("notifications allowed, kept")
            << "/notifications" << Kind::Notifications << true << true << "granted";
        QTest::newRow("notifications blocked")
            << "/notifications" << Kind::Notifications << false << false << "denied";
        QTest::newRow("pointer allowed, kept")
            << "/pointer" << Kind::PointerLock << true << true << "locked";
        QTest::newRow("pointer blocked")
            << "/pointer" << Kind::PointerLock << false << false << "not locked";
    }
    void answersReachThePageAndKeep() {
        QFETCH(QString, path);
        QFETCH(Kind, kind);
        QFETCH(bool, allow);
        QFETCH(bool, remember);
        QFETCH(QString, expected);

        frmBrowser* first = openAsking(path);
        QVERIFY(first);
        QTRY_VERIFY_WITH_TIMEOUT(asking(first), loadTimeout);
        QVERIFY2(bar(first)->text().contains(PermissionBar::siteName(site())),
                 qPrintable(bar(first)->text()));
        // Nothing is granted while the question stands.
        QCOMPARE(title(first), QStringLiteral("asking"));
        answer(first, allow, remember);
        QVERIFY(pageSays(first, expected));
        QVERIFY(!asking(first));
        QCOMPARE(SitePermissions(store()).remembered(site(), kind),
                 remember ? std::optional<bool>(allow) : std::nullopt);

        // The next run's engine has kept nothing of this one.
        testRoot().engineShared().forgetPermission(site(), kind);
        frmBrowser* second = openAsking(path);
        QVERIFY(second);
        if (!remember) {
            QTRY_VERIFY_WITH_TIMEOUT(asking(second), loadTimeout);
            answer(second, allow, false);
            QVERIFY(pageSays(second, expected));
            return;
        }
        QVERIFY(pageSays(second, expected));
        QVERIFY(!bar(second));

        // Taken back in View > Site Permissions..., the answer is asked for
        // again.
        QStringList listed;
        ModalAnswer<SitePermissionsDialog> removal([&](SitePermissionsDialog* dialog) {
            QTreeWidget* list = dialog->list();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                listed << list->topLevelItem(i)->text(0) + QLatin1Char(' ') +
                              list->topLevelItem(i)->text(1);
            QVERIFY(FrontDoor::activate(dialog));
            FrontDoor::key(dialog, Qt::Key_A, Qt::AltModifier);
            FrontDoor::key(dialog, Qt::Key_R, Qt::AltModifier);
            // A button's access key clicks it a moment later, as it shows
            // the press.
            QVERIFY(waitUntil([list] { return list->topLevelItemCount() == 0; }, 5000));
            FrontDoor::key(dialog, Qt::Key_Escape);
        });
        QVERIFY(FrontDoor::chooseMenu(frame(), Qt::Key_V, Qt::Key_P));
        QVERIFY(removal.seen());
        QVERIFY(removal.answeredInTime());
        QCOMPARE(listed,
                 QStringList{site() + QLatin1Char(' ') + SitePermissionsDialog::kindText(kind)});
        QCOMPARE(SitePermissions(store()).remembered(site(), kind), std::nullopt);
        QVERIFY(SitePermissions(store()).answers().isEmpty());
        frmBrowser* third = openAsking(path);
        QVERIFY(third);
        QTRY_VERIFY_WITH_TIMEOUT(asking(third), loadTimeout);
        QCOMPARE(title(third), QStringLiteral("asking"));
    }

    // Two kinds asked at once wait in one bar, one after the other; the
    // same question asked twice is asked once.
    void questionsWaitInOneBar() {
        frmBrowser* window = openLoaded(QStringLiteral("/both"), QStringLiteral("asking"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(asking(window), loadTimeout);
        const QString firstQuestion = bar(window)->text();
        QVERIFY(FrontDoor::click(bar(window)->allowButton()));
        QTRY_VERIFY(bar(window)->text() != firstQuestion);
        QVERIFY(asking(window));
        // By keyboard: from the address box, Tab goes into the bar (Allow),
        // Tab again to Block, and Space presses it.
        FrontDoor::key(window, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(BrowserWindowProbe(window).addressBox()->hasFocus());
        FrontDoor::key(window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bar(window)->allowButton());
        FrontDoor::key(window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bar(window)->blockButton());
        FrontDoor::key(window, Qt::Key_Space);
        QTRY_VERIFY(!asking(window));
        // Location first: its two requests share the one answer. The
        // notifications stay blocked although the location was allowed
        // while they waited. The 6.8 engine can only tell a site one answer
        // for all it waits for, and Block goes first there.
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QVERIFY(pageSays(window, QStringLiteral("denied,not located 1,not located 1")));
#else
        QVERIFY(pageSays(window, QStringLiteral("denied,not located 2,not located 2")));
#endif
        // Either way the Allow holds for the rest of the load: asked again,
        // the page has its location without a question.
        WebEnginePageTools::runScript(
            BrowserWindowProbe(window).engine(),
            QStringLiteral("said = []; navigator.geolocation.getCurrentPosition("
                           "function() { say('located'); },"
                           " function(e) { say('not located ' + e.code); });"));
        QVERIFY(pageSays(window, QStringLiteral("not located 2")));
        QVERIFY(!asking(window));
    }

    // A kept Allow answers its own kind only: the user's Block for the
    // question that stood beside it holds, and the kept Allow holds too.
    void keptAnswerAllowsNothingElse() {
        QVERIFY(SitePermissions(store()).remember(site(), Kind::Notifications, true));
        frmBrowser* window = openLoaded(QStringLiteral("/both"), QStringLiteral("asking"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(asking(window), loadTimeout);
        QVERIFY(FrontDoor::click(bar(window)->blockButton()));
        QTRY_VERIFY(!asking(window));
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QVERIFY(pageSays(window, QStringLiteral("denied,not located 1,not located 1")));
#else
        QVERIFY(pageSays(window, QStringLiteral("granted,not located 1,not located 1")));
#endif
        WebEnginePageTools::runScript(
            BrowserWindowProbe(window).engine(),
            QStringLiteral("said = []; Notification.requestPermission().then(say);"));
        QVERIFY(pageSays(window, QStringLiteral("granted")));
        QVERIFY(!asking(window));
    }

    // Closing the bar, or leaving the page, blocks for now and keeps
    // nothing; the page that asks again in the same load is not asked.
    void leavingTheQuestionBlocks_data() {
        QTest::addColumn<bool>("navigate");
        QTest::newRow("the bar is closed") << false;
        QTest::newRow("the page is left") << true;
    }
    void leavingTheQuestionBlocks() {
        QFETCH(bool, navigate);
        frmBrowser* window = openAsking(QStringLiteral("/location"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(asking(window), loadTimeout);
        if (navigate) {
            QVERIFY(FrontDoor::activate(window));
            typeAddress(window, address(QStringLiteral("/elsewhere")));
            QVERIFY(waitLoaded(window, QStringLiteral("Elsewhere")));
            QVERIFY(!asking(window));
        } else {
            QVERIFY(FrontDoor::click(bar(window)->closeButton()));
            QVERIFY(pageSays(window, QStringLiteral("not located 1")));
            QVERIFY(!asking(window));
            // Asked again in the same load: the same answer, no question.
            WebEnginePageTools::runScript(BrowserWindowProbe(window).engine(),
                                          QStringLiteral("document.title = 'again'"));
            QVERIFY(WebEnginePageTools::click(BrowserWindowProbe(window).engine(),
                                              QStringLiteral("#ask")));
            QVERIFY(pageSays(window, QStringLiteral("not located 1")));
            QVERIFY(!asking(window));
        }
        QVERIFY(SitePermissions(store()).answers().isEmpty());
    }

    // The store is outside input: an entry this program could not have
    // written grants nothing, lists nothing and breaks nothing.
    void damagedKeptAnswersGrantNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        const QString site = SitePermissions::siteOf(server().url(QStringLiteral("/")));
        QTest::newRow("a kept answer") << site + " location"
                                       << "allow" << true;
        QTest::newRow("capitals") << site + " location"
                                  << "ALLOW" << false;
        QTest::newRow("space after") << site + " location"
                                     << "allow " << false;
        QTest::newRow("a number") << site + " location"
                                  << "1" << false;
        QTest::newRow("a NUL") << site + " location" << QStringLiteral("allow\u0000") << false;
        QTest::newRow("no kind") << site << "allow" << false;
        QTest::newRow("unknown kind") << site + " teleport"
                                      << "allow" << false;
        QTest::newRow("no port") << QStringLiteral("http://127.0.0.1 location") << "allow" << false;
        QTest::newRow("no scheme")
            << QStringLiteral("127.0.0.1:%1 location").arg(server().port()) << "allow" << false;
        QTest::newRow("a path") << site + "/x location"
                                << "allow" << false;
        QTest::newRow("very long") << site + QString(100000, QLatin1Char('x')) + " location"
                                   << "allow" << false;
    }
    void damagedKeptAnswersGrantNothing() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QVERIFY(store().writeSetting(QStringLiteral("SKYLOFT"), QStringLiteral("SitePermissions"),
                                     key, value));
        SitePermissions permissions(store());
        QCOMPARE(permissions.answers().size(), valid ? 1 : 0);
        QCOMPARE(permissions.remembered(site(), Kind::Location),
                 valid ? std::optional<bool>(true) : std::nullopt);
        if (valid)
            return;
        frmBrowser* window = openAsking(QStringLiteral("/location"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(asking(window), loadTimeout);
        QCOMPARE(title(window), QStringLiteral("asking"));
    }

    // The bar lies over the page, but leaves the traffic light whole.
    void theLightStaysWhole() {
        frmBrowser* window = openAsking(QStringLiteral("/location"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(asking(window), loadTimeout);
        BrowserWindowProbe probe(window);
        QVERIFY(bar(window)->geometry().intersects(probe.engineArea()->geometry()));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(!bar(window)->geometry().intersects(probe.picture(i)->geometry()),
                     qPrintable(QString::number(i)));
    }
};

SKYLOFT_TEST_MAIN_AS_PROGRAM(PageQuestionsTest)
#include "tst_pagequestions.moc"
