/*
 * Checks SessionState against a real store file in a TestProfile: a state is written, the store is
 * reopened, and what SessionState::read gives back is compared. The damaged rows go round
 * SessionState's own writer and put raw keys into its section with writeSettings. The kill test
 * starts this same executable again as a child that runs only writeLoop, and two environment
 * variables carry the first round and the store's path to it. Both processes build their states
 * with roundState, so wholeRound can rebuild the expected state from the round number in the first
 * address.
 */
#include "TestMain.h"

#include "settings/SessionState.h"
#include "settings/SettingsStore.h"

#include <QProcess>
#include <QRandomGenerator>

// What is kept of the browser windows between runs, as the store holds it:
// it comes back exactly, damaged or hostile values are left out and named
// without losing the sound windows, and a writer killed at any moment
// leaves a whole state.
class tst_sessionstate : public QObject {
    Q_OBJECT

private slots:
    void comesBackExactly();
    // Qt Test calls the _data slot first and then the slot of the same name once for each row, so
    // the two names must keep matching.
    void damagedStateKeepsWhatIsSound_data();
    void damagedStateKeepsWhatIsSound();
    void keptAddresses_data();
    void keptAddresses();
    void killedWriterLeavesWholeState();
    // This must stay a private slot under this name: killedWriterLeavesWholeState passes
    // "writeLoop" on the command line to have the child run it and nothing else.
    void writeLoop();
};

namespace {

// Both names must be the ones SessionState itself reads, since damagedStateKeepsWhatIsSound writes
// its rows under them by hand.
const QString kApp = QStringLiteral("SKYLOFT");
const QString kSection = QStringLiteral("Session");

KeptWindow window(const QString& address, const QByteArray& history = "h",
                  QRect place = QRect(10, 20, 300, 200),
                  KeptWindow::Show show = KeptWindow::Show::Normal, double zoom = 1.0) {
    return {address, address.section(QLatin1Char('/'), -1), history, place, show, zoom};
}

// The address goes into the JSON as it is, so it must hold no quote or backslash. Further members
// in `more` must begin with a comma, because they are joined on after "show" and before the
// closing brace.
QString windowText(const QString& address, const QString& more = QString()) {
    return QStringLiteral(R"({"address":"%1","title":"t","history":"aGlzdG9yeQ==","show":"normal")")
               .arg(address) +
           more + QLatin1Char('}');
}

// The state a writer keeps in round `round`: every window names the round,
// and the number of windows changes with it.
SessionState roundState(int round) {
    SessionState state;
    // The count runs from 1 to 7 and changes with each round, so a state that mixes two
    // neighbouring rounds has a window too many or too few. Round 6 has seven windows and round 7
    // only one, which also covers shrinking.
    const int n = 1 + round % 7;
    // The history is about 2000 bytes of one letter chosen by the round, which makes each write
    // large enough to be interrupted. Its length also depends on the window's index, so windows in
    // the wrong order would not compare equal.
    for (int i = 0; i < n; ++i)
        state.windows.append(
            window(QStringLiteral("http://127.0.0.1/round%1/window%2").arg(round).arg(i),
                   QByteArray(2000 + i, char('a' + round % 26))));
    // The remainder by n keeps the index inside the list. Round 9 has 1 + 9 % 7 = 3 windows,
    // window 9 % 3 = 0 active and 9 % 4 = 1 closed window.
    state.active = round % n;
    for (int i = 0; i < round % 4; ++i)
        state.closed.append(
            window(QStringLiteral("http://127.0.0.1/round%1/closed%2").arg(round).arg(i)));
    return state;
}

// Which round a state read back belongs to, or -1 when it is a mix (or
// none at all).
int wholeRound(const SessionState& state) {
    if (state.windows.isEmpty())
        return -1;
    const QString first = state.windows.constFirst().address.section(QLatin1Char('/'), 3, 3);
    // Skipping the five letters of "round" leaves "12". A part that holds no number gives 0, and
    // the comparison below then decides.
    const int round = first.mid(5).toInt();
    // The whole state is compared, not just the addresses, so a stale history, active index or
    // closed window also counts as a mix.
    return state == roundState(round) ? round : -1;
}

} // namespace

void tst_sessionstate::comesBackExactly() {
    TestProfile profile;
    SessionState state;
    // The three windows cover the edges: a history with a zero byte, which needs its length of 9
    // given because a plain C string would end there, a place left of the desktop's origin, and a
    // window with neither history nor place.
    state.windows = {
        window(QStringLiteral("http://127.0.0.1:8080/a"), QByteArray("\0\1\2binary", 9)),
        window(QStringLiteral("https://example.org/b?q=1#x"), "b", QRect(-40, 5, 640, 480),
               KeptWindow::Show::Maximized, 1.5),
        window(QStringLiteral("file:///tmp/c.html"), QByteArray(), QRect(),
               KeptWindow::Show::Minimized, 0.5)};
    state.active = 1;
    state.closed = {window(QStringLiteral("http://127.0.0.1/closed"))};
    QVERIFY(state.write(profile.settings(), true));

    // The state is read through a reopened store, so it has to come from what was written to the
    // file.
    SessionState::Read read = SessionState::read(profile.reopenSettings());
    QCOMPARE(read.state, state);
    QVERIFY(read.leftOut.isEmpty());
    // The flag follows the second argument of write: true here marks a run still going on, and the
    // false given further down clears it.
    QVERIFY(read.unfinishedRun);

    // A shorter state written over a longer one: the windows above its
    // count are no longer part of it.
    SessionState shorter;
    // One window replaces three and the closed list becomes empty, so leftovers of either list
    // would make the comparison fail.
    shorter.windows = {state.windows.at(2)};
    shorter.active = 0;
    QVERIFY(shorter.write(profile.reopenSettings(), false));
    read = SessionState::read(profile.reopenSettings());
    QCOMPARE(read.state, shorter);
    QVERIFY(!read.unfinishedRun);
}

// Each row stores the keys of the section as given; the addresses restored
// and the words each line about what was left out must hold.
void tst_sessionstate::damagedStateKeepsWhatIsSound_data() {
    // keyValues is a flat list of a key, its value, the next key and so on, and each row has to
    // keep the pairs whole.
    QTest::addColumn<QStringList>("keyValues");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<QStringList>("named");

    const QString good = QStringLiteral("http://127.0.0.1/good");
    const QString other = QStringLiteral("http://127.0.0.1/other");
    QTest::newRow("damaged window between sound ones")
        << QStringList{QStringLiteral("Count"),   QStringLiteral("3"),
                       QStringLiteral("Window1"), windowText(good),
                       QStringLiteral("Window2"), QStringLiteral("{not json"),
                       QStringLiteral("Window3"), windowText(other)}
        << QStringList{good, other} << QStringList{QStringLiteral("Window 2")};
    // Without a usable count nothing is restored, even though Window1 itself is sound.
    QTest::newRow("count is no number")
        << QStringList{QStringLiteral("Count"), QStringLiteral("many"), QStringLiteral("Window1"),
                       windowText(good)}
        << QStringList{} << QStringList{QStringLiteral("damaged")};
    QTest::newRow("negative count") << QStringList{QStringLiteral("Count"), QStringLiteral("-4")}
                                    << QStringList{} << QStringList{QStringLiteral("damaged")};
    // Window 50 is the last one taken and Window51 is ignored though it is sound. The line about
    // the rest has to give their number, 100000 - 50 = 99950.
    QTest::newRow("thousands of windows")
        << QStringList{QStringLiteral("Count"),    QStringLiteral("100000"),
                       QStringLiteral("Window1"),  windowText(good),
                       QStringLiteral("Window50"), windowText(other),
                       QStringLiteral("Window51"), windowText(good)}
        << QStringList{good, other} << QStringList{QStringLiteral("99950")};
    // A bad place, zoom or history costs only that one value: the window still comes back with its
    // address, and the line says which part was lost.
    QTest::newRow("place that is no number")
        << QStringList{QStringLiteral("Count"), QStringLiteral("1"), QStringLiteral("Window1"),
                       windowText(good, QStringLiteral(R"(,"x":"abc","y":1,"width":2,"height":3)"))}
        << QStringList{good} << QStringList{QStringLiteral("its place")};
    // 1e300 is a valid JSON number but far outside the range of an int, so it has to be checked
    // before it is converted.
    QTest::newRow("place beyond any desktop")
        << QStringList{QStringLiteral("Count"), QStringLiteral("1"), QStringLiteral("Window1"),
                       windowText(good, QStringLiteral(R"(,"x":1e300,"y":1,"width":2,"height":3)"))}
        << QStringList{good} << QStringList{QStringLiteral("its place")};
    QTest::newRow("zoom out of range")
        << QStringList{QStringLiteral("Count"), QStringLiteral("1"), QStringLiteral("Window1"),
                       windowText(good, QStringLiteral(R"(,"zoom":-3)"))}
        << QStringList{good} << QStringList{QStringLiteral("its zoom")};
    QTest::newRow("history that is not base64")
        << QStringList{QStringLiteral("Count"), QStringLiteral("1"), QStringLiteral("Window1"),
                       QStringLiteral(R"({"address":"%1","history":"@@@ not base64 @@@"})")
                           .arg(good)}
        << QStringList{good} << QStringList{QStringLiteral("Back and Forward")};
    // The JSON is sound here; the window is left out because of its address, by the rule that
    // keptAddresses checks.
    QTest::newRow("engine's own page")
        << QStringList{QStringLiteral("Count"),   QStringLiteral("2"),
                       QStringLiteral("Window1"), windowText(QStringLiteral("chrome://settings")),
                       QStringLiteral("Window2"), windowText(good)}
        << QStringList{good} << QStringList{QStringLiteral("chrome://settings")};
    // The word is looked for in the line, while the line must stay under 400 characters, so the
    // address cannot be quoted whole.
    QTest::newRow("address of three million characters")
        << QStringList{QStringLiteral("Count"),
                       QStringLiteral("2"),
                       QStringLiteral("Window1"),
                       windowText(QStringLiteral("http://h/") + QString(3000000, QLatin1Char('x'))),
                       QStringLiteral("Window2"),
                       windowText(good)}
        << QStringList{good} << QStringList{QStringLiteral("too")};
    QTest::newRow("address that is not text")
        << QStringList{QStringLiteral("Count"), QStringLiteral("1"), QStringLiteral("Window1"),
                       QStringLiteral(R"({"address":[1,2,3]})")}
        << QStringList{} << QStringList{QStringLiteral("Window 1")};
    QTest::newRow("missing window key")
        << QStringList{QStringLiteral("Count"), QStringLiteral("2"), QStringLiteral("Window2"),
                       windowText(good)}
        << QStringList{good} << QStringList{QStringLiteral("Window 1")};
}

void tst_sessionstate::damagedStateKeepsWhatIsSound() {
    QFETCH(QStringList, keyValues);
    QFETCH(QStringList, restored);
    QFETCH(QStringList, named);
    TestProfile profile;
    // Active is 7 in every row, beyond any window restored, so the expected index is always the
    // last one: 1 for two windows, 0 for one, and -1 when none came back.
    QList<std::pair<QString, QString>> values{{QStringLiteral("Running"), QStringLiteral("1")},
                                              {QStringLiteral("Active"), QStringLiteral("7")}};
    for (int i = 0; i + 1 < keyValues.size(); i += 2)
        values.append({keyValues.at(i), keyValues.at(i + 1)});
    QVERIFY(profile.settings().writeSettings(kApp, kSection, values));

    const SessionState::Read read = SessionState::read(profile.reopenSettings());
    QStringList addresses;
    for (const KeptWindow& each : read.state.windows)
        addresses << each.address;
    QCOMPARE(addresses, restored);
    QVERIFY(read.state.windows.size() <= SessionState::kMaxWindows);
    // An active window that is not there falls to the top one.
    QCOMPARE(read.state.active, int(restored.size()) - 1);
    const QString said = read.leftOut.join(QLatin1Char('\n'));
    for (const QString& word : named)
        QVERIFY2(said.contains(word), qPrintable(said.left(2000)));
    // Whatever was left out is named in a line a person can read.
    for (const QString& line : read.leftOut)
        QVERIFY2(line.size() < 400, qPrintable(line.left(400)));
}

void tst_sessionstate::keptAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("kept");
    QTest::newRow("web") << QStringLiteral("http://127.0.0.1:1234/a") << true;
    // The scheme is matched without regard to case.
    QTest::newRow("secure web") << QStringLiteral("HTTPS://example.org/") << true;
    QTest::newRow("file") << QStringLiteral("file:///home/u/page.html") << true;
    QTest::newRow("home page") << QStringLiteral("skyloft://home/") << false;
    QTest::newRow("engine page") << QStringLiteral("chrome://gpu") << false;
    QTest::newRow("blank") << QStringLiteral("about:blank") << false;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("data") << QStringLiteral("data:text/html,x") << false;
    // What counts is the outer scheme, so a web address inside view-source does not make it kept.
    QTest::newRow("source view") << QStringLiteral("view-source:http://a/") << false;
    QTest::newRow("plug-in") << QStringLiteral("plugin://abc") << false;
    QTest::newRow("nothing yet") << QString() << false;
    QTest::newRow("too long") << QStringLiteral("http://a/") + QString(3000000, QLatin1Char('x'))
                              << false;
}

void tst_sessionstate::keptAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, kept);
    QCOMPARE(SessionState::keepsAddress(address), kept);
}

// A child process writes one round's state after another into the store and
// is killed at a random moment, many times over: every read finds one
// round's state whole, never windows of two rounds.
void tst_sessionstate::killedWriterLeavesWholeState() {
    TestProfile profile;
    // A whole state is in the store before the first child starts, so a kill before any write
    // still leaves round 0 to be found.
    QVERIFY(roundState(0).write(profile.settings(), true));
    // The seed is printed so that the delays of a failing run can be used again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    QList<int> roundsSeen;
    for (int kill = 0; kill < 25; ++kill) {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each child gets its own range of rounds: the fourth, with kill = 3, starts at 300001.
        // The first gets "0", which is still not empty, so writeLoop knows it is the writer.
        environment.insert(QStringLiteral("SKYLOFT_SESSION_WRITER"),
                           QString::number(kill * 100000));
        environment.insert(QStringLiteral("SKYLOFT_SESSION_STORE"), profile.settings().filePath());
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The test log is sent to /dev/null so that the line writeLoop prints is what arrives on
        // standard output and ends the wait below.
        writer.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("writeLoop"), QStringLiteral("-o"), QStringLiteral("/dev/null,txt")});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(20000)); // the loop has begun writing
        // The delay is from 5 to 149 ms, since the upper bound is left out.
        QTest::qWait(int(random.bounded(5, 150)));
        writer.kill();
        // The child has to be gone before the store is read, or it could still be writing.
        QVERIFY(writer.waitForFinished(10000));

        const SessionState::Read read = SessionState::read(profile.reopenSettings());
        const int round = wholeRound(read.state);
        QVERIFY2(round >= 0,
                 qPrintable(QStringLiteral("after kill %1 the state is a mix: %2 windows, first %3")
                                .arg(kill)
                                .arg(read.state.windows.size())
                                .arg(read.state.windows.value(0).address)));
        QVERIFY(read.leftOut.isEmpty());
        roundsSeen << round;
    }
    // The kills came while it wrote, not only before its first write.
    QVERIFY2(std::count_if(roundsSeen.cbegin(), roundsSeen.cend(), [](int r) { return r > 0; }) > 0,
             "no round was ever written");
}

// As the writer of the test above (started with SKYLOFT_SESSION_WRITER), it
// writes until it is killed. Run in the suite, it writes a few rounds and
// reads each back.
void tst_sessionstate::writeLoop() {
    const QByteArray writer = qgetenv("SKYLOFT_SESSION_WRITER");
    if (writer.isEmpty()) {
        TestProfile profile;
        for (int round = 1; round < 8; ++round) {
            QVERIFY(roundState(round).write(profile.settings(), true));
            QCOMPARE(wholeRound(SessionState::read(profile.reopenSettings()).state), round);
        }
        return;
    }
    // The child uses the parent's file by its path and makes no profile of its own.
    SettingsStore store(qEnvironmentVariable("SKYLOFT_SESSION_STORE"));
    // The line tells the parent that the loop is about to start. Standard output is a pipe here
    // and is buffered, so without the flush the parent would wait in vain.
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    // There is no way out of this loop but the parent's kill, so it must run only when the
    // variable is set.
    for (int round = writer.toInt() + 1;; ++round)
        roundState(round).write(store, true);
}

SKYLOFT_TEST_MAIN(tst_sessionstate)
#include "tst_sessionstate.moc"
