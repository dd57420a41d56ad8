// A page nobody can see, with the real engine: it is told it is hidden and
// its animation frames stop; left hidden it is frozen, then let go of, and
// it comes back when seen again. Pages that must keep running are left
// alone.

#include "TestMain.h"

#include "AudioFiles.h"
#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/NotRespondingBar.h"
#include "browser/frmBrowser.h"
#include "common/AppInfo.h"
#include "engine/WebEngine.h"
#include "engine/WebEngineFullScreen.h"
#include "settings/SettingsStore.h"
#include "shell/frmMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>

namespace {

using Lifecycle = QWebEnginePage::LifecycleState;

// Counts its animation frames, and whether it was ever told it is hidden.
const QByteArray kAnimated = "<html><head><title>Animated</title></head><body><script>"
                             "var frames = 0;"
                             "function tick() { ++frames; requestAnimationFrame(tick); }"
                             "requestAnimationFrame(tick);"
                             "</script>moving</body></html>";

QByteArray titled(const char* title) {
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + title +
           "</body></html>";
}

enum class Hiding { Covered, Minimized, FrameMinimized };

} // namespace

Q_DECLARE_METATYPE(Hiding)

class tst_hiddenpages : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    static constexpr int kLifecycleTimeout = 30000;

    static WebEngine* engineOf(frmBrowser* window) {
        return qobject_cast<WebEngine*>(BrowserWindowProbe(window).engine());
    }
    static QWebEnginePage* pageOf(frmBrowser* window) { return engineOf(window)->view()->page(); }
    static QMdiSubWindow* subOf(frmBrowser* window) {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }
    static QVariant read(frmBrowser* window, const char* script) {
        return WebEnginePageTools::runScript(engineOf(window), QLatin1String(script));
    }
    static bool visibilityIs(frmBrowser* window, const char* state) {
        return read(window, "document.visibilityState").toString() == QLatin1String(state);
    }
    static int frames(frmBrowser* window) { return read(window, "frames").toInt(); }

    void setDelays(const QString& freeze, const QString& discard) {
        SettingsStore& store = testRoot().settings();
        QVERIFY(store.writeSetting(AppInfo::title(), QStringLiteral("Settings"),
                                   QStringLiteral("HiddenFreezeSeconds"), freeze));
        QVERIFY(store.writeSetting(AppInfo::title(), QStringLiteral("Settings"),
                                   QStringLiteral("HiddenDiscardSeconds"), discard));
    }

    static bool rendererGone(qint64 pid) {
        return waitUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, kLifecycleTimeout);
    }

private slots:
    void initTestCase() {
        // What the tests click lies clear of the site list, which shows
        // itself over the left of the page at the first completed load.
        server().route(QStringLiteral("/animated"), kAnimated);
        server().route(QStringLiteral("/one"), titled("One"));
        server().route(QStringLiteral("/two"), titled("Two"));
        server().route(QStringLiteral("/cover"), titled("Cover"));
        server().route(QStringLiteral("/plain"), titled("Plain"));
        server().route(
            QStringLiteral("/form"),
            QByteArray("<html><head><title>Form</title></head>"
                       "<body style='margin-left:260px'>"
                       "<textarea id=t style='width:120px;height:80px'></textarea></body></html>"));
        server().route(QStringLiteral("/tone.wav"),
                       AudioFiles::servedWithRanges(AudioFiles::wav(4), "audio/wav"));
        server().route(QStringLiteral("/sound"),
                       QByteArray("<html><head><title>Sound</title></head>"
                                  "<body style='margin-left:260px'>"
                                  "<audio id=a src='/tone.wav' loop></audio>"
                                  "<button id=b style='font-size:60px'"
                                  " onclick=\"document.getElementById('a').play()\">play</button>"
                                  "</body></html>"));
        server().route(QStringLiteral("/slow"),
                       HttpServer::Response{200, "text/html", titled("Slow"), 60000, {}});
        server().route(QStringLiteral("/video"),
                       QByteArray("<html><head><title>Video</title></head>"
                                  "<body style='margin-left:260px'>"
                                  "<button id=enter style='font-size:60px'"
                                  " onclick='document.documentElement.requestFullscreen()'>"
                                  "enter</button></body></html>"));
        server().route(QStringLiteral("/clickloop"),
                       QByteArray("<html><head><title>Quiet</title></head>"
                                  "<body style='margin-left:260px'>"
                                  "<button id=b style='font-size:60px'"
                                  " onclick='for (;;) {}'>loop</button></body></html>"));
    }

    void init() {
        startTest();
        QVERIFY(openFrame());
    }

    void cleanup() { endTest(); }

    void hiddenPageIsToldSo_data() {
        QTest::addColumn<Hiding>("hiding");
        QTest::newRow("covered by a maximised window") << Hiding::Covered;
        QTest::newRow("minimised") << Hiding::Minimized;
        QTest::newRow("frame minimised") << Hiding::FrameMinimized;
    }

    // What the page reads: its visibility and its animation frames, which
    // stop while it is hidden and run again once it is seen.
    void hiddenPageIsToldSo() {
        QFETCH(Hiding, hiding);
        frmBrowser* window = openLoaded(QStringLiteral("/animated"), QStringLiteral("Animated"));
        QVERIFY(visibilityIs(window, "visible"));
        const int before = frames(window);
        QTRY_VERIFY_WITH_TIMEOUT(frames(window) > before, loadTimeout);

        frmBrowser* cover = nullptr;
        switch (hiding) {
        case Hiding::Covered:
            cover = openLoaded(QStringLiteral("/cover"), QStringLiteral("Cover"));
            QVERIFY(subOf(cover)->isMaximized());
            break;
        case Hiding::Minimized:
            subOf(window)->showMinimized();
            break;
        case Hiding::FrameMinimized:
            frame()->showMinimized();
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(visibilityIs(window, "hidden"), loadTimeout);
        // Nothing more is drawn: the count stands still while hidden.
        const int hidden = frames(window);
        QTest::qWait(700);
        QCOMPARE(frames(window), hidden);

        switch (hiding) {
        case Hiding::Covered:
            QVERIFY(FrontDoor::bringToFront(window));
            break;
        case Hiding::Minimized:
            subOf(window)->showMaximized();
            break;
        case Hiding::FrameMinimized:
            frame()->showNormal();
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(visibilityIs(window, "visible"), loadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(frames(window) > hidden, loadTimeout);
        if (cover)
            QTRY_VERIFY_WITH_TIMEOUT(visibilityIs(cover, "hidden"), loadTimeout);
    }

    // Frozen after the first delay, let go of after the second: its
    // renderer ends, the window keeps its page's address, title and
    // history; seen again it loads the page again and Back still works.
    void longHiddenPageIsLetGoAndComesBack() {
        setDelays(QStringLiteral("1"), QStringLiteral("3"));
        frmBrowser* window = openLoaded(QStringLiteral("/one"), QStringLiteral("One"));
        typeAddress(window, address(QStringLiteral("/two")));
        QVERIFY(waitLoaded(window, QStringLiteral("Two")));
        const qint64 renderer = engineOf(window)->rendererPid();
        QVERIFY(renderer > 0);
        const int loadsOfTwo = server().hits(QStringLiteral("/two"));

        openLoaded(QStringLiteral("/cover"), QStringLiteral("Cover"));
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(window)->lifecycleState(), Lifecycle::Frozen,
                                  kLifecycleTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(window)->lifecycleState(), Lifecycle::Discarded,
                                  kLifecycleTimeout);
        QVERIFY2(rendererGone(renderer), "the discarded page's renderer is still running");
        QCOMPARE(BrowserWindowProbe(window).caption(), QStringLiteral("Two"));
        QCOMPARE(engineOf(window)->locationURL(), address(QStringLiteral("/two")));
        QCOMPARE(server().hits(QStringLiteral("/two")), loadsOfTwo);

        QVERIFY(FrontDoor::bringToFront(window));
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(window)->lifecycleState(), Lifecycle::Active,
                                  kLifecycleTimeout);
        QVERIFY(waitLoaded(window, QStringLiteral("Two")));
        QTRY_VERIFY(server().hits(QStringLiteral("/two")) > loadsOfTwo);
        QVERIFY(visibilityIs(window, "visible"));

        BrowserWindowProbe probe(window);
        QVERIFY(FrontDoor::click(
            probe.toolbar()->widgetForAction(probe.button(QStringLiteral("Back")))));
        QVERIFY(waitLoaded(window, QStringLiteral("One")));
        // The page that came back goes where the user sends it.
        typeAddress(window, address(QStringLiteral("/plain")));
        QVERIFY(waitLoaded(window, QStringLiteral("Plain")));
    }

    void delaysThatDoNotFreeze_data() {
        QTest::addColumn<QString>("freeze");
        QTest::addColumn<QString>("discard");
        QTest::newRow("never") << "0"
                               << "0";
        QTest::newRow("not numbers: the defaults") << "soon"
                                                   << "-1";
    }

    // Nothing happens within seconds of hiding: the wait is for something
    // that must not come.
    void delaysThatDoNotFreeze() {
        QFETCH(QString, freeze);
        QFETCH(QString, discard);
        setDelays(freeze, discard);
        frmBrowser* window = openLoaded(QStringLiteral("/one"), QStringLiteral("One"));
        openLoaded(QStringLiteral("/cover"), QStringLiteral("Cover"));
        QTRY_VERIFY_WITH_TIMEOUT(visibilityIs(window, "hidden"), loadTimeout);
        QTest::qWait(3000);
        QCOMPARE(pageOf(window)->lifecycleState(), Lifecycle::Active);
        QVERIFY(visibilityIs(window, "hidden"));
    }

    // Text typed into a form and not sent yet would be lost with the
    // page: the engine lets such a page be frozen, never let go of, and
    // shown again it still holds the text.
    void unsentFormTextIsNeverLetGo() {
        setDelays(QStringLiteral("1"), QStringLiteral("2"));
        frmBrowser* form = openLoaded(QStringLiteral("/form"), QStringLiteral("Form"));
        // Into the page as a user goes there: from the address box, Tab.
        FrontDoor::key(form, Qt::Key_A, Qt::AltModifier);
        const auto inField = [form] {
            return read(form, "document.activeElement.id").toString() == QLatin1String("t");
        };
        for (int tab = 0; tab < 4 && !inField(); ++tab) {
            FrontDoor::key(form, Qt::Key_Tab);
            waitUntil(inField, 500);
        }
        QVERIFY(inField());
        // The first keys after the focus moves can be lost on their way to
        // the renderer: a key at a time until the field shows one.
        const auto typed = [form] {
            return read(form, "document.getElementById('t').value").toString();
        };
        for (int key = 0; key < 20 && typed().isEmpty(); ++key) {
            QTest::keyClick(FrontDoor::topLevel(form), 'x');
            waitUntil([&typed] { return !typed().isEmpty(); }, 500);
        }
        const QString draft = typed();
        QVERIFY(!draft.isEmpty());
        const int loadsOfForm = server().hits(QStringLiteral("/form"));

        frmBrowser* plain = openLoaded(QStringLiteral("/plain"), QStringLiteral("Plain"));
        openLoaded(QStringLiteral("/cover"), QStringLiteral("Cover"));
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(plain)->lifecycleState(), Lifecycle::Discarded,
                                  kLifecycleTimeout);
        QCOMPARE(pageOf(form)->lifecycleState(), Lifecycle::Frozen);

        QVERIFY(FrontDoor::bringToFront(form));
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(form)->lifecycleState(), Lifecycle::Active,
                                  kLifecycleTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(visibilityIs(form, "visible"), loadTimeout);
        QCOMPARE(typed(), draft);
        QCOMPARE(server().hits(QStringLiteral("/form")), loadsOfForm);
    }

    void pageThatMustRunStaysActive_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("click");
        QTest::newRow("playing sound") << "/sound"
                                       << "Sound"
                                       << "#b";
        QTest::newRow("loading") << "/slow" << QString() << QString();
        QTest::newRow("not responding") << "/clickloop"
                                        << "Quiet"
                                        << "#b";
        QTest::newRow("a question open") << "/one"
                                         << "One" << QString();
        QTest::newRow("full screen") << "/video"
                                     << "Video"
                                     << "#enter";
    }

    // Hidden beside a plain page, it is still active when the plain page
    // has been let go of.
    void pageThatMustRunStaysActive() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, click);
        setDelays(QStringLiteral("1"), QStringLiteral("2"));
        frmBrowser* held = title.isEmpty() ? openWindow(path) : openLoaded(path, title);
        if (!click.isEmpty())
            QVERIFY(WebEnginePageTools::click(engineOf(held), click));
        if (path == QLatin1String("/sound"))
            QTRY_VERIFY_WITH_TIMEOUT(pageOf(held)->recentlyAudible(), loadTimeout);
        if (path == QLatin1String("/video"))
            QTRY_VERIFY_WITH_TIMEOUT(engineOf(held)->fullScreen()->active(), loadTimeout);
        if (path == QLatin1String("/clickloop"))
            QTRY_VERIFY_WITH_TIMEOUT(held->findChild<NotRespondingBar*>() &&
                                         held->findChild<NotRespondingBar*>()->isVisible(),
                                     loadTimeout);

        if (path == QLatin1String("/one")) {
            // As the engine asks for a log-in: modal, over the page's view.
            auto* question =
                new QMessageBox(QMessageBox::Question, QStringLiteral("Log in"),
                                QStringLiteral("?"), QMessageBox::Cancel, engineOf(held)->view());
            question->setWindowModality(Qt::ApplicationModal);
            question->show();
            QTRY_VERIFY(QApplication::activeModalWidget() == question);
        }

        frmBrowser* plain = openLoaded(QStringLiteral("/plain"), QStringLiteral("Plain"));
        openLoaded(QStringLiteral("/cover"), QStringLiteral("Cover"));
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(plain)->lifecycleState(), Lifecycle::Discarded,
                                  kLifecycleTimeout);
        QCOMPARE(pageOf(held)->lifecycleState(), Lifecycle::Active);
        // Full screen, the page is seen whatever covers its window.
        if (path == QLatin1String("/video"))
            QVERIFY(visibilityIs(held, "visible"));
        else
            QVERIFY(!pageOf(held)->isVisible());
    }
};

SKYLOFT_TEST_MAIN_AS_PROGRAM(tst_hiddenpages)
#include "tst_hiddenpages.moc"
