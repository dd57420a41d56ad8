#include "TestMain.h"

#include "browser/PluginLauncher.h"
#include "browser/PluginPrompts.h"
#include "browser/frmBrowser.h"
#include "settings/SettingsStore.h"
#include "shell/AppInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the launcher's questions and remembers what was asked.
class ScriptedPrompts : public PluginPrompts {
public:
    struct Call {
        QString kind; // "ask" or "tell"
        QString title;
        QString text;
    };

    explicit ScriptedPrompts(bool answer) : m_answer(answer) {}

    bool askYesNo(QWidget*, const QString& title, const QString& text) override {
        calls.append({QStringLiteral("ask"), title, text});
        return m_answer;
    }
    void tell(QWidget*, const QString& title, const QString& text) override {
        calls.append({QStringLiteral("tell"), title, text});
    }

    QList<Call> calls;

private:
    bool m_answer;
};

// Gives the launcher scripted message boxes that answer `answer` and keep
// what they were asked.
ScriptedPrompts* answerWith(PluginLauncher& launcher, bool answer) {
    auto prompts = std::make_unique<ScriptedPrompts>(answer);
    ScriptedPrompts* asked = prompts.get();
    launcher.setPrompts(std::move(prompts));
    return asked;
}

QList<frmBrowser*> browserWindows() {
    QList<frmBrowser*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<frmBrowser*>(w))
            found.append(browser);
    }
    return found;
}

void registerPlugin(const QString& address, const QString& command) {
    writeSetting(AppInfo::title(), QStringLiteral("Plugin"), address, command);
}

const QString kNotFound = QStringLiteral("Plugin Not Found Should I download it");

} // namespace

class TestPluginLauncher : public QObject {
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

private:
    // Writes a plug-in program that appends its argument count and its
    // arguments, one a line, to a marker file.
    QString writePlugin(const QString& folder);
    QStringList markerLines() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_marker;
};

void TestPluginLauncher::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_marker = m_dir->filePath(QStringLiteral("marker.txt"));
}

void TestPluginLauncher::cleanup() {
    for (frmBrowser* browser : browserWindows())
        browser->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_dir.reset();
}

QString TestPluginLauncher::writePlugin(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("plug-in.sh"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + m_marker.toLocal8Bit() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

QStringList TestPluginLauncher::markerLines() const {
    QFile file(m_marker);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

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
    TestProfile profile;
    const QString program = writePlugin(m_dir->filePath(folder));
    QVERIFY(!program.isEmpty());
    const QString command = commandPattern.arg(program);
    const QString address = QStringLiteral("plugin://player/song");
    registerPlugin(address, command);

    PluginLauncher launcher;
    ScriptedPrompts* asked = answerWith(launcher, true);
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(address);
    QCOMPARE(launcher.pluginCommand, command);
    launcher.launchPlugin(address);

    QTRY_COMPARE_WITH_TIMEOUT(markerLines(), expected, 10000);
    QVERIFY(asked->calls.isEmpty());
    QCOMPARE(browserWindows().size(), windowsBefore);
}

void TestPluginLauncher::sectionAndKeyMatchWithoutCase() {
    TestProfile profile;
    const QString program = writePlugin(m_dir->filePath(QStringLiteral("case")));
    writeSetting(AppInfo::title(), QStringLiteral("PLUGIN"), QStringLiteral("PLUGIN://Abc"),
                 program);

    PluginLauncher launcher;
    ScriptedPrompts* asked = answerWith(launcher, false);
    launcher.lookupPlugin(QStringLiteral("plugin://abc"));
    QCOMPARE(launcher.pluginCommand, program);
    launcher.launchPlugin(QStringLiteral("plugin://abc"));

    QTRY_COMPARE_WITH_TIMEOUT(markerLines(), QStringList{QStringLiteral("0")}, 10000);
    QVERIFY(asked->calls.isEmpty());
}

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
    TestProfile profile;
    const QString address = QStringLiteral("plugin://abc");
    registerPlugin(address, command);

    PluginLauncher launcher;
    ScriptedPrompts* asked = answerWith(launcher, true);
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(address);
    QCOMPARE(launcher.pluginCommand, command);
    launcher.launchPlugin(address);
    QCoreApplication::processEvents();

    QVERIFY(asked->calls.isEmpty());
    QCOMPARE(browserWindows().size(), windowsBefore);

    // The launcher is as good as before: the next address gets its offer.
    launcher.lookupPlugin(QStringLiteral("plugin://other"));
    launcher.launchPlugin(QStringLiteral("plugin://other"));
    QCOMPARE(asked->calls.size(), 2);
}

void TestPluginLauncher::lookupOverwritesTheCommand() {
    TestProfile profile;
    registerPlugin(QStringLiteral("plugin://one"), QStringLiteral("/bin/true"));
    PluginLauncher launcher;
    QCOMPARE(launcher.pluginCommand, QString());
    launcher.lookupPlugin(QStringLiteral("plugin://one"));
    QCOMPARE(launcher.pluginCommand, QStringLiteral("/bin/true"));
    launcher.lookupPlugin(QStringLiteral("plugin://two"));
    QCOMPARE(launcher.pluginCommand, QStringLiteral("none"));
    // The key is the whole address, exactly: a longer one is another key.
    launcher.lookupPlugin(QStringLiteral("plugin://one/"));
    QCOMPARE(launcher.pluginCommand, QStringLiteral("none"));
}

void TestPluginLauncher::declinedDownloadEndsThere_data() {
    QTest::addColumn<bool>("registerNone");
    QTest::newRow("nothing stored") << false;
    QTest::newRow("stored none") << true;
}

void TestPluginLauncher::declinedDownloadEndsThere() {
    QFETCH(bool, registerNone);
    TestProfile profile;
    const QString address = QStringLiteral("plugin://abc");
    if (registerNone)
        registerPlugin(address, QStringLiteral("none"));

    PluginLauncher launcher;
    ScriptedPrompts* asked = answerWith(launcher, false);
    const int windowsBefore = browserWindows().size();

    launcher.lookupPlugin(address);
    QCOMPARE(launcher.pluginCommand, QStringLiteral("none"));
    launcher.launchPlugin(address);
    QCoreApplication::processEvents();

    QCOMPARE(asked->calls.size(), 1);
    QCOMPARE(asked->calls[0].kind, QStringLiteral("ask"));
    QCOMPARE(asked->calls[0].title, QStringLiteral("Plugin"));
    QCOMPARE(asked->calls[0].text, kNotFound);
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
    TestProfile profile;

    PluginLauncher launcher;
    ScriptedPrompts* asked = answerWith(launcher, true);
    const QList<frmBrowser*> before = browserWindows();

    launcher.lookupPlugin(address);
    launcher.launchPlugin(address);

    QCOMPARE(asked->calls.size(), 2);
    QCOMPARE(asked->calls[0].kind, QStringLiteral("ask"));
    QCOMPARE(asked->calls[0].text, kNotFound);
    QCOMPARE(asked->calls[1].kind, QStringLiteral("tell"));
    QCOMPARE(asked->calls[1].title, QStringLiteral("SKYLOFT"));
    QCOMPARE(asked->calls[1].text, download);

    QList<frmBrowser*> opened = browserWindows();
    for (frmBrowser* old : before)
        opened.removeAll(old);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->StartingAddress, download);
    QVERIFY(opened.first()->isVisible());
}

// The real boxes: found while they are open, checked, and answered.
void TestPluginLauncher::messageBoxesHaveTheirButtonsAndNoIcon() {
    TestProfile profile;
    PluginLauncher launcher;
    QStringList seen;
    QString failure;
    QTimer answerer;
    answerer.setInterval(20);
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append(box->windowTitle() + QLatin1Char('|') + box->text());
        if (box->icon() != QMessageBox::NoIcon)
            failure += QStringLiteral("icon on ") + box->windowTitle() + QLatin1Char(';');
        if (seen.size() == 1) {
            if (box->standardButtons() != (QMessageBox::Yes | QMessageBox::No))
                failure += QStringLiteral("question buttons;");
            box->button(QMessageBox::Yes)->click();
        } else {
            if (box->standardButtons() != QMessageBox::Ok)
                failure += QStringLiteral("address buttons;");
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start();
    const QList<frmBrowser*> before = browserWindows();

    launcher.lookupPlugin(QStringLiteral("plugin://abc"));
    launcher.launchPlugin(QStringLiteral("plugin://abc"));
    answerer.stop();

    QCOMPARE(failure, QString());
    QCOMPARE(seen, (QStringList{QStringLiteral("Plugin|") + kNotFound,
                                QStringLiteral("SKYLOFT|http://abc.exe")}));
    QCOMPARE(browserWindows().size(), before.size() + 1);
}

SKYLOFT_TEST_MAIN(TestPluginLauncher)
#include "tst_pluginlauncher.moc"
