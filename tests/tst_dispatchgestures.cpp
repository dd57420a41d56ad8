#include "TestMain.h"

#include "AudioFiles.h"
#include "BrowserWindowProbe.h"
#include "DispatchFixture.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"

using namespace WebEnginePageTools;

// Pages that try to start the user's programs, or to play clips from frames,
// by themselves, and the user who asks for the same by hand. Every try is
// made on real pages in the real engine with a real registered program; the
// page then shows that it has tried, and a real click proves that the same
// address still works when the user asks for it, exactly once.
class tst_dispatchgestures : public DispatchFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void pageAloneStartsNoProgram_data();
    void pageAloneStartsNoProgram();
    void userStartsTheProgram_data();
    void userStartsTheProgram();
    void frameAlonePlaysNoClip_data();
    void frameAlonePlaysNoClip();

private:
    // The page's title once its own try is over.
    static constexpr const char* tried = "Tried";
    void serveTargets(const QString& target);
    bool waitTried(frmBrowser* window);
    // What a start of the program, or its question, leaves behind.
    QStringList actedOn(const QString& target) const;
};

namespace {

// The page's script calls tried() right after its attempt.
const QByteArray kTried = "<script>function tried() {"
                          " setTimeout(function() { document.title = 'Tried'; }, 500); }</script>";

QByteArray page(const QByteArray& head, const QByteArray& body) {
    return "<html><head><title>Page</title>" + kTried + head +
           "</head><body style='font-size:40px'>" + body + "</body></html>";
}

} // namespace

void tst_dispatchgestures::initTestCase() {
    startServer();
    for (const QString& target : {registered, unregistered})
        serveTargets(target);

    const QByteArray wav = AudioFiles::wav(1.0);
    for (const char* path : {"/m/src-clip.ram", "/m/script-clip.ram", "/m/refresh-clip.ram"})
        serve(QLatin1String(path), AudioFiles::servedWithRanges(wav, "audio/x-wav"));
    // The first frame holds a clip link for the user; the second is the
    // page's own.
    const QByteArray userFrame = "<iframe src='/inner' style='width:600px;height:200px'></iframe>";
    servePage(QStringLiteral("/m/src"),
              page({}, userFrame + "<iframe src='/m/src-clip.ram'></iframe>"
                                   "<script>window.onload = tried;</script>"));
    servePage(QStringLiteral("/m/script"),
              page({}, userFrame + "<iframe src='/b'></iframe><script>window.onload = function() {"
                                   " frames[1].location = '/m/script-clip.ram'; tried(); };"
                                   "</script>"));
    servePage(QStringLiteral("/m/refresh"),
              page({}, userFrame + "<iframe src='/m/refresh-inner'></iframe>"
                                   "<script>window.onload = tried;</script>"));
    servePage(QStringLiteral("/m/refresh-inner"),
              "<html><head><meta http-equiv=refresh content='0;url=/m/refresh-clip.ram'>"
              "</head><body>refresh</body></html>");
}

// For each plug-in address: pages that go there by themselves in every way a
// page can ("/h/<way>/<name>"), a page the user goes there from
// ("/u/<name>"), and a redirect to it ("/redirect/<name>"). Frames that
// try from the inside are "/inner-<way>/<name>". Every page holds
// the link #go to the address for the user to click.
void tst_dispatchgestures::serveTargets(const QString& target) {
    const QByteArray to = target.toUtf8();
    const QString name = target.mid(9);
    const QByteArray redirect = "/redirect/" + name.toUtf8();
    serve(QString::fromUtf8(redirect), [to](const QByteArray&) {
        return HttpServer::Response{302, "text/html", {}, 0, {{"Location", to}}};
    });
    // To the right, clear of the site list window that may lie over the
    // left of the page.
    const QByteArray go = "<p style='margin-left:400px'><a id=go href='" + to + "'>go</a></p>";
    const QByteArray onload = "<script>window.onload = function() { %1; tried(); };</script>";
    auto hostile = [&](const char* way, const QByteArray& head, const QByteArray& body) {
        servePage(QStringLiteral("/h/%1/%2").arg(QLatin1String(way), name), page(head, go + body));
    };
    auto script = [&](const QByteArray& code) { return QByteArray(onload).replace("%1", code); };

    hostile("iframe", {},
            "<iframe src='" + to + "'></iframe><script>window.onload = tried;</script>");
    hostile("script", {}, script("location = '" + to + "'"));
    hostile("script-while-loading", {}, "<script>location = '" + to + "'; tried();</script>");
    hostile("refresh", "<meta http-equiv=refresh content='0;url=" + to + "'>",
            "<script>window.onload = tried;</script>");
    hostile("redirect", {}, script("location = '" + redirect + "'"));
    hostile("iframe-redirect", {},
            "<iframe src='" + redirect + "'></iframe><script>window.onload = tried;</script>");
    hostile("form", {},
            "<form id=f action='" + to + "'></form>" +
                script("document.getElementById('f').submit()"));
    hostile("script-click", {},
            "<p><a id=s href='" + to + "'>s</a></p>" +
                script("document.getElementById('s').click()"));
    hostile("popup", {}, script("window.open('" + to + "')"));
    // A frame that sends the whole page away stops the page's own load, so
    // the frames report their tries themselves.
    servePage(QStringLiteral("/inner-script/%1").arg(name),
              "<html><body><script>location = '" + to +
                  "'; parent.tried();</script></body></html>");
    hostile("frame-script", {}, "<iframe src='/inner-script/" + name.toUtf8() + "'></iframe>");
    servePage(QStringLiteral("/inner-top/%1").arg(name),
              "<html><body><script>top.location = '" + to +
                  "'; top.tried();</script></body></html>");
    hostile("frame-top", {}, "<iframe src='/inner-top/" + name.toUtf8() + "'></iframe>");

    servePage(QStringLiteral("/u/%1").arg(name),
              page({}, go + "<p style='margin-left:400px'><a id=redirect href='" + redirect +
                           "'>redirect</a></p>"
                           "<iframe src='/u/inner/" +
                           name.toUtf8() + "' style='width:600px;height:200px'></iframe>"));
    servePage(QStringLiteral("/u/inner/%1").arg(name),
              "<html><body style='font-size:40px'>" + go + "</body></html>");
}

bool tst_dispatchgestures::waitTried(frmBrowser* window) {
    BrowserEngine* engine = BrowserWindowProbe(window).engine();
    return QTest::qWaitFor(
        [&] {
            return runScript(engine, QStringLiteral("document.title")).toString() ==
                   QLatin1String(tried);
        },
        loadTimeout);
}

QStringList tst_dispatchgestures::actedOn(const QString& target) const {
    // The program writes a line for each start; the offer is asked.
    return target == registered ? markerLines() : prompts;
}

void tst_dispatchgestures::pageAloneStartsNoProgram_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("target");
    for (const char* way :
         {"iframe", "script", "script-while-loading", "refresh", "redirect", "iframe-redirect",
          "form", "script-click", "popup", "frame-script", "frame-top"})
        for (const QString& target : {registered, unregistered})
            QTest::addRow("%s, %s", way, qPrintable(target)) << QString::fromLatin1(way) << target;
}

// Nothing starts and nothing is asked, and the page stays; then the user's
// click on a link to the same address acts once, so the address was live.
void tst_dispatchgestures::pageAloneStartsNoProgram() {
    QFETCH(QString, way);
    QFETCH(QString, target);
    openFrame();
    registerPlugin(registered);
    const QString path = QStringLiteral("/h/%1/%2").arg(way, target.mid(9));
    frmBrowser* window = openWindow(address(path));
    BrowserWindowProbe probe(window);
    QVERIFY(waitTried(window));
    quietFor(Quiet::kPageAfterlifeMs, "the page's own script starts nothing");

    QCOMPARE(markerLines(), QStringList());
    QCOMPARE(prompts, QStringList());
    QCOMPARE(browserWindows().size(), 1);
    QCOMPARE(probe.engine()->locationURL(), address(path));

    const QStringList once =
        target == registered ? QStringList{QStringLiteral("0")} : QStringList{asked};
    QVERIFY(click(probe.engine(), QStringLiteral("#go")));
    QTRY_COMPARE_WITH_TIMEOUT(actedOn(target), once, loadTimeout);
    quietFor(Quiet::kPageAfterlifeMs, "the click acts only once");
    QCOMPARE(actedOn(target), once);
    QCOMPARE(target == registered ? prompts : markerLines(), QStringList());
    QCOMPARE(probe.engine()->locationURL(), address(path));
}

void tst_dispatchgestures::userStartsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("target");
    for (const char* how : {"click", "click in a frame", "Enter on a link", "click on a redirect"})
        for (const QString& target : {registered, unregistered})
            QTest::addRow("%s, %s", how, qPrintable(target)) << QString::fromLatin1(how) << target;
}

// What the user does by hand still starts the program or asks, once. A
// redirect that follows the user's own click counts as that click.
void tst_dispatchgestures::userStartsTheProgram() {
    QFETCH(QString, how);
    QFETCH(QString, target);
    openFrame();
    registerPlugin(registered);
    const QString path = QStringLiteral("/u/%1").arg(target.mid(9));
    frmBrowser* window = openLoaded(path, QStringLiteral("Page"));
    BrowserWindowProbe probe(window);
    const QString frameReady =
        QStringLiteral("(function() { const d = document.querySelector('iframe').contentDocument;"
                       " return d.readyState === 'complete' && !!d.querySelector('#go'); })()");
    QTRY_VERIFY_WITH_TIMEOUT(runScript(probe.engine(), frameReady).toBool(), loadTimeout);

    if (how == QLatin1String("click")) {
        QVERIFY(click(probe.engine(), QStringLiteral("#go")));
    } else if (how == QLatin1String("click in a frame")) {
        QVERIFY(clickInFrame(probe.engine(), QStringLiteral("#go")));
    } else if (how == QLatin1String("click on a redirect")) {
        QVERIFY(click(probe.engine(), QStringLiteral("#redirect")));
    } else {
        // The user clicks into the page, moves to the link and presses Enter.
        // A blank spot right of the links, clear of the frame and the list.
        // The click reaches the page apart from scripts, and would take the
        // focus off the link again if it came after it.
        runScript(probe.engine(), QStringLiteral("window.pressed = false; document.addEventListener("
                                                 "'mouseup', function() { pressed = true; })"));
        QVERIFY(WebEnginePageTools::clickAt(probe.engine(), QPoint(700, 12)));
        QTRY_VERIFY_WITH_TIMEOUT(runScript(probe.engine(), QStringLiteral("pressed")).toBool(),
                                 loadTimeout);
        const QString focusLink = QStringLiteral(
            "document.getElementById('go').focus(); document.activeElement.id");
        QCOMPARE(runScript(probe.engine(), focusLink).toString(), QStringLiteral("go"));
        FrontDoor::key(window, Qt::Key_Return);
    }
    const QStringList once =
        target == registered ? QStringList{QStringLiteral("0")} : QStringList{asked};
    QTRY_COMPARE_WITH_TIMEOUT(actedOn(target), once, loadTimeout);
    quietFor(Quiet::kPageAfterlifeMs, "the gesture acts only once");
    QCOMPARE(actedOn(target), once);
    QCOMPARE(target == registered ? prompts : markerLines(), QStringList());
    QCOMPARE(browserWindows().size(), 1);
    QVERIFY(waitLoaded(window, QStringLiteral("Page")));
    QCOMPARE(probe.engine()->locationURL(), address(path));
}

void tst_dispatchgestures::frameAlonePlaysNoClip_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("clip");
    QTest::newRow("iframe source") << "/m/src"
                                   << "/m/src-clip.ram";
    QTest::newRow("script sets a frame's location") << "/m/script"
                                                    << "/m/script-clip.ram";
    QTest::newRow("refresh inside a frame") << "/m/refresh"
                                            << "/m/refresh-clip.ram";
}

// A frame may be out of sight: a clip it goes to by itself neither plays nor
// loads. The user's click on a clip link in a frame still plays it.
void tst_dispatchgestures::frameAlonePlaysNoClip() {
    QFETCH(QString, page);
    QFETCH(QString, clip);
    frmBrowser* window = openWindow(address(page));
    BrowserWindowProbe probe(window);
    QVERIFY(waitTried(window));
    quietFor(Quiet::kPageAfterlifeMs, "a frame alone plays no clip");

    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QCOMPARE(playerHits(clip), 0);
    QCOMPARE(engineHits(clip), 0);
    QCOMPARE(probe.engine()->locationURL(), address(page));

    QVERIFY(clickInFrame(probe.engine(), QStringLiteral("#clip")));
    QTRY_COMPARE_WITH_TIMEOUT(audioSource(), address(QStringLiteral("/inner-clip.ram")),
                              loadTimeout);
    QCOMPARE(playerHits(clip), 0);
    QCOMPARE(engineHits(clip), 0);
}

SKYLOFT_TEST_MAIN(tst_dispatchgestures)
#include "tst_dispatchgestures.moc"
