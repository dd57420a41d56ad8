#include "TestMain.h"

#include "BrowserWindowProbe.h"
#include "DispatchFixture.h"
#include "EngineEventLog.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "RecordedPrompts.h"
#include "ScriptedEngine.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"

using namespace WebEnginePageTools;

// What becomes of the address box text: Enter plays or launches a media or
// plug-in text and loads nothing; the beginning of a download dispatches
// the box text only for the load of that very text, so a text left in the
// box is never played or launched again by later loads.
class tst_dispatchboxtext : public DispatchFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startServer(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void downloadBeginReplaysNothing_data();
    void downloadBeginReplaysNothing();
    void windowStartingAtADispatchedAddressActsOnce_data();
    void windowStartingAtADispatchedAddressActsOnce();
    void selfReloadingPageDoesNotRestartTheProgram_data();
    void selfReloadingPageDoesNotRestartTheProgram();
    void enterDispatchesTheBoxText_data();
    void enterDispatchesTheBoxText();
    void enterOnLookalikesIsNavigated_data();
    void enterOnLookalikesIsNavigated();
};

void tst_dispatchboxtext::downloadBeginReplaysNothing_data() {
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("loading"); // null: no navigation was reported
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("played");
    QTest::addColumn<QStringList>("questions");
    const QString page = QStringLiteral("http://a.example/page");
    const QString other = QStringLiteral("http://a.example/other");
    const QString song = address(QStringLiteral("/song.ram"));
    const QString camera = address(QStringLiteral("/camera"));
    const QString pluginCamera = QStringLiteral("plugin://camera");
    const QStringList none;

    QTest::newRow("ordinary text, its own load")
        << page << page << false << false << QString() << none;
    QTest::newRow("ordinary text, another load")
        << page << other << false << false << QString() << none;
    QTest::newRow("media text, its own load") << song << song << false << true << song << none;
    QTest::newRow("media text, another load")
        << song << other << false << false << QString() << none;
    QTest::newRow("media text, a frame loads it")
        << camera << camera << true << true << camera << none;
    QTest::newRow("media text, no navigation reported")
        << camera << QString() << false << false << QString() << none;
    QTest::newRow("plug-in text, its own load")
        << unregistered << unregistered << false << true << QString() << QStringList{asked};
    QTest::newRow("plug-in text, another load")
        << unregistered << other << false << false << QString() << none;
    QTest::newRow("plug-in text, no navigation reported")
        << unregistered << QString() << false << false << QString() << none;
    QTest::newRow("plug-in text ending in ra, its own load")
        << pluginCamera << pluginCamera << false << true << pluginCamera << none;
    QTest::newRow("upper-case RAM, its own load")
        << QStringLiteral("http://a.example/x.RAM") << QStringLiteral("http://a.example/x.RAM")
        << false << false << QString() << none;
    QTest::newRow("capital Plugin, its own load")
        << QStringLiteral("Plugin://abc") << QStringLiteral("Plugin://abc") << false << false
        << QString() << none;
}

// With a scripted engine: the navigation hooks act on the address that is
// loading, and the beginnings of downloads that follow add nothing. The
// page's hook never lets a media or plug-in address load, so no download
// is ever the load of such a box text.
void tst_dispatchboxtext::downloadBeginReplaysNothing() {
    QFETCH(QString, boxText);
    QFETCH(QString, loading);
    QFETCH(bool, frame);
    QFETCH(bool, cancelled);
    QFETCH(QString, played);
    QFETCH(QStringList, questions);
    auto* engine = new ScriptedEngine;
    auto* window = new frmBrowser(testRoot(), engine);
    BrowserWindowProbe probe(window);
    probe.plugins().setPrompts(std::make_unique<RecordedPrompts>(false, &prompts));
    window->showModeless();
    probe.addressBox()->setEditText(boxText);

    if (!loading.isNull()) {
        bool cancel = false;
        if (frame)
            emit engine->frameBeforeNavigate(loading, &cancel, true);
        else
            emit engine->beforeNavigate(loading, &cancel, true);
        QCOMPARE(cancel, cancelled);
    }
    QCOMPARE(audioSource(), played);
    // A plug-in acts once the hook has returned.
    QTRY_COMPARE(prompts, questions);
    quietFor(Quiet::kQueuedChainMs, "the plug-in asks only once");
    QCOMPARE(prompts, questions);

    // A replay would bring the closed audio window back.
    closeAudioWindow();
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    prompts.clear();
    for (int i = 0; i < 3; ++i)
        emit engine->downloadBegin();
    quietFor(Quiet::kQueuedChainMs, "no replay brings the audio window back");
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QVERIFY(prompts.isEmpty());
    QVERIFY(engine->calls.isEmpty());
    QCOMPARE(probe.addressBox()->currentText(), boxText);
    QCOMPARE(browserWindows().size(), 1);
}

void tst_dispatchboxtext::windowStartingAtADispatchedAddressActsOnce_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("caption");
    QTest::newRow("metafile") << "/song.ram"
                              << "Real Audio";
    QTest::newRow("ends in the word camera") << "/camera"
                                             << "Real Audio";
    QTest::newRow("registered plug-in") << registered << "Plugin";
    QTest::newRow("unregistered plug-in") << unregistered << "Plugin";
}

// A new window whose starting address is played or launched: its engine is
// asked to load exactly the text in its box, and yet it acts only once.
void tst_dispatchboxtext::windowStartingAtADispatchedAddressActsOnce() {
    QFETCH(QString, start);
    QFETCH(QString, caption);
    openFrame();
    registerPlugin(registered);
    const QString url = resolve(start);
    frmBrowser* window = openWindow(url);
    BrowserWindowProbe probe(window);
    QTRY_COMPARE_WITH_TIMEOUT(probe.caption(), caption, loadTimeout);
    QTRY_VERIFY(!probe.timer()->isActive() && !probe.engine()->busy());
    quietFor(Quiet::kReloadChainMs, "the window acts on its address only once");

    QCOMPARE(probe.addressBox()->currentText(), url);
    QCOMPARE(probe.addressBox()->count(), 1);
    QCOMPARE(browserWindows().size(), 1);
    if (start.startsWith(QLatin1Char('/'))) {
        QCOMPARE(audioSource(), url);
        QCOMPARE(engineHits(start), 0);
        QVERIFY(playerHits(start) > 0);
        // The player reads a metafile once for every address it is given.
        if (start == QLatin1String("/song.ram"))
            QCOMPARE(playerHits(start), 1);
        QVERIFY(prompts.isEmpty());
        QVERIFY(markerLines().isEmpty());
    } else {
        QCOMPARE(testRoot().existingAudioWindow(), nullptr);
        const bool known = start == registered;
        QCOMPARE(markerLines(), known ? QStringList{QStringLiteral("0")} : QStringList());
        QCOMPARE(prompts, known ? QStringList() : QStringList{asked});
    }
}

void tst_dispatchboxtext::selfReloadingPageDoesNotRestartTheProgram_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("refresh after 0 seconds") << "/reload-meta";
    QTest::newRow("location.reload()") << "/reload-script";
}

// The user starts the program from the box, and keeps putting the plug-in
// address back there while the page reloads itself again and again: the
// program started once, and no reload starts it again.
void tst_dispatchboxtext::selfReloadingPageDoesNotRestartTheProgram() {
    QFETCH(QString, path);
    openFrame();
    registerPlugin(registered);
    frmBrowser* window = openLoaded(path, QStringLiteral("Settled"));
    BrowserWindowProbe probe(window);

    typeAddress(window, registered);
    QTRY_COMPARE_WITH_TIMEOUT(markerLines(), QStringList{QStringLiteral("0")}, loadTimeout);
    QCOMPARE(probe.addressBox()->currentText(), registered);

    // The user puts the address back whenever the window has written the
    // page's address over it. Where that happens depends on the engine: Qt
    // 6.4's engine asks about a zero-second refresh after the page's load
    // has ended, newer ones (6.8) while it is still loading, so that the end
    // of that load, which shows the page's address in the box, comes between
    // the question and the beginning of the next load. Either way the box
    // holds the plug-in address when every reload begins.
    EngineEventLog log(probe.engine());
    const auto putBack = [&] { probe.addressBox()->setEditText(registered); };
    log.onBeforeNavigate = [&](const QString&) { putBack(); };
    connect(probe.engine(), &BrowserEngine::navigateComplete, &log, putBack);
    QStringList boxAtDownloadBegin;
    connect(probe.engine(), &BrowserEngine::downloadBegin, &log,
            [&] { boxAtDownloadBegin << probe.addressBox()->currentText(); });
    const int loadsBefore = engineHits(path);
    setReloads(4);
    runScript(probe.engine(), QStringLiteral("location.reload()"));
    QTRY_COMPARE_WITH_TIMEOUT(engineHits(path), loadsBefore + 5, loadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(probe.engine()->locationName() == QLatin1String("Settled") &&
                                 !probe.engine()->busy(),
                             loadTimeout);
    quietFor(Quiet::kPageAfterlifeMs, "the reloads set off nothing more");

    QVERIFY2(boxAtDownloadBegin.count(registered) >= 3,
             qPrintable(boxAtDownloadBegin.join(QLatin1Char(' '))));
    QCOMPARE(markerLines(), QStringList{QStringLiteral("0")});
    QVERIFY(prompts.isEmpty());
}

void tst_dispatchboxtext::enterDispatchesTheBoxText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("played");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("caption");
    const QStringList none;
    const QStringList once{QStringLiteral("0")};
    QTest::newRow("metafile") << "/song.ram" << false << true << none << none << "Real Audio";
    QTest::newRow("ends in the word camera")
        << "/camera" << false << true << none << none << "Real Audio";
    QTest::newRow("plug-in address ending in ra")
        << "plugin://camera" << false << true << none << none << "Real Audio";
    QTest::newRow("registered plug-in") << registered << false << false << once << none << "Plugin";
    QTest::newRow("unregistered plug-in, No")
        << unregistered << false << false << none << QStringList{asked} << "Plugin";
    QTest::newRow("unregistered plug-in, Yes")
        << unregistered << true << false << none
        << QStringList{asked, QStringLiteral("tell|SKYLOFT|http://abc.exe")} << "Plugin";
}

// Typing alone does nothing; Enter plays or launches the box text, sets the
// busy timer going and loads nothing.
void tst_dispatchboxtext::enterDispatchesTheBoxText() {
    QFETCH(QString, typed);
    QFETCH(bool, answerYes);
    QFETCH(bool, played);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, questions);
    QFETCH(QString, caption);
    openFrame();
    registerPlugin(registered);
    frmBrowser* window = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"), answerYes);
    BrowserWindowProbe probe(window);
    EngineEventLog log(probe.engine());
    const QString text = resolve(typed);

    typeAddress(window, text, false);
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QVERIFY(prompts.isEmpty());
    QVERIFY(!probe.timer()->isActive());
    QStringList captions;
    connect(window, &QWidget::windowTitleChanged, &log,
            [&](const QString& title) { captions << title; });
    FrontDoor::key(window, Qt::Key_Return);
    QCOMPARE(audioSource(), played ? text : QString());
    QCOMPARE(prompts, questions);
    QTRY_COMPARE_WITH_TIMEOUT(markerLines(), starts, loadTimeout);
    QTRY_COMPARE(probe.caption(), caption);
    QTRY_VERIFY(!probe.timer()->isActive());
    // Only the busy timer that Enter set going gives the caption by rule.
    QCOMPARE(captions, QStringList{caption});

    quietFor(Quiet::kPageAfterlifeMs, "Enter starts the plug-in only once");
    QCOMPARE(markerLines(), starts);
    QCOMPARE(prompts, questions);
    QCOMPARE(log.count(QStringLiteral("beforeNavigate")), 0);
    QCOMPARE(log.count(QStringLiteral("downloadBegin")), 0);
    QCOMPARE(probe.engine()->locationURL(), address(QStringLiteral("/links")));
    QCOMPARE(probe.addressBox()->currentText(), text);
    QCOMPARE(probe.addressBox()->count(), 1);
    if (typed.startsWith(QLatin1Char('/')))
        QCOMPARE(engineHits(typed), 0);
    QList<frmBrowser*> opened = browserWindows();
    opened.removeAll(window);
    QCOMPARE(opened.size(), answerYes ? 1 : 0);
    if (answerYes)
        QCOMPARE(opened.first()->StartingAddress, QStringLiteral("http://abc.exe"));
}

void tst_dispatchboxtext::enterOnLookalikesIsNavigated_data() {
    QTest::addColumn<QString>("typed"); // %1: the server's port
    QTest::addColumn<QString>("title");
    // The engine completes it to http:// on a name that stands for the
    // loopback address.
    QTest::newRow("capital Plugin") << "Pluginhost.localhost:%1/capital"
                                    << "Capital";
    QTest::newRow("ends in upper-case RAM") << "http://127.0.0.1:%1/songRAM"
                                            << "Song RAM";
}

// Case counts: these are ordinary addresses and the engine loads them, even
// with a program registered for the text.
void tst_dispatchboxtext::enterOnLookalikesIsNavigated() {
    QFETCH(QString, typed);
    QFETCH(QString, title);
    openFrame();
    const QString text = typed.arg(port());
    registerPlugin(text);
    frmBrowser* window = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    BrowserWindowProbe probe(window);
    const QString path = QLatin1Char('/') + text.section(QLatin1Char('/'), -1);

    typeAddress(window, text);
    QVERIFY(probe.timer()->isActive());
    QVERIFY(waitLoaded(window, title));
    QCOMPARE(engineHits(path), 1);
    QVERIFY(probe.engine()->locationURL().endsWith(path));
    QCOMPARE(probe.addressBox()->currentText(), probe.engine()->locationURL());
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QVERIFY(markerLines().isEmpty());
    QVERIFY(prompts.isEmpty());
}

SKYLOFT_TEST_MAIN(tst_dispatchboxtext)
#include "tst_dispatchboxtext.moc"
