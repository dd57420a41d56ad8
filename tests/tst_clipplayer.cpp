/*
 * Drives a real ClipPlayer against routes of an in-process HTTP server and compares its status
 * text, playback state, current entry and signals with what each address should lead to.
 * initTestCase runs first and sets up the routes and the silent listener, whose ports the later
 * test tables and addresses are built from. Each test makes its own player, so the fixture members
 * are all that tests share. Tests that expect sound go through waitUntilPlaying, which asks for a
 * moving position and not just for a status.
 */
#include "AudioFiles.h"
#include "HttpServer.h"
#include "browser/ClipPlayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// In milliseconds, for each single wait. It has to stay well above the connect timeout that
// metafileGoesPastFailedEntries sets, or its waits end before a silent server is given up.
constexpr int kLoadTimeout = 20000;

// The addresses from the first argument of each recorded entryFailed, in the order of the signals.
// Duplicates are kept, so an entry reported twice makes the comparison fail.
QStringList failedEntries(const QSignalSpy& spy) {
    QStringList entries;
    for (const QList<QVariant>& call : spy)
        entries.append(call.at(0).toUrl().toString());
    return entries;
}

} // namespace

// The clip player's rules, on the real media backend and without a widget.
class TestClipPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void refusedBeforeAnyPlayer_data();
    void refusedBeforeAnyPlayer();
    void statusFollowsTheControls_data();
    void statusFollowsTheControls();
    void metafileGoesPastFailedEntries_data();
    void metafileGoesPastFailedEntries();
    void playAfterAnErrorTriesAfresh();
    void missingMediaPluginIsAnError();

private:
    QString address(const char* path) const {
        return m_server.address(QString::fromLatin1(path));
    }
    QString silentAddress() const {
        return QStringLiteral("http://127.0.0.1:%1/clip.ra").arg(m_silent.serverPort());
    }
    void waitUntilPlaying(const ClipPlayer& player, const QString& entry);

    HttpServer m_server;
    QTcpServer m_silent; // connections wait in its backlog, unanswered
    QTemporaryDir m_dir;
    // Read by the /late.wav route at each request and set by playAfterAnErrorTriesAfresh. Nothing
    // sets it back, so another test using that route would depend on the order of the tests.
    bool m_lateThere = false;
};

void TestClipPlayer::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Must come before the lists below are built: silentAddress() puts the port into their text,
    // and serverPort() is 0 until the server listens.
    QVERIFY(m_silent.listen(QHostAddress::LocalHost));
    const QByteArray wav = AudioFiles::wav(3.0);
    m_server.route(QStringLiteral("/tone.wav"), AudioFiles::servedWithRanges(wav, "audio/x-wav"));
    QByteArray junk;
    // A fixed byte pattern, the same on every run: 0, 138, 25 and so on, repeating after 251
    // bytes.
    for (int i = 0; i < 4000; ++i)
        junk.append(char((i * 7919) % 251));
    m_server.route(QStringLiteral("/junk.ra"),
                   AudioFiles::servedWithRanges(junk, "audio/x-pn-realaudio"));

    // Missing until the test puts it there.
    auto served = AudioFiles::servedWithRanges(wav, "audio/x-wav");
    // The lambda outlives this function, so it holds its own copy of the served handler.
    m_server.route(QStringLiteral("/late.wav"), [this, served](const QByteArray& request) {
        if (!m_lateThere)
            return HttpServer::Response{404, "text/plain", "not yet", 0, {}};
        return served(request);
    });

    // One address per line with a newline at the end. The text is built here, once, not at each
    // request.
    const auto list = [this](const QStringList& entries) {
        return HttpServer::Response{200, "audio/x-pn-realaudio",
                                    entries.join(QLatin1Char('\n')).toUtf8() + '\n', 0, {}};
    };
    const QString tone = address("/tone.wav");
    m_server.route(QStringLiteral("/mixed.ram"),
                   list({address("/missing.ra"), address("/junk.ra"), tone}));
    m_server.route(QStringLiteral("/silent.ram"), list({silentAddress(), tone}));
    // The silent entry comes last, so the status that remains is the timeout and not the missing
    // file's error.
    m_server.route(QStringLiteral("/broken.ram"), list({address("/missing.ra"), silentAddress()}));
}

// Waits for the entry, then the status, then real progress: from a position of 40 it must pass
// 240. A failed wait returns from this helper only, and the caller's next lines still run.
void TestClipPlayer::waitUntilPlaying(const ClipPlayer& player, const QString& entry) {
    QTRY_COMPARE_WITH_TIMEOUT(player.currentEntry().toString(), entry, kLoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(player.statusText(), QStringLiteral("Playing"), kLoadTimeout);
    const qint64 start = player.position();
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > start + 200, kLoadTimeout);
}

void TestClipPlayer::refusedBeforeAnyPlayer_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("failed");
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.ra"));
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    QTest::newRow("no address") << QString() << "Stopped" << false;
    // The bracket of the IPv6 host is never closed, so QUrl cannot parse it.
    QTest::newRow("not an address") << "http://[::1/clip.ra"
                                    << "Error: Not a valid address" << true;
    QTest::newRow("local folder") << QUrl::fromLocalFile(m_dir.path()).toString()
                                  << "Error: Not an audio file" << true;
    QTest::newRow("local pipe") << QUrl::fromLocalFile(fifo).toString()
                                << "Error: Not an audio file" << true;
}

// Addresses no backend must be handed: the verdict comes at once.
void TestClipPlayer::refusedBeforeAnyPlayer() {
    QFETCH(QString, address);
    QFETCH(QString, status);
    QFETCH(bool, failed);
    ClipPlayer player;
    QSignalSpy failures(&player, &ClipPlayer::entryFailed);
    player.setSource(address);
    // Compared without waiting: the status and the signal must be there when setSource returns. An
    // empty address gives no failure signal.
    QCOMPARE(player.statusText(), status);
    QCOMPARE(failures.size(), failed ? 1 : 0);
    QCOMPARE(player.currentEntry(), QUrl());
    QCOMPARE(player.playbackState(), QMediaPlayer::StoppedState);
}

void TestClipPlayer::statusFollowsTheControls_data() {
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QMediaPlayer::PlaybackState>("state");
    QTest::newRow("left alone") << "" << "Playing" << QMediaPlayer::PlayingState;
    QTest::newRow("pause") << "pause" << "Paused" << QMediaPlayer::PausedState;
    QTest::newRow("stop") << "stop" << "Stopped" << QMediaPlayer::StoppedState;
    QTest::newRow("pause, play") << "pause play" << "Playing" << QMediaPlayer::PlayingState;
    QTest::newRow("stop, play") << "stop play" << "Playing" << QMediaPlayer::PlayingState;
    QTest::newRow("release") << "release" << "Stopped" << QMediaPlayer::StoppedState;
    QTest::newRow("release, play") << "release play" << "Playing" << QMediaPlayer::PlayingState;
}

void TestClipPlayer::statusFollowsTheControls() {
    QFETCH(QString, controls);
    QFETCH(QString, status);
    QFETCH(QMediaPlayer::PlaybackState, state);
    ClipPlayer player;
    QSignalSpy playing(&player, &ClipPlayer::playingChanged);
    const QString tone = address("/tone.wav");
    player.setSource(tone);
    waitUntilPlaying(player, tone);
    QCOMPARE(playing.size(), 1);

    // Without SkipEmptyParts the "left alone" row would yield one empty control, and the wait
    // below would run out because the status stays "Playing".
    for (const QString& control : controls.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (control == QLatin1String("pause"))
            player.pause();
        else if (control == QLatin1String("stop"))
            player.stop();
        else if (control == QLatin1String("release"))
            player.release();
        else if (control == QLatin1String("play"))
            player.play();
        // After "play" this holds at once. After the other controls it waits for the status to
        // leave "Playing", so that in "stop play" the final check cannot pass on the status from
        // before the stop.
        QTRY_VERIFY_WITH_TIMEOUT(player.statusText() != QLatin1String("Playing") ||
                                     control == QLatin1String("play"),
                                 kLoadTimeout);
    }
    QTRY_COMPARE_WITH_TIMEOUT(player.statusText(), status, kLoadTimeout);
    QCOMPARE(player.playbackState(), state);
    // The last signal must agree with the final state; for "left alone" that is the one from the
    // start.
    QCOMPARE(playing.last().at(0).toBool(), state == QMediaPlayer::PlayingState);
    QCOMPARE(player.source(), tone);
}

void TestClipPlayer::metafileGoesPastFailedEntries_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QString>("status");
    const QString tone = address("/tone.wav");
    QTest::newRow("missing, not audio, then a tone")
        << address("/mixed.ram") << QStringList{address("/missing.ra"), address("/junk.ra")}
        << "Playing";
    QTest::newRow("a server that never answers, then a tone")
        << address("/silent.ram") << QStringList{silentAddress()} << "Playing";
    QTest::newRow("nothing that plays")
        << address("/broken.ram") << QStringList{address("/missing.ra"), silentAddress()}
        << "Error: Timed out opening the address";
}

void TestClipPlayer::metafileGoesPastFailedEntries() {
    QFETCH(QString, list);
    QFETCH(QStringList, failed);
    QFETCH(QString, status);
    ClipPlayer player;
    // Keeps the silent entries short enough for the waits below.
    player.setConnectTimeout(1500);
    QSignalSpy failures(&player, &ClipPlayer::entryFailed);
    player.setSource(list);
    if (status == QLatin1String("Playing"))
        waitUntilPlaying(player, address("/tone.wav"));
    else
        QTRY_COMPARE_WITH_TIMEOUT(player.statusText(), status, kLoadTimeout);
    QTRY_COMPARE(player.playbackState(), status == QLatin1String("Playing")
                                             ? QMediaPlayer::PlayingState
                                             : QMediaPlayer::StoppedState);
    // One verdict per entry, however many errors the backend reports.
    QCOMPARE(failedEntries(failures), failed);
    // The source stays the list's address while currentEntry names the entry being played.
    QCOMPARE(player.source(), list);
}

void TestClipPlayer::playAfterAnErrorTriesAfresh() {
    ClipPlayer player;
    const QString late = address("/late.wav");
    player.setSource(late);
    // Only the seven characters of the prefix are compared; the reason after it is left open.
    QTRY_COMPARE_WITH_TIMEOUT(player.statusText().left(7), QStringLiteral("Error: "),
                              kLoadTimeout);
    QTRY_COMPARE(player.playbackState(), QMediaPlayer::StoppedState);
    // Set only once the first attempt has stopped, so that attempt cannot find the clip. The
    // play() below gets no new source and must request the address again.
    m_lateThere = true;
    player.play();
    waitUntilPlaying(player, late);
}

// A broken installation without the media plug-in: every clip ends in an
// error that says so, a second Play tries again and fails the same way, and
// nothing plays.
void TestClipPlayer::missingMediaPluginIsAnError() {
    ClipPlayer player(nullptr, m_dir.filePath(QStringLiteral("no-such-media.so")));
    QSignalSpy playing(&player, &ClipPlayer::playingChanged);
    QSignalSpy failures(&player, &ClipPlayer::entryFailed);
    // The first attempt starts through setSource, the second through play(), and each must add a
    // failure.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (attempt == 1)
            player.setSource(address("/tone.wav"));
        else
            player.play();
        QTRY_COMPARE(failures.size(), attempt);
        QVERIFY2(player.statusText().startsWith(
                     QStringLiteral("Error: The media player cannot be loaded (")),
                 qPrintable(player.statusText()));
        QCOMPARE(player.playbackState(), QMediaPlayer::StoppedState);
    }
    // No signal at all is allowed, not even one carrying false.
    QVERIFY(playing.isEmpty());
    // The plug-in beside the tests still plays.
    ClipPlayer working;
    // The failed player still exists here, so its missing plug-in must not affect others in the
    // process.
    working.setSource(address("/tone.wav"));
    waitUntilPlaying(working, address("/tone.wav"));
}

// Runs on a QCoreApplication: there is an event loop for the waits, but code needing a GUI
// application cannot be used here.
QTEST_GUILESS_MAIN(TestClipPlayer)
#include "tst_clipplayer.moc"
