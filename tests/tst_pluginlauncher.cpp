/*
 * Drives a PluginLauncher through the calls a request needs: lookupPlugin() puts the stored
 * command for an address into pluginCommand, then launchPlugin() acts on that address. The tests
 * tell the outcomes apart by what is left behind: lines written by a small plug-in program,
 * recorded questions and notices, and the number of open browser windows. Commands reach the
 * launcher through the settings of testRoot(), so a test registers its command before the lookup.
 * Starting a program happens in another process and is polled for, while questions and windows are
 * checked straight after the call.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "MessageBoxAnswers.h"
#include "PluginProgram.h"
#include "Quiet.h"
#include "RecordedPrompts.h"
#include "browser/PluginLauncher.h"
#include "browser/frmBrowser.h"
#include "settings/SettingsStore.h"
#include "common/AppInfo.h"

#include <functional>
#include <memory>

namespace {

// The address itself is the key in the "Plugin" section, so a command belongs to one address and
// not to a scheme or prefix.
void registerPlugin(const QString& address, const QString& command) {
    testRoot().settings().writeSetting(AppInfo::title(), QStringLiteral("Plugin"), address,
                                       command);
}

const QString kNotFound = QStringLiteral("Plugin Not Found Should I download it");
// Form of a recorded question: kind, box title and text joined by "|". A notice has "tell" as its
// kind.
const QString kAsked = QStringLiteral("ask|Plugin|") + kNotFound;

} // namespace

class TestPluginLauncher : public QObject, public BrowserFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registeredCommandRunsWithoutTheAddress_data();
    void registeredCommandRunsWithoutTheAddress();
    void sectionAndKeyMatchWithoutCase();
    void commandThatCannotStartChangesNothing_data();
    void commandThatCannotStartChangesNothing();
    void lookupOverwritesTheCommand();
    void declinedDownloadEndsThere_data();
    void declinedDownloadEndsThere();
    void acceptedDownloadOpensTheDownloadAddress_data();
    void acceptedDownloadOpensTheDownloadAddress();
    void messageBoxesHaveTheirButtonsAndNoIcon();
    void enterOnTheQuestionAnswersNo();
    void requestsWhileAskingAreDropped_data();
    void requestsWhileAskingAreDropped();

private:
    // Made anew by init() before each data row, so marker lines from one row cannot satisfy the
    // next.
    std::unique_ptr<PluginProgram> m_program;
};

void TestPluginLauncher::init() {
    startTest();
    m_program = std::make_unique<PluginProgram>();
}

// Takes things down in the reverse order of init(): the fixture ends its test while the plug-in
// program object still exists.
void TestPluginLauncher::cleanup() {
    endTest();
    m_program.reset();
}

// The marker's first line is the argument count. A plain "0" therefore proves that the address was
// not appended to the command.
void TestPluginLauncher::registeredCommandRunsWithoutTheAddress_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("commandPattern"); // %1: the plug-in program
    QTest::addColumn<QStringList>("expected");   // argument count, then the arguments

    QTest::newRow("program alone") << "plain"
                                   << "%1" << QStringList{QStringLiteral("0")};
    QTest::newRow("quoted path with a space") << "with space"
                                              << "\"%1\"" << QStringList{QStringLiteral("0")};
    QTest::newRow("through sh") << "sh"
                                << "/bin/sh \"%1\"" << QStringList{QStringLiteral("0")};
    // The quotes group "two words" into one argument, which gives a count of 3, and $HOME arrives
    // as those five characters because no shell expands it.
    QTest::newRow("its own arguments, no shell expansion")
        << "own args"
        << "\"%1\" one \"two words\" $HOME"
        << QStringList{QStringLiteral("3"), QStringLiteral("one"), QStringLiteral("two words"),
                       QStringLiteral("$HOME")};
}

void TestPluginLauncher::registeredCommandRunsWithoutTheAddress() {
    QFETCH(QString, folder);
    QFETCH(QString, commandPattern);
    QFETCH(QStringList, expected);
    const QString program = m_program->write(folder);
    QVERIFY(!program.isEmpty());
    const QString command = commandPattern.arg(program);
    const QString address = QStringLiteral("plugin://player/song");
    registerPlugin(address, command);

    PluginLauncher launcher(nullptr, testRoot());
    // Questions would be answered yes, so a wrongly made offer would show up twice: in prompts and
    // as an extra browser window.
    recordPrompts(launcher, true);
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(address);
    QCOMPARE(launcher.pluginCommand, command);
    launcher.launchPlugin(address);

    // The program runs on its own, so its marker is polled for up to ten seconds. The checks after
    // it then cover the whole time the launch took.
    QTRY_COMPARE_WITH_TIMEOUT(m_program->markerLines(), expected, 10000);
    QVERIFY(prompts.isEmpty());
    QCOMPARE(browserWindows().size(), windowsBefore);
}

void TestPluginLauncher::sectionAndKeyMatchWithoutCase() {
    const QString program = m_program->write(QStringLiteral("case"));
    testRoot().settings().writeSetting(AppInfo::title(), QStringLiteral("PLUGIN"),
                                       QStringLiteral("PLUGIN://Abc"), program);

    PluginLauncher launcher(nullptr, testRoot());
    recordPrompts(launcher, false);
    launcher.lookupPlugin(QStringLiteral("plugin://abc"));
    QCOMPARE(launcher.pluginCommand, program);
    launcher.launchPlugin(QStringLiteral("plugin://abc"));

    QTRY_COMPARE_WITH_TIMEOUT(m_program->markerLines(), QStringList{QStringLiteral("0")}, 10000);
    QVERIFY(prompts.isEmpty());
}

// Each value is something stored that is not exactly "none", so it counts as a command and must
// not lead to the download offer, even when it is empty or blank.
void TestPluginLauncher::commandThatCannotStartChangesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("no such program") << "/nonexistent/skyloft-plugin --play";
    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("None is not none") << "None";
    QTest::newRow("unbalanced quote") << "\"/nonexistent/plug in";
}

void TestPluginLauncher::commandThatCannotStartChangesNothing() {
    QFETCH(QString, command);
    const QString address = QStringLiteral("plugin://abc");
    registerPlugin(address, command);

    PluginLauncher launcher(nullptr, testRoot());
    recordPrompts(launcher, true);
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(address);
    QCOMPARE(launcher.pluginCommand, command);
    launcher.launchPlugin(address);
    // Lets queued events run first, so that a box or window opened with a delay would still be
    // counted.
    QCoreApplication::processEvents();

    QVERIFY(prompts.isEmpty());
    QCOMPARE(browserWindows().size(), windowsBefore);

    // The launcher is as good as before: the next address gets its offer.
    launcher.lookupPlugin(QStringLiteral("plugin://other"));
    launcher.launchPlugin(QStringLiteral("plugin://other"));
    // Two entries stand for one offer: the question and, as the answer is yes, the notice with the
    // download address. The failed command before it added none.
    QCOMPARE(prompts.size(), 2);
}

void TestPluginLauncher::lookupOverwritesTheCommand() {
    registerPlugin(QStringLiteral("plugin://one"), QStringLiteral("/bin/true"));
    PluginLauncher launcher(nullptr, testRoot());
    // Before the first lookup the command is empty, which differs from the "none" that a lookup
    // without a match leaves.
    QCOMPARE(launcher.pluginCommand, QString());
    launcher.lookupPlugin(QStringLiteral("plugin://one"));
    QCOMPARE(launcher.pluginCommand, QStringLiteral("/bin/true"));
    launcher.lookupPlugin(QStringLiteral("plugin://two"));
    // A miss replaces the earlier "/bin/true"; otherwise the program of the previous address would
    // run for this one.
    QCOMPARE(launcher.pluginCommand, QStringLiteral("none"));
    // The key is the whole address, exactly: a longer one is another key.
    launcher.lookupPlugin(QStringLiteral("plugin://one/"));
    QCOMPARE(launcher.pluginCommand, QStringLiteral("none"));
}

// A stored "none" and a missing entry must behave alike, since both leave "none" in pluginCommand.
void TestPluginLauncher::declinedDownloadEndsThere_data() {
    QTest::addColumn<bool>("registerNone");
    QTest::newRow("nothing stored") << false;
    QTest::newRow("stored none") << true;
}

void TestPluginLauncher::declinedDownloadEndsThere() {
    QFETCH(bool, registerNone);
    const QString address = QStringLiteral("plugin://abc");
    if (registerNone)
        registerPlugin(address, QStringLiteral("none"));

    PluginLauncher launcher(nullptr, testRoot());
    recordPrompts(launcher, false);
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(address);
    QCOMPARE(launcher.pluginCommand, QStringLiteral("none"));
    launcher.launchPlugin(address);
    QCoreApplication::processEvents();

    // Exactly one entry: after a no, the notice with the download address must not follow.
    QCOMPARE(prompts, QStringList{kAsked});
    QCOMPARE(browserWindows().size(), windowsBefore);
}

void TestPluginLauncher::acceptedDownloadOpensTheDownloadAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("download");
    QTest::newRow("plugin://abc") << "plugin://abc"
                                  << "http://abc.exe";
    QTest::newRow("nine characters") << "plugin://"
                                     << "http://.exe";
    QTest::newRow("nine, other characters") << "plugin:/x"
                                            << "http://.exe";
    QTest::newRow("shorter than nine") << "plugin"
                                       << "http://.exe";
    QTest::newRow("nothing escaped") << "plugin://a b/c?d=%20#e"
                                     << "http://a b/c?d=%20#e.exe";
    QTest::newRow("ten characters") << "pluginXYZW"
                                    << "http://W.exe";
}

void TestPluginLauncher::acceptedDownloadOpensTheDownloadAddress() {
    QFETCH(QString, address);
    QFETCH(QString, download);

    PluginLauncher launcher(nullptr, testRoot());
    recordPrompts(launcher, true);
    const QList<frmBrowser*> before = browserWindows();

    launcher.lookupPlugin(address);
    launcher.launchPlugin(address);

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(prompts, (QStringList{kAsked, QStringLiteral("tell|SKYLOFT|") + download}));

    // Taking out the windows that were there before leaves the new one, whatever its place in the
    // list.
    QList<frmBrowser*> opened = browserWindows();
    for (frmBrowser* old : before)
        opened.removeAll(old);
    QCOMPARE(opened.size(), 1);
    // Compared as text, so blanks, "%20" and "#" must reach the window unchanged.
    QCOMPARE(opened.first()->StartingAddress, download);
    QVERIFY(opened.first()->isVisible());
}

// The real boxes: found while they are open, checked, and answered.
void TestPluginLauncher::messageBoxesHaveTheirButtonsAndNoIcon() {
    PluginLauncher launcher(nullptr, testRoot());
    // No recorded prompts are set here, so real boxes open. The answers are used in order: Yes for
    // the question, Ok for the notice.
    MessageBoxAnswers boxes({QMessageBox::Yes, QMessageBox::Ok});
    const QList<frmBrowser*> before = browserWindows();

    launcher.lookupPlugin(QStringLiteral("plugin://abc"));
    launcher.launchPlugin(QStringLiteral("plugin://abc"));

    QCOMPARE(boxes.seen, (QStringList{QStringLiteral("Plugin|") + kNotFound,
                                      QStringLiteral("SKYLOFT|http://abc.exe")}));
    // Yes | No already makes a flag set, while a lone Ok is an enumerator and has to be wrapped
    // before toInt().
    QCOMPARE(boxes.buttons, (QList<int>{(QMessageBox::Yes | QMessageBox::No).toInt(),
                                        QMessageBox::StandardButtons(QMessageBox::Ok).toInt()}));
    QCOMPARE(boxes.icons, (QList<QMessageBox::Icon>{QMessageBox::NoIcon, QMessageBox::NoIcon}));
    QCOMPARE(browserWindows().size(), before.size() + 1);
}

// Yes opens an address that a page chose: a key press meant for something
// else must not give it.
void TestPluginLauncher::enterOnTheQuestionAnswersNo() {
    PluginLauncher launcher(nullptr, testRoot());
    // The question gets Enter; a box after it would be a fault and is
    // closed so that the test ends.
    MessageBoxAnswers boxes([](QMessageBox* box, qsizetype n) {
        // n counts the boxes from 0. Enter presses the default button, so the test holds only
        // while that button is not Yes.
        if (n == 0)
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        else
            box->reject();
    });
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(QStringLiteral("plugin://abc"));
    launcher.launchPlugin(QStringLiteral("plugin://abc"));

    QCOMPARE(boxes.seen, QStringList{QStringLiteral("Plugin|") + kNotFound});
    QCOMPARE(browserWindows().size(), windowsBefore);
}

namespace {

// Recorded prompts that run `whileAsking` while the question is open, as
// events do inside a modal box.
class AskingPrompts : public RecordedPrompts {
public:
    using RecordedPrompts::RecordedPrompts;
    // The answer is recorded and settled first, then the callback runs before returning, so the
    // launcher is still inside its question when the nested requests arrive.
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override {
        const bool answer = RecordedPrompts::askYesNo(parent, title, text);
        if (whileAsking)
            whileAsking();
        return answer;
    }
    // May stay empty; the class then acts like plain RecordedPrompts.
    std::function<void()> whileAsking;
};

} // namespace

void TestPluginLauncher::requestsWhileAskingAreDropped_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// While one offer is open, no other question comes up and no program
// starts, from this window or another; once it is answered, the next
// request is served again.
void TestPluginLauncher::requestsWhileAskingAreDropped() {
    QFETCH(bool, answer);
    const QString program = m_program->write(QStringLiteral("asking"));
    QVERIFY(!program.isEmpty());
    registerPlugin(QStringLiteral("plugin://player"), program);
    PluginLauncher first(nullptr, testRoot());
    PluginLauncher second(nullptr, testRoot());
    // One list per launcher, so that a question can be traced to the window that asked it.
    QStringList firstAsked;
    QStringList secondAsked;
    auto firstPrompts = std::make_unique<AskingPrompts>(answer, &firstAsked);
    // Taken before the move, because the launcher owns the prompts afterwards and the callback is
    // still to be set.
    AskingPrompts* asking = firstPrompts.get();
    first.setPrompts(std::move(firstPrompts));
    second.setPrompts(std::make_unique<RecordedPrompts>(false, &secondAsked));
    asking->whileAsking = [&] {
        QVERIFY(testRoot().pluginOfferOpen());
        for (PluginLauncher* launcher : {&first, &second}) {
            for (const QString& address :
                 {QStringLiteral("plugin://abc"), QStringLiteral("plugin://player")}) {
                launcher->lookupPlugin(address);
                launcher->launchPlugin(address);
            }
        }
    };
    const int windowsBefore = browserWindows().size();

    first.lookupPlugin(QStringLiteral("plugin://abc"));
    first.launchPlugin(QStringLiteral("plugin://abc"));

    // Only the outer offer may count: the question alone for no, question and notice for yes. A
    // nested offer would add entries.
    QCOMPARE(firstAsked.size(), answer ? 2 : 1);
    QVERIFY(secondAsked.isEmpty());
    QCOMPARE(browserWindows().size(), windowsBefore + (answer ? 1 : 0));
    QVERIFY(!testRoot().pluginOfferOpen());
    // That nothing starts cannot be polled for, so the test waits a fixed time before it looks at
    // the marker.
    quietFor(Quiet::kEngineRoundTripMs, "no plug-in program starts");
    QCOMPARE(m_program->markerLines(), QStringList());

    // The launcher whose requests were dropped now gets both kinds served, which shows that the
    // block ends with the answer and covers no single launcher for good.
    second.lookupPlugin(QStringLiteral("plugin://player"));
    second.launchPlugin(QStringLiteral("plugin://player"));
    QTRY_COMPARE_WITH_TIMEOUT(m_program->markerLines(), QStringList{QStringLiteral("0")}, 10000);
    second.lookupPlugin(QStringLiteral("plugin://abc"));
    second.launchPlugin(QStringLiteral("plugin://abc"));
    QCOMPARE(secondAsked.size(), 1);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
SKYLOFT_TEST_MAIN(TestPluginLauncher)
#include "tst_pluginlauncher.moc"
