#include "TestMain.h"

#include "BrowserWindowProbe.h"
#include "DispatchFixture.h"
#include "EngineEventLog.h"
#include "Quiet.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"

using namespace WebEnginePageTools;

// Frames of real pages through the frame's navigation hook: a frame that
// would load a media address at the user's click plays it in the audio
// window instead; one that goes to a media or plug-in address by itself
// (its source, a frameset) plays, starts and asks nothing, as a frame may be
// out of sight. Either way the frame does not load the address, and the page
// around the frame stays.
class tst_dispatchframes : public DispatchFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startServer(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void framesAreDispatched_data();
    void framesAreDispatched();
};

void tst_dispatchframes::framesAreDispatched_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("click");  // "frame:" clicks inside the iframe
    QTest::addColumn<QString>("target"); // the frame's media address, if any
    QTest::addColumn<bool>("played");
    QTest::newRow("frame of a frameset") << "/frameset"
                                         << "Frameset" << QString() << "/frame-clip.ra" << false;
    QTest::newRow("iframe source") << "/iframe-src"
                                   << "Iframe src" << QString() << "/iframe-clip.ram" << false;
    QTest::newRow("link inside an iframe") << "/iframe-links"
                                           << "Iframe links"
                                           << "frame:#clip"
                                           << "/inner-clip.ram" << true;
    QTest::newRow("link into a named iframe") << "/iframe-links"
                                              << "Iframe links"
                                              << "#toFrame"
                                              << "/target-clip.raw" << true;
    QTest::newRow("iframe source is an unregistered plug-in address")
        << "/iframe-plugin"
        << "Iframe plugin" << QString() << QString() << false;
}

void tst_dispatchframes::framesAreDispatched() {
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, click);
    QFETCH(QString, target);
    QFETCH(bool, played);
    frmBrowser* window = openWindow(address(page));
    BrowserWindowProbe probe(window);
    EngineEventLog log(probe.engine());
    // The page's load ends after its frames have gone where they went.
    QVERIFY(waitLoaded(window, title));

    if (!click.isEmpty()) {
        const QString frameReady = QStringLiteral(
            "(function() { const d = document.querySelector('iframe').contentDocument;"
            " return d.readyState === 'complete' && !!d.querySelector('#clip'); })()");
        QTRY_VERIFY_WITH_TIMEOUT(runScript(probe.engine(), frameReady).toBool(), loadTimeout);
        log.clear();
        if (click.startsWith(QLatin1String("frame:")))
            QVERIFY(clickInFrame(probe.engine(), click.mid(6)));
        else
            QVERIFY(WebEnginePageTools::click(probe.engine(), click));
    }
    if (played) {
        const QString url = address(target);
        QTRY_COMPARE_WITH_TIMEOUT(audioSource(), url, loadTimeout);
        QVERIFY(log.urls(QStringLiteral("frameBeforeNavigate")).contains(url));
        QVERIFY(!log.urls(QStringLiteral("beforeNavigate")).contains(url));
        QTRY_VERIFY_WITH_TIMEOUT(playerHits(target) > 0, loadTimeout);
    }
    quietFor(Quiet::kEngineRoundTripMs, "the frame opens no audio window of its own");
    if (!played)
        QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QVERIFY(prompts.isEmpty());
    if (!target.isEmpty())
        QCOMPARE(engineHits(target), 0);
    QVERIFY(waitLoaded(window, title));
    QCOMPARE(probe.engine()->locationURL(), address(page));
    QCOMPARE(probe.addressBox()->currentText(), address(page));
    if (!click.isEmpty())
        QCOMPARE(runScript(probe.engine(), QStringLiteral("document.querySelector('iframe')"
                                                          ".contentWindow.location.href"))
                     .toString(),
                 address(QStringLiteral("/inner")));
}

SKYLOFT_TEST_MAIN(tst_dispatchframes)
#include "tst_dispatchframes.moc"
