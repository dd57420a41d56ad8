/*
 * Clicks links on the served page /links and checks which of three paths the address takes: into
 * the shared audio window, to a plug-in program or download offer, or on into the engine as a
 * plain load. A typical test opens the page, clicks a link by its selector, polls until the effect
 * shows, then waits a quiet time and compares again, so that a late second effect is caught too.
 * The evidence comes from the fixture: requests counted apart for player and engine, lines written
 * by the started program, and the recorded prompts. Two tests let real message boxes open instead
 * and answer them from a helper or a timer.
 */
#include "TestMain.h"

#include "BrowserWindowProbe.h"
#include "DispatchFixture.h"
#include "MessageBoxAnswers.h"
#include "Quiet.h"
#include "TestRoot.h"
#include "WebEnginePageTools.h"
#include "browser/RealAudioControl.h"
#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

using namespace WebEnginePageTools;

// Links on real pages, clicked with the mouse, through the page's
// navigation hook: media links play in the audio window, plug-in links
// start their program or offer the download, and both leave the page where
// it is; look-alike links are loaded like any other.
class tst_dispatchhooks : public DispatchFixture {
    Q_OBJECT

private slots:
    // The server starts once for the whole program, while init and cleanup run around every data
    // row, so no row may count on what an earlier one left behind.
    void initTestCase() { startServer(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    void mediaLinkPlaysTheLinkAndThePageStays_data();
    void mediaLinkPlaysTheLinkAndThePageStays();
    void twoWindowsShareTheAudioWindow();
    void lookalikeLinksAreNavigated_data();
    void lookalikeLinksAreNavigated();
    void registeredPluginLinkStartsItsProgramOnce();
    void unregisteredPluginLinkOffersTheDownload_data();
    void unregisteredPluginLinkOffersTheDownload();
    void pluginLinkAnsweredInRealMessageBoxes_data();
    void pluginLinkAnsweredInRealMessageBoxes();
    void windowClosedWhileTheOfferIsOpen_data();
    void windowClosedWhileTheOfferIsOpen();
};

void tst_dispatchhooks::mediaLinkPlaysTheLinkAndThePageStays_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::newRow("metafile ending in ram") << "#ram"
                                            << "/song.ram";
    QTest::newRow("ends in the word camera") << "#camera"
                                             << "/camera";
    // This address fits both rules, a plug-in scheme and a media ending, and the row pins down
    // that the media rule wins.
    QTest::newRow("plug-in address ending in camera") << "#pluginCamera"
                                                      << "plugin://camera";
}

// The audio window gets the link's own address, not the box text, which
// still shows the page that holds the link; the page stays on the screen.
void tst_dispatchhooks::mediaLinkPlaysTheLinkAndThePageStays() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    openFrame();
    frmBrowser* window = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    BrowserWindowProbe probe(window);
    const QString url = resolve(target);

    QVERIFY(click(probe.engine(), link));
    // The click travels through the engine and comes back later, so the result has to be polled; a
    // plain compare here could run before the hook does.
    QTRY_COMPARE_WITH_TIMEOUT(audioSource(), url, loadTimeout);
    QVERIFY(testRoot().existingAudioWindow()->isVisible());
    // With the main frame open, the audio window must sit inside an MDI subwindow and not float on
    // its own.
    QVERIFY(qobject_cast<QMdiSubWindow*>(testRoot().existingAudioWindow()->parentWidget()));

    QVERIFY(waitLoaded(window, QStringLiteral("Links")));
    QCOMPARE(probe.engine()->locationURL(), address(QStringLiteral("/links")));
    QCOMPARE(probe.addressBox()->currentText(), address(QStringLiteral("/links")));
    // A single entry means the media address was not added to the box's list either.
    QCOMPARE(probe.addressBox()->count(), 1);
    // A media address is never looked up as a plug-in, even one that begins
    // with "plugin".
    QVERIFY(prompts.isEmpty());
    // An empty command shows that no lookup took place: a lookup that fails leaves "none", as the
    // unregistered plug-in test checks, and one that succeeds leaves the program's path.
    QCOMPARE(probe.pluginCommand(), QString());
    QCOMPARE(browserWindows().size(), 1);
    if (!target.startsWith(QLatin1Char('/')))
        return;
    QTRY_VERIFY_WITH_TIMEOUT(playerHits(target) > 0, loadTimeout);
    // That something never happens can only be checked after a wait; a zero read at once would
    // also pass if the engine's request were still on its way.
    quietFor(Quiet::kEngineRoundTripMs, "the engine never fetches the media address");
    QCOMPARE(engineHits(target), 0);

    if (target == QLatin1String("/song.ram")) {
        // The metafile is read once and the tone it lists really plays.
        RealAudioControl* player = testRoot().existingAudioWindow()->RealAudio1;
        // The source stays /song.ram while the current entry moves on to /tone.wav, the address
        // listed inside it.
        QTRY_COMPARE_WITH_TIMEOUT(player->currentEntry().toString(),
                                  address(QStringLiteral("/tone.wav")), loadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(player->statusText(), QStringLiteral("Playing"), loadTimeout);
        // Exactly one here, stricter than the check above: a player that fetched the list again
        // for playback would give 2.
        QCOMPARE(playerHits(target), 1);
        QCOMPARE(engineHits(QStringLiteral("/tone.wav")), 0);
    }
}

void tst_dispatchhooks::twoWindowsShareTheAudioWindow() {
    openFrame();
    frmBrowser* first = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    QVERIFY(click(BrowserWindowProbe(first).engine(), QStringLiteral("#ram")));
    QTRY_COMPARE_WITH_TIMEOUT(audioSource(), address(QStringLiteral("/song.ram")), loadTimeout);
    // The guarded pointer turns null if the window is destroyed, so a new window that happened to
    // get the same memory address could not pass for the old one.
    QPointer<realaudio1> audio = testRoot().existingAudioWindow();

    frmBrowser* second = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    QVERIFY(click(BrowserWindowProbe(second).engine(), QStringLiteral("#camera")));
    QTRY_COMPARE_WITH_TIMEOUT(audioSource(), address(QStringLiteral("/camera")), loadTimeout);
    QVERIFY(audio);
    QCOMPARE(testRoot().existingAudioWindow(), audio.data());
    int audioWindows = 0;
    // Walks all widgets, hidden ones included, so a second audio window that was created but never
    // shown would be counted as well.
    for (QWidget* w : QApplication::allWidgets())
        audioWindows += qobject_cast<realaudio1*>(w) != nullptr;
    QCOMPARE(audioWindows, 1);
}

// Both targets miss the media rule narrowly: /songRAM has the right letters in the wrong case, and
// /clip.ra/ has a slash after the ending.
void tst_dispatchhooks::lookalikeLinksAreNavigated_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("title");
    QTest::newRow("ends in upper-case RAM") << "#capsRAM"
                                            << "/songRAM"
                                            << "Song RAM";
    QTest::newRow("ra, then a slash") << "#raSlash"
                                      << "/clip.ra/"
                                      << "Not a clip";
}

// Here without a frame: the window is a window of its own.
void tst_dispatchhooks::lookalikeLinksAreNavigated() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, title);
    frmBrowser* window = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    BrowserWindowProbe probe(window);
    QVERIFY(window->isWindow());

    QVERIFY(click(probe.engine(), link));
    QVERIFY(waitLoaded(window, title));
    QCOMPARE(probe.engine()->locationURL(), address(target));
    QCOMPARE(probe.addressBox()->currentText(), address(target));
    // The reverse of a media link: the engine fetches the address once and the player not at all.
    QCOMPARE(engineHits(target), 1);
    QCOMPARE(playerHits(target), 0);
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QVERIFY(prompts.isEmpty());
}

void tst_dispatchhooks::registeredPluginLinkStartsItsProgramOnce() {
    openFrame();
    registerPlugin(registered);
    frmBrowser* window = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    BrowserWindowProbe probe(window);

    QVERIFY(click(probe.engine(), QStringLiteral("#player")));
    // The program writes one line per start, so a list of exactly one line means one start; a
    // second start would make the list longer.
    QTRY_COMPARE_WITH_TIMEOUT(markerLines(), QStringList{QStringLiteral("0")}, loadTimeout);
    QCOMPARE(probe.pluginCommand(), pluginProgram());
    // Nothing else follows: no second start, no question, no window, and the
    // browser stays on its page.
    quietFor(Quiet::kPageAfterlifeMs, "no second start, question or window");
    // Compared again because the polling above stops at the first match and would not see a start
    // that came later.
    QCOMPARE(markerLines(), QStringList{QStringLiteral("0")});
    QVERIFY(prompts.isEmpty());
    QCOMPARE(browserWindows().size(), 1);
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QVERIFY(waitLoaded(window, QStringLiteral("Links")));
    QCOMPARE(probe.engine()->locationURL(), address(QStringLiteral("/links")));
    QCOMPARE(probe.addressBox()->currentText(), address(QStringLiteral("/links")));
}

void tst_dispatchhooks::unregisteredPluginLinkOffersTheDownload_data() {
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("No, without a frame") << false << false;
    QTest::newRow("Yes, without a frame") << false << true;
    QTest::newRow("Yes, in the frame") << true << true;
}

void tst_dispatchhooks::unregisteredPluginLinkOffersTheDownload() {
    QFETCH(bool, inFrame);
    QFETCH(bool, answerYes);
    if (inFrame)
        openFrame();
    frmBrowser* window = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"), answerYes);
    BrowserWindowProbe probe(window);

    QVERIFY(click(probe.engine(), QStringLiteral("#abc")));
    // Yes gives two prompts in this order, the question and then a notice with the download
    // address; No ends after the question.
    const QStringList expected =
        answerYes ? QStringList{asked, QStringLiteral("tell|SKYLOFT|http://abc.exe")}
                  : QStringList{asked};
    QTRY_COMPARE_WITH_TIMEOUT(prompts, expected, loadTimeout);
    // Here the lookup did run and found nothing, which leaves "none" rather than an empty command.
    QCOMPARE(probe.pluginCommand(), QStringLiteral("none"));
    quietFor(Quiet::kEngineRoundTripMs, "no further question");
    QCOMPARE(prompts, expected);

    // Leaves out the window that was clicked, so what remains is what the answer opened: one
    // window after Yes, none after No.
    QList<frmBrowser*> opened = browserWindows();
    opened.removeAll(window);
    QCOMPARE(opened.size(), answerYes ? 1 : 0);
    if (answerYes) {
        // Checks the address the new window was told to open, not a loaded page, so the result
        // does not hang on that host being reachable.
        QCOMPARE(opened.first()->StartingAddress, QStringLiteral("http://abc.exe"));
        QVERIFY(opened.first()->isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(opened.first()->parentWidget());
        if (inFrame)
            QVERIFY(sub && frame()->mdiArea()->subWindowList().contains(sub));
        else
            QVERIFY(opened.first()->isWindow());
    }
    // The link's own navigation is cancelled either way.
    QVERIFY(waitLoaded(window, QStringLiteral("Links")));
    QCOMPARE(probe.engine()->locationURL(), address(QStringLiteral("/links")));
    QCOMPARE(probe.addressBox()->currentText(), address(QStringLiteral("/links")));
}

void tst_dispatchhooks::pluginLinkAnsweredInRealMessageBoxes_data() {
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QStringList>("boxes");
    const QString question = QStringLiteral("Plugin|Plugin Not Found Should I download it");
    // No closes the question and nothing follows; Yes is followed by a second box that needs its
    // own Ok, hence two answers and two expected boxes, written as title, bar, text.
    QTest::newRow("No") << QList<QMessageBox::StandardButton>{QMessageBox::No}
                        << QStringList{question};
    QTest::newRow("Yes") << QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::Ok}
                         << QStringList{question, QStringLiteral("SKYLOFT|http://abc.exe")};
}

// The boxes open inside the engine's navigation callback; once they are
// answered the page must carry on as before.
void tst_dispatchhooks::pluginLinkAnsweredInRealMessageBoxes() {
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, boxes);
    openFrame();
    frmBrowser* window = testRoot().openPage(address(QStringLiteral("/links")));
    QVERIFY(waitLoaded(window, QStringLiteral("Links")));
    BrowserWindowProbe probe(window);

    // Must exist before the click: a box waits in its own event loop until it is answered, so the
    // answers have to be ready when it opens.
    MessageBoxAnswers boxAnswers(answers);
    QVERIFY(click(probe.engine(), QStringLiteral("#abc")));
    QTRY_COMPARE_WITH_TIMEOUT(boxAnswers.seen, boxes, loadTimeout);
    // The two counts agree in both rows: No gives one box and leaves one window, Yes gives two
    // boxes and two windows.
    QTRY_COMPARE(browserWindows().size(), int(boxes.size()));
    quietFor(Quiet::kEngineRoundTripMs, "no further box");
    QCOMPARE(boxAnswers.seen, boxes);
    QCOMPARE(probe.engine()->locationURL(), address(QStringLiteral("/links")));

    // Back in the first window, the next link goes through.
    for (frmBrowser* other : browserWindows())
        if (other != window)
            other->parentWidget()->close();
    QTRY_COMPARE(browserWindows().size(), 1);
    frame()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    QVERIFY(click(probe.engine(), QStringLiteral("#page")));
    QVERIFY(waitLoaded(window, QStringLiteral("Page B")));
    // The ordinary link raised no box, so the list is the same as before it.
    QCOMPARE(boxAnswers.seen, boxes);
}

void tst_dispatchhooks::windowClosedWhileTheOfferIsOpen_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("then Yes") << QMessageBox::Yes;
    QTest::newRow("then No") << QMessageBox::No;
}

// The offer is modal, yet the window that asked can still be closed (by the
// program's end, a session's end): the open question goes with it, the
// answer opens nothing, and the next window asks again.
void tst_dispatchhooks::windowClosedWhileTheOfferIsOpen() {
    QFETCH(QMessageBox::StandardButton, answer);
    openFrame();
    // Guarded because the window is destroyed during the test; the null pointer is later the sign
    // that it has gone.
    QPointer<frmBrowser> window = testRoot().openPage(address(QStringLiteral("/links")));
    QVERIFY(waitLoaded(window, QStringLiteral("Links")));
    BrowserWindowProbe probe(window);

    QStringList seen;
    QTimer closer;
    // The timer keeps firing inside the box's own event loop, which is how the test can act while
    // the question is open.
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Acts once only: after the first box its text is in the list, and later ticks return
        // here.
        if (!box || !box->isVisible() || !seen.isEmpty())
            return;
        seen.append(box->text());
        // The box may be destroyed along with its window before the delayed answer comes, so the
        // delayed call must be able to tell.
        QPointer<QMessageBox> open(box);
        window->parentWidget()->close();
        // The window goes at the next turn of the question's own loop.
        QTimer::singleShot(100, this, [open, answer] {
            // If the box has already gone there is nothing left to press; if it is still there,
            // the answer arrives after its window was told to close.
            if (open)
                open->button(answer)->click();
        });
    });
    closer.start();
    QVERIFY(click(probe.engine(), QStringLiteral("#abc")));
    QTRY_VERIFY_WITH_TIMEOUT(!window, loadTimeout);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    quietFor(Quiet::kEngineRoundTripMs, "the closed window asks nothing more");
    closer.stop();
    // One entry shows that the question did appear; without this the test could pass with no offer
    // ever opened.
    QCOMPARE(seen, QStringList{QStringLiteral("Plugin Not Found Should I download it")});
    QVERIFY(browserWindows().isEmpty());
    // The offer must no longer count as open after its window has gone; the second window below
    // then shows that a new question is asked.
    QVERIFY(!testRoot().pluginOfferOpen());

    frmBrowser* next = openLoaded(QStringLiteral("/links"), QStringLiteral("Links"));
    QVERIFY(click(BrowserWindowProbe(next).engine(), QStringLiteral("#abc")));
    // Exactly one recorded prompt, the one from the new window.
    QTRY_COMPARE_WITH_TIMEOUT(prompts, QStringList{asked}, loadTimeout);
}

SKYLOFT_TEST_MAIN(tst_dispatchhooks)
#include "tst_dispatchhooks.moc"
