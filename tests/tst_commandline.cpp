// What skyloft does with its arguments: the parse on its own (which
// arguments are addresses, which are Qt's or the engine's), then the built
// program started with them for a throw-away user, judged by the pages its
// windows request from a loopback server, its exit status and output, and
// whether it touched the settings store at all.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "engine/EngineSetup.h"
#include "shell/CommandLine.h"
#include "userroads/FrameLayout.h"
#include "userroads/SkyloftRun.h"
#include "userroads/XServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Upper limits in milliseconds for a page title to appear and for the program to end. They are
// generous because each case starts the whole browser.
constexpr int kLoadMs = 60000;
constexpr int kExitMs = 30000;

// The parser takes its arguments as main() receives them, in the local 8-bit encoding, so the
// readable strings of the tables are encoded here.
QByteArrayList bytes(const QStringList& list) {
    QByteArrayList out;
    for (const QString& s : list)
        out.append(s.toLocal8Bit());
    return out;
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

// Holds what the cases share: a folder of pages, a server and an X display. The parse and engine
// cases work on argument lists within this process, while the program cases start a separate
// process on that display.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void engineArguments_data();
    void engineArguments();
    void program_data();
    void program();
    void cleanupTestCase();

private:
    // "%DIR%" in a case stands for the folder the files below live in.
    QString inFolder(QString text) const {
        // The folder's path is different on each run, so the tables carry a mark that is replaced
        // when a case is carried out. program() passes its arguments on without this step, which
        // is why its table builds those paths in full.
        return text.replace(QLatin1String("%DIR%"), m_files.path());
    }
    QTemporaryDir m_files;
    HttpServer m_server;
    XServer m_x;
};

void TestCommandLine::cleanupTestCase() {
    // Released while the X server is still running; stopping the server comes last.
    FrameLayout::release();
    m_x.stop();
}

void TestCommandLine::initTestCase() {
    // Started first, with its own error text in the failure message, since the program cases have
    // nowhere to open a window without it.
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
    QVERIFY(m_files.isValid());
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("sub folder")));
    // The name has a space and a '#' on purpose. In a URL '#' begins the fragment, so a path
    // turned into an address without escaping would point to "rel page".
    writeFile(m_files.filePath(QStringLiteral("rel page#1.html")), "<title>Relative</title>");
    writeFile(m_files.filePath(QStringLiteral("sub folder/abs.html")), "<title>Absolute</title>");
    // The titles differ from page to page because the program cases recognise a loaded page by the
    // title its window shows.
    m_server.route(QStringLiteral("/next.html"), QByteArrayLiteral("<title>Next</title>"));
    m_server.route(QStringLiteral("/one.html"), QByteArrayLiteral("<title>One</title>"));
    m_server.route(QStringLiteral("/two.html"), QByteArrayLiteral("<title>Two</title>"));
}

void TestCommandLine::parse_data() {
    // The columns are the arguments without the program's name, the expected action, the addresses
    // to open, and what is left for Qt and the engine.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("toolkit");
    // Kept as int so the column needs no meta type for the enumeration; parse() casts the result
    // the same way before comparing.
    const int run = int(CommandLine::Action::Run), help = int(CommandLine::Action::Help),
              version = int(CommandLine::Action::Version),
              usage = int(CommandLine::Action::UsageError);
    // Parsing handles text alone, so no server has to listen at this address.
    const QString url = QStringLiteral("http://127.0.0.1:9/next.html");

    QTest::newRow("nothing") << QStringList{} << run << QStringList{} << QStringList{};
    // None of these names a file in the folder, so each must come out exactly as it went in, space
    // and unknown scheme included.
    QTest::newRow("address as given")
        << QStringList{url, QStringLiteral("example.org/a b"), QStringLiteral("plugin://chess")}
        << run
        << QStringList{url, QStringLiteral("example.org/a b"), QStringLiteral("plugin://chess")}
        << QStringList{};
    // The existence of the file decides: this name looks like a local page, but with no such file
    // it is left for the browser to deal with.
    QTest::newRow("missing file stays as given")
        << QStringList{QStringLiteral("no such page.html")} << run
        << QStringList{QStringLiteral("no such page.html")} << QStringList{};
    // An existing file becomes a full file address, with '#' written as %23 so it stays part of
    // the path. The space is left readable.
    QTest::newRow("relative file")
        << QStringList{QStringLiteral("rel page#1.html")} << run
        << QStringList{QStringLiteral("file://%DIR%/rel page%231.html")} << QStringList{};
    // The way through ".." is folded away, so one file gets one address however it was reached.
    QTest::newRow("relative with dots")
        << QStringList{QStringLiteral("./sub folder/../sub folder/abs.html")} << run
        << QStringList{QStringLiteral("file://%DIR%/sub folder/abs.html")} << QStringList{};
    QTest::newRow("absolute file")
        << QStringList{QStringLiteral("%DIR%/sub folder/abs.html")} << run
        << QStringList{QStringLiteral("file://%DIR%/sub folder/abs.html")} << QStringList{};
    // A folder is accepted like a file, and its address gets no slash at the end.
    QTest::newRow("folder") << QStringList{QStringLiteral("sub folder")} << run
                            << QStringList{QStringLiteral("file://%DIR%/sub folder")}
                            << QStringList{};
    // The words after -platform and -display are values and must not be taken for addresses. The
    // real address in between is lifted out, and the options around it keep their order.
    QTest::newRow("Qt's options kept for Qt")
        << QStringList{QStringLiteral("-platform"),
                       QStringLiteral("offscreen"),
                       url,
                       QStringLiteral("--style=Fusion"),
                       QStringLiteral("-reverse"),
                       QStringLiteral("-display"),
                       QStringLiteral(":7")}
        << run << QStringList{url}
        << QStringList{QStringLiteral("-platform"),      QStringLiteral("offscreen"),
                       QStringLiteral("--style=Fusion"), QStringLiteral("-reverse"),
                       QStringLiteral("-display"),       QStringLiteral(":7")};
    // After the separator the parser stops interpreting, so this --help belongs to the engine and
    // the action stays Run.
    QTest::newRow("the engine's part kept for the engine")
        << QStringList{url, QStringLiteral("--webEngineArgs"),
                       QStringLiteral("--remote-debugging-port=9222"), QStringLiteral("--help")}
        << run << QStringList{url}
        << QStringList{QStringLiteral("--webEngineArgs"),
                       QStringLiteral("--remote-debugging-port=9222"), QStringLiteral("--help")};
    // The separator itself is dropped, and words that would be options before it become addresses.
    QTest::newRow("after -- all are addresses")
        << QStringList{QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("-platform")}
        << run << QStringList{QStringLiteral("--help"), QStringLiteral("-platform")}
        << QStringList{};
    // The help action wins over opening the page, though the address is still collected.
    QTest::newRow("--help") << QStringList{url, QStringLiteral("--help")} << help
                            << QStringList{url} << QStringList{};
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << help << QStringList{}
                        << QStringList{};
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version
                               << QStringList{} << QStringList{};
    // For a usage error the two empty lists are fillers: parse() returns after the message and
    // does not compare them.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), url} << usage
                                    << QStringList{} << QStringList{};
    QTest::newRow("value for a switch")
        << QStringList{QStringLiteral("--help=yes")} << usage << QStringList{} << QStringList{};
    // Builds 101 different addresses by adding the numbers 0 to 100 to the same one, and expects
    // the whole command to be refused, not cut short.
    QStringList tooMany;
    for (int i = 0; i < 101; ++i)
        tooMany.append(url + QString::number(i));
    QTest::newRow("more addresses than can be handed over")
        << tooMany << usage << QStringList{} << QStringList{};
}

void TestCommandLine::engineArguments_data() {
    QTest::addColumn<QByteArrayList>("given");
    QTest::addColumn<QByteArrayList>("passed");
    // The feature's name is kept apart because two rows give it a switch of its own while the
    // third adds it to the user's switch.
    const QByteArray spare("SpareRendererForSitePerProcess");
    // With no separator present, one has to be added before the engine's switches, after what is
    // meant for Qt.
    QTest::newRow("none of the engine's own")
        << QByteArrayList{"skyloft", "-reverse"}
        << QByteArrayList{"skyloft", "-reverse", "--webEngineArgs", "--site-per-process",
                          "--disable-features=" + spare};
    // The separator is already there, so it is not repeated and the new switches go to the end.
    QTest::newRow("the user's engine settings come first")
        << QByteArrayList{"skyloft", "--webEngineArgs", "--remote-debugging-port=9222"}
        << QByteArrayList{"skyloft", "--webEngineArgs", "--remote-debugging-port=9222",
                          "--site-per-process", "--disable-features=" + spare};
    // A second --disable-features would replace the user's, so the name is joined to the existing
    // value with a comma. That switch keeps its place, which is why --site-per-process comes last
    // here and not before it.
    QTest::newRow("the user's disabled features are kept")
        << QByteArrayList{"skyloft", "--webEngineArgs", "--disable-features=WebUSB,Vulkan"}
        << QByteArrayList{"skyloft", "--webEngineArgs", "--disable-features=WebUSB,Vulkan," + spare,
                          "--site-per-process"};
}

// Qt WebEngine reads its settings after the separator, and a switch given
// twice only as its last value.
void TestCommandLine::engineArguments() {
    QFETCH(QByteArrayList, given);
    QFETCH(QByteArrayList, passed);
    // Owns the characters that argv points to, so it has to live as long as the arguments are in
    // use.
    std::vector<QByteArray> strings(given.cbegin(), given.cend());
    std::vector<char*> argv;
    // Taken by reference: data() must point into the vector's own strings, not into a copy that
    // ends with each turn of the loop.
    for (QByteArray& string : strings)
        argv.push_back(string.data());
    EngineArguments arguments(int(argv.size()), argv.data());
    QByteArrayList made;
    for (int i = 0; i < arguments.argc(); ++i)
        made.append(QByteArray(arguments.argv()[i]));
    QCOMPARE(made, passed);
    // As in main(), the entry after the last argument must be null, for code that walks the array
    // without using the count.
    QCOMPARE(arguments.argv()[arguments.argc()], nullptr);
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, toolkit);
    // The first entry stands for the program's own name. The parser must not treat it as an
    // address, and hands it back at the head of the toolkit arguments.
    QStringList given{QStringLiteral("/usr/bin/skyloft")};
    for (const QString& argument : std::as_const(arguments))
        given.append(inFolder(argument));
    // The second argument is the folder that relative names are looked up in, so the result does
    // not depend on where the test itself was started.
    const CommandLine command = CommandLine::parse(bytes(given), m_files.path());
    QCOMPARE(int(command.action), action);
    if (action == int(CommandLine::Action::UsageError)) {
        // Checks the start and the closing hint of the message, leaving the wording between them
        // free to differ from case to case.
        QVERIFY(command.message.startsWith(QLatin1String("skyloft: ")));
        QVERIFY(command.message.endsWith(
            QLatin1String("Try 'skyloft --help' for more information.\n")));
        return;
    }
    QStringList expected;
    for (const QString& address : std::as_const(addresses))
        expected.append(inFolder(address));
    QCOMPARE(command.addresses, expected);
    // Qt expects a complete argument list, so the program's name must lead even when no option is
    // left over.
    QCOMPARE(command.toolkitArguments, bytes(QStringList{given.first()} + toolkit));
}

void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");        // the frame's, once the last page shows
    QTest::addColumn<QStringList>("earlier");  // the titles of the windows before it
    QTest::addColumn<QStringList>("requests"); // what the server must have received
    QTest::addColumn<QStringList>("sites");    // in the store's site list after the run
    QTest::addColumn<QString>("output");       // what it printed (stdout, else stderr)

    // The server's address is known only at run time, so these rows are built from it instead of
    // being written out.
    const QString next = m_server.address(QStringLiteral("/next.html"));
    const QString folder = m_files.filePath(QStringLiteral("sub folder"));
    QTest::newRow("URL") << QStringList{next} << 0 << QStringLiteral("Next") << QStringList{}
                         << QStringList{QStringLiteral("/next.html")} << QStringList{next}
                         << QString();
    // No request is expected, since the page comes from disk. The site recorded is the full file
    // address, not the short name that was given.
    QTest::newRow("relative file")
        << QStringList{QStringLiteral("rel page#1.html")} << 0 << QStringLiteral("Relative")
        << QStringList{} << QStringList{}
        << QStringList{QStringLiteral("file://%DIR%/rel page%231.html")} << QString();
    QTest::newRow("absolute file")
        << QStringList{folder + QStringLiteral("/abs.html")} << 0 << QStringLiteral("Absolute")
        << QStringList{} << QStringList{}
        << QStringList{QStringLiteral("file://%DIR%/sub folder/abs.html")} << QString();
    // The listing's title ends in a slash while the recorded site does not, so the two are written
    // separately.
    QTest::newRow("folder") << QStringList{QStringLiteral("sub folder")} << 0
                            << QStringLiteral("Index of %DIR%/sub folder/") << QStringList{}
                            << QStringList{}
                            << QStringList{QStringLiteral("file://%DIR%/sub folder")} << QString();
    // The last address ends up in front, so its title is the one waited for first; the window
    // opened before it is visited afterwards.
    QTest::newRow("two addresses")
        << QStringList{m_server.address(QStringLiteral("/one.html")),
                       m_server.address(QStringLiteral("/two.html"))}
        << 0 << QStringLiteral("Two") << QStringList{QStringLiteral("One")}
        << QStringList{QStringLiteral("/one.html"), QStringLiteral("/two.html")}
        << QStringList{m_server.address(QStringLiteral("/one.html")),
                       m_server.address(QStringLiteral("/two.html"))}
        << QString();
    // The address given along with --help must not be opened. The expected output is just the
    // first line, because for status 0 the start of the text is compared.
    QTest::newRow("--help") << QStringList{QStringLiteral("--help"), next} << 0 << QString()
                            << QStringList{} << QStringList{} << QStringList{}
                            << QStringLiteral("Usage: skyloft [OPTION]... [ADDRESS|FILE]...\n");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << QString()
                               << QStringList{} << QStringList{} << QStringList{}
                               << QStringLiteral("skyloft 1.0.0\n");
    // The status is 2, and the text is compared in full, so anything else printed to the error
    // stream would fail this row.
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--frobnicate"), next} << 2 << QString() << QStringList{}
        << QStringList{} << QStringList{}
        << QStringLiteral("skyloft: Unknown option 'frobnicate'.\n"
                          "Try 'skyloft --help' for more information.\n");
}

void TestCommandLine::program() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QStringList, earlier);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, sites);
    QFETCH(QString, output);
    SkyloftRun run(m_x);
    // The server keeps its requests for the whole run, so the count is noted here and the requests
    // of earlier cases are skipped later.
    const qsizetype before = m_server.requests().size();
    QVERIFY(run.launch(arguments, m_files.path()));
    // An empty title marks a case that prints something and ends by itself. The others open
    // windows and run until they are told to stop.
    if (!title.isEmpty()) {
        QStringList seen;
        // The frame shows the active page's title in brackets, as in "Skyloft - [Two]".
        const QString shown = QStringLiteral("Skyloft - [%1]").arg(inFolder(title));
        QVERIFY2(run.waitForFrameTitle(shown, kLoadMs, &seen),
                 qPrintable(seen.join(QLatin1String(" | ")) + QLatin1Char('\n') +
                            QString::fromLocal8Bit(run.standardError())));
        // Each earlier window shows its page too, so its navigation
        // completed and its site is recorded; picked from the Window menu.
        for (qsizetype i = 0; i < earlier.size(); ++i) {
            // The menu counts its windows from 1, so the first earlier title, at index 0, belongs
            // to entry 1.
            QVERIFY(run.activateWindow(int(i) + 1));
            const QString itsTitle = QStringLiteral("Skyloft - [%1]").arg(inFolder(earlier[i]));
            QVERIFY2(run.waitForFrameTitle(itsTitle, kLoadMs, &seen),
                     qPrintable(seen.join(QLatin1String(" | "))));
        }
        // Ended as a desktop ends it: it saves as on every exit.
        run.sendSignal(SIGTERM);
    }
    run.waitForExit(kExitMs);
    QVERIFY2(!run.isRunning(), "the program did not end");
    // This holds after SIGTERM as well: the program must catch the signal and leave normally with
    // 0, not be killed by it.
    QCOMPARE(run.exitCode(), status);
    const QStringList received = m_server.requests().mid(before);
    // Looks for each request without regard to order or extra ones, since two windows load side by
    // side and an engine may ask for more, such as a site icon.
    for (const QString& request : std::as_const(requests))
        QVERIFY2(received.contains(request), qPrintable(received.join(QLatin1Char(' '))));
    if (title.isEmpty()) {
        // It answered and ended: no window asked for anything, the store
        // was not even created, nor the one-Skyloft channel.
        QCOMPARE(received, QStringList{});
        // Answers to a question go to standard output and complaints to standard error, so the
        // expected status tells which one to read.
        const QByteArray printed = status == 0 ? run.standardOutput() : run.standardError();
        QVERIFY2(printed.startsWith(output.toLocal8Bit()), printed.constData());
        if (status != 0)
            QCOMPARE(printed, output.toLocal8Bit());
        // These cases must end before any settings or the channel to a running instance are set
        // up, so asking for help leaves no trace in the user's profile.
        QVERIFY(!run.storeExists());
        QVERIFY(!QFile::exists(run.profilePath(QStringLiteral("runtime/skyloft"))));
        return;
    }
    QString listing;
    // Read after the program has ended, because the sites are saved on the way out.
    run.settings({QStringLiteral("list"), QStringLiteral("toolbar")}, &listing);
    // The tab and the newline tie the match to a whole field at the end of a line. Without the
    // newline, the address of "sub folder" would also be found inside that of "sub
    // folder/abs.html".
    for (const QString& site : std::as_const(sites))
        QVERIFY2(listing.contains(QLatin1Char('\t') + inFolder(site) + QLatin1Char('\n')),
                 qPrintable(listing));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
