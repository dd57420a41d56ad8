// The channel through which a later start hands its addresses to the
// running Skyloft: its framing as a table, then the built program (offscreen,
// throw-away user) against local clients that do not play by the rules, one
// that does not answer, and a start with another settings store.

#include "HttpServer.h"
#include "ProgramRun.h"
#include "WaitUntil.h"
#include "shell/InstanceChannel.h"
#include "shell/InstanceMessage.h"
#include "shell/X11Startup.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>

namespace {

// Upper limits in milliseconds: 60 s for a page request or the socket file to appear, 30 s for a
// started program to end.
constexpr int kLoadMs = 60000;
constexpr int kHandOverMs = 30000;

// Builds the eight bytes that open a message: SKYL, then the payload length as four bytes, highest
// first, so header(9) ends in 00 00 00 09. The length is written as given, which lets a row
// announce 4 GB without building it.
QByteArray header(quint32 length) {
    QByteArray bytes("SKYL");
    char size[4];
    qToBigEndian<quint32>(length, size);
    // The size is passed explicitly because small lengths begin with zero bytes, and a plain char
    // pointer would end at the first of them.
    return bytes + QByteArray(size, 4);
}

// Gives a hand-made payload a truthful length, so that the decoder has to object to the payload
// itself. InstanceMessage::encode cannot serve here, since it returns nothing for a message with
// too many addresses.
QByteArray framed(const QByteArray& payload) {
    return header(quint32(payload.size())) + payload;
}

} // namespace

// QTest keeps table cells as QVariant, so the type has to be a known metatype for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(InstanceMessage)

class TestInstanceChannel : public QObject {
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void encodingBounds();
    void channelNameFollowsTheStore();
    void startupMessage_data();
    void startupMessage();
    void localClientAbuse_data();
    void localClientAbuse();
    void notAnswering();
    void anotherStoreIsAnotherSkyloft();
    void cleanupTestCase();

private:
    // The running Skyloft the abuse cases share, started on first use.
    bool ensureRunning();
    // Works out the socket's path from the user's store, as the program must do for itself;
    // ensureRunning waits for this file and the bad clients connect to it.
    QString socketPath(const ProgramUser& user) const {
        return user.channelFolder() + QLatin1Char('/') +
               InstanceChannel::channelName(user.storePath()) + QStringLiteral(".socket");
    }
    // Looks at requests from index from on. Callers read requests().size() before they cause the
    // load, so that the same path asked for in an earlier row cannot end the wait too soon.
    bool waitForRequest(const QString& path, qsizetype from) {
        return waitUntil([&] { return m_server.requests().mid(from).contains(path); }, kLoadMs);
    }

    HttpServer m_server;
    ProgramUser m_user;
    // Declared last and therefore destroyed first, while the user and the server it was started
    // with still exist.
    std::unique_ptr<ProgramRun> m_running;
};

void TestInstanceChannel::framing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<InstanceMessage>("message");
    QTest::addColumn<qsizetype>("used");
    const int incomplete = int(InstanceMessage::Status::Incomplete),
              complete = int(InstanceMessage::Status::Complete),
              malformed = int(InstanceMessage::Status::Malformed);

    const InstanceMessage two{QStringLiteral("token_TIME42"),
                              {QStringLiteral("http://a.test/1"), QStringLiteral("file:///x y")}};
    const QByteArray twoBytes = InstanceMessage::encode(two);
    // Values that careless framing would lose: an empty token, an empty address before others,
    // control characters, and a character that QString holds as two units.
    const InstanceMessage odd{
        QString(),
        {QString(), QStringLiteral("line\nbreak\ttab \u00e9\U0001F600"), QStringLiteral("-")}};
    QTest::newRow("two addresses and a token") << twoBytes << complete << two << twoBytes.size();
    // Nine bytes are the eight of the header and one of payload, the zero that ends the empty
    // token.
    QTest::newRow("nothing: one window at the home page")
        << InstanceMessage::encode({}) << complete << InstanceMessage{} << qsizetype(9);
    QTest::newRow("any character but zero")
        << InstanceMessage::encode(odd) << complete << odd << InstanceMessage::encode(odd).size();
    // The buffer holds two messages, but used has to give the length of the first alone, so that a
    // reader knows where the next begins.
    QTest::newRow("one message, then more")
        << twoBytes + twoBytes << complete << two << twoBytes.size();
    // A correct beginning is Incomplete, since more may still arrive, while a wrong byte is
    // refused as soon as it is seen: SK waits, X is malformed.
    QTest::newRow("empty") << QByteArray() << incomplete << InstanceMessage{} << qsizetype(0);
    QTest::newRow("half the magic")
        << QByteArray("SK") << incomplete << InstanceMessage{} << qsizetype(0);
    QTest::newRow("half the header")
        << twoBytes.left(6) << incomplete << InstanceMessage{} << qsizetype(0);
    QTest::newRow("half the payload")
        << twoBytes.chopped(5) << incomplete << InstanceMessage{} << qsizetype(0);
    QTest::newRow("garbage") << QByteArray("GET / HTTP/1.1\r\n\r\n") << malformed
                             << InstanceMessage{} << qsizetype(0);
    QTest::newRow("wrong first byte")
        << QByteArray("X") << malformed << InstanceMessage{} << qsizetype(0);
    // The header alone must settle this. If 104857600 announced bytes counted as Incomplete, the
    // receiver would go on collecting them.
    QTest::newRow("100 MB announced")
        << header(100u << 20) << malformed << InstanceMessage{} << qsizetype(0);
    QTest::newRow("4 GB announced")
        << header(0xffffffffu) << malformed << InstanceMessage{} << qsizetype(0);
    // Even an empty message carries the zero that ends its token, so no valid payload has length
    // zero.
    QTest::newRow("zero length") << header(0) << malformed << InstanceMessage{} << qsizetype(0);
    QTest::newRow("last field not ended") << framed(QByteArray("token\0http://a", 14)) << malformed
                                          << InstanceMessage{} << qsizetype(0);
    // The first zero stands for an empty token. The loop includes kMaxAddresses itself, which
    // makes one address more than the limit.
    QByteArray tooMany(1, '\0');
    for (int i = 0; i <= InstanceMessage::kMaxAddresses; ++i)
        tooMany += QByteArray("http://a.test/") + QByteArray::number(i) + '\0';
    QTest::newRow("more addresses than windows allowed")
        << framed(tooMany) << malformed << InstanceMessage{} << qsizetype(0);
}

void TestInstanceChannel::framing() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(InstanceMessage, message);
    QFETCH(qsizetype, used);
    const InstanceMessage::Parsed parsed = InstanceMessage::decode(bytes);
    QCOMPARE(int(parsed.status), status);
    // For the other two statuses the message and used cells are mere fillers and are not compared.
    if (parsed.status == InstanceMessage::Status::Complete) {
        QCOMPARE(parsed.message.activationToken, message.activationToken);
        QCOMPARE(parsed.message.addresses, message.addresses);
        QCOMPARE(parsed.used, used);
    }
}

void TestInstanceChannel::encodingBounds() {
    QStringList many;
    for (int i = 0; i < InstanceMessage::kMaxAddresses; ++i)
        many.append(QStringLiteral("http://a.test/%1").arg(i));
    QVERIFY(!InstanceMessage::encode({QString(), many}).isEmpty());
    QVERIFY(
        InstanceMessage::encode({QString(), many + QStringList{QStringLiteral("x")}}).isEmpty());
    // The explicit length keeps the zero inside the string. Encoded, it would end the field early
    // and turn one address into two, a and b.
    QVERIFY(InstanceMessage::encode({QString(), {QString::fromLatin1("a\0b", 3)}}).isEmpty());
    // The address alone fills kMaxPayload, so the zeros that end the token and the address push
    // the payload past it.
    const QString huge(InstanceMessage::kMaxPayload, QLatin1Char('a'));
    QVERIFY(InstanceMessage::encode({QString(), {huge}}).isEmpty());
}

// Every start that reaches the same store meets on the same channel: through
// a link, a relative path, before and after the store's folder exists.
void TestInstanceChannel::channelNameFollowsTheStore() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
    const QString store = QStringLiteral("/config/SKYLOFT/settings.sqlite");
    // At this point real exists but config/SKYLOFT below it does not, so the link has to be
    // resolved in the part of the path that is there.
    const QString beforeThroughLink =
        InstanceChannel::channelName(dir.filePath(QStringLiteral("link")) + store);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real/config/SKYLOFT"))));
    const QString real = InstanceChannel::channelName(dir.filePath(QStringLiteral("real")) + store);
    QCOMPARE(beforeThroughLink, real);
    QCOMPARE(InstanceChannel::channelName(dir.filePath(QStringLiteral("link")) + store), real);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The store begins with a slash, so this path reads link/.//config/... and adds a dot and a
    // doubled slash to the link.
    const QString relative = InstanceChannel::channelName(QStringLiteral("link/./") + store);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(working);
    QCOMPARE(relative, real);
    QVERIFY(InstanceChannel::channelName(dir.filePath(QStringLiteral("real/other.sqlite"))) !=
            real);
}

void TestInstanceChannel::startupMessage_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("time");
    QTest::newRow("launcher id") << QByteArray("gnome-shell-42-host-skyloft-1_TIME123456")
                                 << QByteArray(
                                        "remove: ID=\"gnome-shell-42-host-skyloft-1_TIME123456\"")
                                 << quint32(123456);
    // The time is 0 when the id has no _TIME, and also when no digits follow it, as in _TIMEx
    // below.
    QTest::newRow("no time") << QByteArray("plain") << QByteArray("remove: ID=\"plain\"")
                             << quint32(0);
    QTest::newRow("quotes and backslashes kept inside the value")
        << QByteArray("a \"b\" c\\d_TIMEx") << QByteArray("remove: ID=\"a \\\"b\\\" c\\\\d_TIMEx\"")
        << quint32(0);
}

void TestInstanceChannel::startupMessage() {
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, message);
    QFETCH(quint32, time);
    // The table leaves out the closing zero byte, which removeMessage has to include in its
    // result.
    QCOMPARE(X11Startup::removeMessage(id), message + QByteArray(1, '\0'));
    QCOMPARE(X11Startup::launchTime(id), time);
}

// Reuses the shared program while it runs and replaces it if an earlier test ended it. m_running
// is set before any step can fail, so callers can read its standardError() for their failure text.
bool TestInstanceChannel::ensureRunning() {
    if (m_running && m_running->isRunning())
        return true;
    m_running = std::make_unique<ProgramRun>(m_user);
    m_server.route(QStringLiteral("/first.html"), QByteArrayLiteral("<title>First</title>"));
    const qsizetype before = m_server.requests().size();
    return m_running->start({m_server.address(QStringLiteral("/first.html"))}) &&
           waitForRequest(QStringLiteral("/first.html"), before) &&
           waitUntil([&] { return QFile::exists(socketPath(m_user)); }, kLoadMs);
}

void TestInstanceChannel::localClientAbuse_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("dropped"); // the running Skyloft closes the connection itself

    QTest::newRow("garbage") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << true;
    // Here the 100 MB really follow the header, unlike in the framing table, so the receiver has
    // to refuse a client that still has data to send.
    QByteArray huge = header(100u << 20);
    huge.append(100 << 20, 'a');
    QTest::newRow("100 MB message") << huge << true;
    QByteArray tooMany(1, '\0');
    for (int i = 0; i <= InstanceMessage::kMaxAddresses; ++i)
        tooMany += QByteArray("/abuse.html\0", 12);
    QTest::newRow("too many windows") << framed(tooMany) << true;
    // Nothing wrong has been sent in this row and the next, so no prompt close is demanded, just
    // the one within the longer wait that ends localClientAbuse.
    QTest::newRow("connects and sends nothing") << QByteArray() << false;
    QTest::newRow("half a message, then nothing")
        << InstanceMessage::encode({QString(), {QStringLiteral("/abuse.html")}}).chopped(3)
        << false;
}

// Whatever one local client sends, or does not, the next good start is
// answered at once and nothing the client asked for opens.
void TestInstanceChannel::localClientAbuse() {
    QFETCH(QByteArray, sent);
    QFETCH(bool, dropped);
    QVERIFY2(ensureRunning(), m_running->standardError().constData());
    const qint64 runningPid = m_running->pid();
    m_server.route(QStringLiteral("/good.html"), QByteArrayLiteral("<title>Good</title>"));
    m_server.route(QStringLiteral("/abuse.html"), QByteArrayLiteral("<title>Bad</title>"));
    const qsizetype before = m_server.requests().size();

    // The bad client connects first and stays connected while the good start runs. A receiver that
    // served one client at a time would keep the good start waiting.
    QLocalSocket client;
    client.connectToServer(socketPath(m_user));
    QVERIFY(client.waitForConnected(5000));
    if (!sent.isEmpty())
        client.write(sent);

    ProgramRun good(m_user);
    QVERIFY(good.start({m_server.address(QStringLiteral("/good.html"))}));
    QVERIFY2(good.waitForExit(kHandOverMs), "the good start never ended");
    // Exit code 0 together with the page request shows that the address went to the program
    // already running, which must still be the same process.
    QCOMPARE(good.exitCode(), 0);
    QVERIFY(waitForRequest(QStringLiteral("/good.html"), before));
    QVERIFY(m_running->isRunning());
    QCOMPARE(m_running->pid(), runningPid);
    if (dropped)
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 10000);
    // The connection may close without a reply, but a reply must not begin with the byte that
    // means accepted.
    QVERIFY(!client.bytesAvailable() ||
            client.peek(1) != QByteArray(1, InstanceMessage::kAccepted));
    // A client that never finishes is not waited for forever either.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 15000);
    QVERIFY(!m_server.requests().mid(before).contains(QStringLiteral("/abuse.html")));
}

// A Skyloft that holds the store but does not answer: the later start says
// so, with its process id, and ends with 1 instead of starting a second
// frame over the same store.
void TestInstanceChannel::notAnswering() {
    QVERIFY2(ensureRunning(), m_running->standardError().constData());
    // SIGSTOP cannot be caught: the process freezes with its socket still open, so a connection
    // may succeed while no answer comes.
    m_running->signal(SIGSTOP);
    ProgramRun later(m_user);
    QVERIFY(later.start({m_server.address(QStringLiteral("/good.html"))}));
    const bool ended = later.waitForExit(kHandOverMs);
    // Woken before any check, because a failing check leaves the function. A process still frozen
    // would also not act on the SIGTERM that cleanupTestCase sends.
    m_running->signal(SIGCONT);
    QVERIFY2(ended, "the later start waited on");
    QCOMPARE(later.exitCode(), 1);
    const QByteArray said = later.standardError();
    QVERIFY2(said.contains("does not answer") &&
                 said.contains(QByteArray::number(m_running->pid())),
             said.constData());
    QVERIFY(m_running->isRunning());
}

// Another settings store (another XDG_CONFIG_HOME) in the same runtime
// folder is another Skyloft: it starts its own frame.
void TestInstanceChannel::anotherStoreIsAnotherSkyloft() {
    QVERIFY2(ensureRunning(), m_running->standardError().constData());
    const ProgramUser other;
    ProgramRun second(other);
    // With the runtime folder shared, the store path is what has to keep the two channels apart.
    second.setEnvironmentValue(QStringLiteral("XDG_RUNTIME_DIR"),
                               m_user.path(QStringLiteral("runtime")));
    m_server.route(QStringLiteral("/other.html"), QByteArrayLiteral("<title>Other</title>"));
    const qsizetype before = m_server.requests().size();
    QVERIFY(second.start({m_server.address(QStringLiteral("/other.html"))}));
    QVERIFY2(waitForRequest(QStringLiteral("/other.html"), before),
             second.standardError().constData());
    // A start that had handed its address over would have ended, so one still running has opened
    // the page itself.
    QVERIFY(second.isRunning());
    QVERIFY(m_running->isRunning());
    second.signal(SIGTERM);
    QVERIFY(second.waitForExit(kHandOverMs));
    QCOMPARE(second.exitCode(), 0);
}

void TestInstanceChannel::cleanupTestCase() {
    // Null when no test needed the program, for instance when just the framing tests were chosen.
    if (m_running) {
        m_running->signal(SIGTERM);
        QVERIFY(m_running->waitForExit(kHandOverMs));
        // A process killed by an unhandled SIGTERM has no normal exit code, so 0 shows an orderly
        // end.
        QCOMPARE(m_running->exitCode(), 0);
    }
}

// The test process needs no window system itself, since the program with the windows runs as a
// child.
QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
