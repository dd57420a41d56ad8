/*
 * Plays tones, lists and broken files through the shared audio window and follows the outcome in
 * the control's status text, current entry and position. The files and server routes are made once
 * in initTestCase(); each test then starts an address with playInAudioWindow() and polls, since
 * loading and playing go on in the event loop. control() and statusOf() look the window up anew at
 * each poll, so they stay usable while windows are closed and created. cleanup() closes every
 * audio window, so no test meets one left by another.
 */
#include "TestMain.h"

#include "AudioFiles.h"
#include "HttpServer.h"
#include "LiveAudioServer.h"
#include "browser/MetafileProbe.h"
#include "browser/RealAudioControl.h"
#include "browser/realaudio1.h"
#include "common/Twips.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

// In milliseconds. It has to stay above the connect timeouts of 4000 and 1500 that two tests set,
// or the poll would end before the control gives up.
constexpr int kLoadTimeout = 20000;

// Null while the root has no audio window. Callers that may run at such a time check for it; the
// others call it only after a wait has shown that the window is there.
RealAudioControl* control() {
    realaudio1* window = testRoot().existingAudioWindow();
    return window ? window->RealAudio1 : nullptr;
}

// Without a window this gives a text that equals no status, so a poll goes on or fails with a
// readable value instead of reaching through a null pointer.
QString statusOf() {
    return control() ? control()->statusText() : QStringLiteral("<no window>");
}

// Searches the application's widgets instead of asking the root, because a closed window that
// still waits for its deletion is found only this way.
QList<realaudio1*> audioWindows() {
    QList<realaudio1*> found;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<realaudio1*>(w))
            found.append(window);
    }
    return found;
}

} // namespace

class TestAudioWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void playsAudioFiles_data();
    void playsAudioFiles();
    void playsLiveStreamWithoutFetchingItWhole();
    void metafilePlaysItsEntriesInOrder();
    void metafileSkipsEntriesThatCannotPlay();
    void unplayableAddressEndsWithError_data();
    void unplayableAddressEndsWithError();
    void addressThatNeverLoadsTimesOut();
    void sharedWindowIsReusedAndLaterAddressReplaces();
    void closedWindowStopsAndIsCreatedAgain();
    void windowIsAChildOfTheFrame();
    void buttonsPauseStopAndPlay();
    void metafileEntries_data();
    void metafileEntries();

private:
    QString wavAddress() const { return m_server.address(QStringLiteral("/tone.wav")); }
    QString oggAddress() const { return m_server.address(QStringLiteral("/tone.ogg")); }
    void waitUntilPlaying(const QString& entry);

    HttpServer m_server;
    QTemporaryDir m_dir;
    // Path of a named pipe that no one writes to. Opening such a pipe for reading normally blocks
    // until a writer comes.
    QString m_fifo;
    // Set only once the Ogg file has been encoded, read and routed; the tests that need a second
    // tone skip themselves otherwise.
    bool m_haveOgg = false;
};

void TestAudioWindow::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_fifo = m_dir.filePath(QStringLiteral("pipe.ra"));
    QCOMPARE(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
    // Three seconds leave room for the 200 ms of progress that waitUntilPlaying() asks for, yet
    // are short enough for a test to wait for the end of the tone.
    const QByteArray wav = AudioFiles::wav(3.0);
    QFile file(m_dir.filePath(QStringLiteral("tone.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wav);
    // Closing writes out what is still buffered; the encoder below reads this file by name and
    // needs all of it.
    file.close();
    m_server.route(QStringLiteral("/tone.wav"), AudioFiles::servedWithRanges(wav, "audio/x-wav"));

    const QString oggenc = QStandardPaths::findExecutable(QStringLiteral("oggenc"));
    if (!oggenc.isEmpty()) {
        const QString ogg = m_dir.filePath(QStringLiteral("tone.ogg"));
        QProcess::execute(oggenc,
                          {QStringLiteral("-Q"), file.fileName(), QStringLiteral("-o"), ogg});
        QFile encoded(ogg);
        // The output file decides whether encoding worked. If it cannot be opened, the route and
        // the flag both stay unset.
        if (encoded.open(QIODevice::ReadOnly)) {
            m_server.route(QStringLiteral("/tone.ogg"),
                           AudioFiles::servedWithRanges(encoded.readAll(), "audio/ogg"));
            m_haveOgg = true;
        }
    }

    QByteArray junk;
    // A fixed pattern, so that every run serves the same bytes: they begin 0, 138, 25 and repeat
    // after 251.
    for (int i = 0; i < 4000; ++i)
        junk.append(char((i * 7919) % 251));
    m_server.route(QStringLiteral("/junk.ra"),
                   AudioFiles::servedWithRanges(junk, "audio/x-pn-realaudio"));
    // The RealAudio signature followed by nothing the decoder can use.
    m_server.route(QStringLiteral("/fake.ra"),
                   AudioFiles::servedWithRanges(QByteArray(".ra\xfd\0\x04", 6) + junk,
                                                "audio/x-pn-realaudio"));
    // A page under a list's name, which has to end in an error.
    m_server.route(QStringLiteral("/page.ram"),
                   QByteArray("<html><body>\nNot a list\n</body></html>\n"));
    // A list in good form that yields no entry once its comment and blank line are passed over.
    m_server.route(
        QStringLiteral("/comments.ram"),
        HttpServer::Response{200, "audio/x-pn-realaudio", "# nothing to play\r\n\r\n", 0, {}});

    // Mixes a comment, a blank line, a directive and CRLF endings with two addresses; only the two
    // addresses may become entries.
    const QByteArray list = "# a RealAudio metafile\r\n\r\n" + wavAddress().toUtf8() +
                            "\r\n--stop--\r\n" + oggAddress().toUtf8() + "\r\n";
    m_server.route(QStringLiteral("/list.ram"),
                   HttpServer::Response{200, "audio/x-pn-realaudio", list, 0, {}});
    // The playable tone comes last, so reaching it means getting past both entries before it. No
    // route is set for /missing.ra.
    const QByteArray mixed = m_server.address(QStringLiteral("/missing.ra")).toUtf8() + "\n" +
                             m_server.address(QStringLiteral("/junk.ra")).toUtf8() + "\n" +
                             wavAddress().toUtf8() + "\n";
    m_server.route(QStringLiteral("/mixed.ram"),
                   HttpServer::Response{200, "audio/x-pn-realaudio", mixed, 0, {}});
}

void TestAudioWindow::cleanup() {
    // Inside a frame the audio window is the content of a subwindow, and that outer window is the
    // one to close. Without a parent it is closed itself.
    for (realaudio1* window : audioWindows())
        (window->parentWidget() ? window->parentWidget() : window)->close();
    // Closed windows may only be marked for later deletion. This carries the deletions out now,
    // before the next test can find a window that is on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(audioWindows().isEmpty());
}

// Waits in three steps, and their order matters. The entry comes first, because "Playing" may
// still belong to the entry before it; the position comes last, because a status alone does not
// show that sound is moving.
void TestAudioWindow::waitUntilPlaying(const QString& entry) {
    QTRY_COMPARE_WITH_TIMEOUT(control() ? control()->currentEntry().toString() : QString(), entry,
                              kLoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(), QStringLiteral("Playing"), kLoadTimeout);
    // Taken once the status is "Playing". From a start of 500, for example, the wait ends when the
    // position passes 700.
    const qint64 start = control()->position();
    QTRY_VERIFY_WITH_TIMEOUT(control()->position() > start + 200, kLoadTimeout);
}

void TestAudioWindow::playsAudioFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("wav over http") << "wav";
    QTest::newRow("ogg over http") << "ogg";
    QTest::newRow("local wav file") << "file";
}

void TestAudioWindow::playsAudioFiles() {
    QFETCH(QString, kind);
    if (kind == QLatin1String("ogg") && !m_haveOgg)
        QSKIP("oggenc is not installed");
    const QString address =
        kind == QLatin1String("wav") ? wavAddress()
        : kind == QLatin1String("ogg")
            ? oggAddress()
            : QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("tone.wav"))).toString();

    // The checks up to the source run without waiting: the window is shown and the address is set
    // by the time the call returns, while loading goes on afterwards.
    realaudio1* window = playInAudioWindow(address);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Real Audio"));
    QCOMPARE(window->RealAudio1->source(), address);
    waitUntilPlaying(address);
}

void TestAudioWindow::playsLiveStreamWithoutFetchingItWhole() {
    // The server lasts as long as this function, so it is gone by the time cleanup() closes the
    // window.
    LiveAudioServer live;
    const QString address = live.address(QStringLiteral("/radio.ra"));
    playInAudioWindow(address);
    waitUntilPlaying(address);
    QVERIFY(live.bytesSent() > 0);
}

void TestAudioWindow::metafilePlaysItsEntriesInOrder() {
    if (!m_haveOgg)
        QSKIP("oggenc is not installed");
    const QString list = m_server.address(QStringLiteral("/list.ram"));
    playInAudioWindow(list);
    // The source stays the list's own address while the current entry moves through the addresses
    // in it, so the two are checked apart.
    QCOMPARE(control()->source(), list);
    waitUntilPlaying(wavAddress());
    // The first entry ends after three seconds; the next one follows.
    waitUntilPlaying(oggAddress());
    // No other test asks for this list, so a count of one means that going on to the second entry
    // did not fetch it again.
    QCOMPARE(m_server.hits(QStringLiteral("/list.ram")), 1);
}

void TestAudioWindow::metafileSkipsEntriesThatCannotPlay() {
    playInAudioWindow(m_server.address(QStringLiteral("/mixed.ram")));
    waitUntilPlaying(wavAddress());
    // The hits show that both bad entries were really tried and not just dropped from the list.
    QVERIFY(m_server.hits(QStringLiteral("/missing.ra")) > 0);
    QVERIFY(m_server.hits(QStringLiteral("/junk.ra")) > 0);
}

// Runs after initTestCase(), so the server's address, the folder and the pipe can be used in the
// rows.
void TestAudioWindow::unplayableAddressEndsWithError_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("missing on the server") << m_server.address(QStringLiteral("/missing.ra"));
    QTest::newRow("not audio") << m_server.address(QStringLiteral("/junk.ra"));
    QTest::newRow("RealAudio it cannot decode") << m_server.address(QStringLiteral("/fake.ra"));
    QTest::newRow("a page, not a list") << m_server.address(QStringLiteral("/page.ram"));
    QTest::newRow("a list of nothing") << m_server.address(QStringLiteral("/comments.ram"));
    QTest::newRow("missing local file") << "file:///nonexistent/skyloft/clip.ra";
    QTest::newRow("local folder") << QUrl::fromLocalFile(m_dir.path()).toString();
    // A plain blocking open would wait here for a writer; the address has to end in an error like
    // the others.
    QTest::newRow("local pipe") << QUrl::fromLocalFile(m_fifo).toString();
    QTest::newRow("refused connection") << "http://127.0.0.1:1/clip.ram";
    QTest::newRow("unknown scheme") << "nosuchscheme://host/clip.ra";
    // The bracket that opens the IPv6 host is never closed, so this does not parse as a valid URL.
    QTest::newRow("not an address") << "http://[::1/clip.ra";
}

void TestAudioWindow::unplayableAddressEndsWithError() {
    QFETCH(QString, address);
    // audioWindow() creates the window when there is none, so the limit is in place before loading
    // starts. playInAudioWindow() then uses the same window.
    testRoot().audioWindow()->RealAudio1->setConnectTimeout(4000);
    playInAudioWindow(address);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf().left(7), QStringLiteral("Error: "), kLoadTimeout);
    // "Error: " is seven characters long, so a longer text means that a reason follows it.
    QVERIFY(statusOf().size() > 7);
    QTRY_COMPARE(control()->playbackState(), QMediaPlayer::StoppedState);
    // Compared a second time after the player has stopped, because the stop must not replace the
    // error with "Stopped".
    QCOMPARE(statusOf().left(7), QStringLiteral("Error: "));

    // The window is still good for the next address.
    control()->setConnectTimeout(30000);
    playInAudioWindow(wavAddress());
    waitUntilPlaying(wavAddress());
}

// A server that takes the connection and never answers leaves the media
// backend loading for ever without an error; the control gives up on its
// own. (Qt 6.4's GStreamer backend also hangs on pnm:// addresses, but Qt
// 6.8's FFmpeg backend refuses those at once, so only a silent server
// holds both backends.)
void TestAudioWindow::addressThatNeverLoadsTimesOut() {
    QTcpServer silent; // connections wait in its backlog, unanswered
    // No port is given, so the system picks a free one; serverPort() can tell it only after this
    // call.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    realaudio1* window = testRoot().audioWindow();
    window->RealAudio1->setConnectTimeout(1500);
    playInAudioWindow(
        QStringLiteral("http://127.0.0.1:%1/clip.ra").arg(silent.serverPort()));
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(), QStringLiteral("Error: Timed out opening the address"),
                              kLoadTimeout);
}

void TestAudioWindow::sharedWindowIsReusedAndLaterAddressReplaces() {
    if (!m_haveOgg)
        QSKIP("oggenc is not installed");
    realaudio1* first = playInAudioWindow(wavAddress());
    waitUntilPlaying(wavAddress());
    realaudio1* second = playInAudioWindow(oggAddress());
    QCOMPARE(second, first);
    QCOMPARE(testRoot().existingAudioWindow(), first);
    QCOMPARE(audioWindows().size(), 1);
    QCOMPARE(second->RealAudio1->source(), oggAddress());
    waitUntilPlaying(oggAddress());
}

void TestAudioWindow::closedWindowStopsAndIsCreatedAgain() {
    // The guarded pointer turns null when the window is deleted, which lets the test tell closed
    // from deleted.
    QPointer<realaudio1> first = playInAudioWindow(wavAddress());
    waitUntilPlaying(wavAddress());

    first->close();
    // The root forgets the window at the close itself, before its deletion. Otherwise an address
    // played in between would go to a window about to vanish.
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    if (first) // not deleted yet: its player must already be silent
        QCOMPARE(first->RealAudio1->playbackState(), QMediaPlayer::StoppedState);
    QTRY_VERIFY(first.isNull());
    QVERIFY(audioWindows().isEmpty());

    realaudio1* second = playInAudioWindow(wavAddress());
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(audioWindows().size(), 1);
    waitUntilPlaying(wavAddress());
}

void TestAudioWindow::windowIsAChildOfTheFrame() {
    // The frame is built on the same root before anything is played; that alone makes the audio
    // window open inside it.
    frmMain frame(testRoot());
    frame.show();
    realaudio1* window = playInAudioWindow(wavAddress());
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QVERIFY(sub);
    QVERIFY(frame.mdiArea()->subWindowList().contains(sub));
    QVERIFY(sub->isVisible());
    // Twips are 1440 to the inch. At 96 dots per inch, 15 make a pixel, and the rectangle becomes
    // 4, 23, 312, 213.
    QCOMPARE(sub->geometry(), Twips::toPixels(60, 345, 4680, 3195, window));
    QCOMPARE(sub->windowTitle(), QStringLiteral("Real Audio"));
    QVERIFY(!window->windowIcon().isNull());
    waitUntilPlaying(wavAddress());

    QPointer<realaudio1> guard = window;
    // Only the outer subwindow is closed here, yet the root must forget the audio window and the
    // audio window must be deleted with it.
    sub->close();
    QCOMPARE(testRoot().existingAudioWindow(), nullptr);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());

    // Asking for the window without an address also creates it inside the frame.
    realaudio1* again = testRoot().audioWindow();
    QVERIFY(again->parentWidget());
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
}

void TestAudioWindow::buttonsPauseStopAndPlay() {
    realaudio1* window = playInAudioWindow(wavAddress());
    waitUntilPlaying(wavAddress());
    auto* play = window->findChild<QPushButton*>(QStringLiteral("btnPlay"));
    auto* stop = window->findChild<QPushButton*>(QStringLiteral("btnStop"));
    QVERIFY(play && stop);

    // One button serves for both commands, and its text names what the next click will do.
    QCOMPARE(play->text(), QStringLiteral("Pause"));
    play->click();
    QTRY_COMPARE(statusOf(), QStringLiteral("Paused"));
    QCOMPARE(play->text(), QStringLiteral("Play"));
    // Read while paused, so that progress beyond it can only come from playback that has resumed.
    const qint64 paused = control()->position();
    play->click();
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(), QStringLiteral("Playing"), kLoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(control()->position() > paused + 200, kLoadTimeout);

    stop->click();
    QTRY_COMPARE(statusOf(), QStringLiteral("Stopped"));
    QCOMPARE(control()->playbackState(), QMediaPlayer::StoppedState);
    // Play after Stop starts the same address again, with no new call of playInAudioWindow().
    play->click();
    waitUntilPlaying(wavAddress());
}

void TestAudioWindow::metafileEntries_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("expected");

    const QString web = QStringLiteral("http://example.test/list.ram");
    QTest::newRow("CRLF, comments, blank lines")
        << QByteArray("# list\r\n\r\nhttp://a.test/1.ra\r\n  rtsp://b.test/2.rm  \r\n# end\r\n")
        << web
        << QStringList{QStringLiteral("http://a.test/1.ra"), QStringLiteral("rtsp://b.test/2.rm")};
    QTest::newRow("no final newline, directives skipped")
        << QByteArray("pnm://a.test/1.ra\n--stop--\nhttp://a.test/2.ra") << web
        << QStringList{QStringLiteral("pnm://a.test/1.ra"), QStringLiteral("http://a.test/2.ra")};
    // The page voids the whole list, even though one of its lines is a good address by itself.
    QTest::newRow("html page") << QByteArray("<html>\nhttp://a.test/1.ra\n</html>\n") << web
                               << QStringList{};
    // The line is not completed from the list's own address; it yields no entry.
    QTest::newRow("relative line") << QByteArray("clip.ra\n") << web << QStringList{};
    QTest::newRow("only comments") << QByteArray("# nothing\n\n") << web << QStringList{};
    // The length is given because the literal holds a NUL: 18 characters of address, a line feed
    // and two binary bytes make 21. Those two bytes void the good address as well.
    QTest::newRow("binary") << QByteArray("http://a.test/1.ra\n\0\x01", 21) << web << QStringList{};
    QTest::newRow("local entry from a web list is dropped")
        << QByteArray("file:///home/user/x.ra\nhttp://a.test/1.ra\n") << web
        << QStringList{QStringLiteral("http://a.test/1.ra")};
    // The same kind of entry that a web list loses is kept here: where the list came from decides.
    QTest::newRow("local entry from a local list is kept")
        << QByteArray("file:///music/x.ra\n") << QStringLiteral("file:///music/list.ram")
        << QStringList{QStringLiteral("file:///music/x.ra")};
}

void TestAudioWindow::metafileEntries() {
    QFETCH(QByteArray, content);
    QFETCH(QString, base);
    QFETCH(QStringList, expected);
    QStringList found;
    // Works on bytes alone, without server or player. The found addresses are compared in order,
    // since that is the order of playing.
    for (const QUrl& url : MetafileProbe::entries(content, QUrl(base)))
        found.append(url.toString());
    QCOMPARE(found, expected);
}

SKYLOFT_TEST_MAIN(TestAudioWindow)
#include "tst_audiowindow.moc"
