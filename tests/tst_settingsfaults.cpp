// A store that cannot keep what is written (a read-only disk or file, a full
// disk, a folder in the file's place) is never reported as saved, still gives
// what it holds, and is never left half written.

#include "FileBytes.h"
#include "Quiet.h"
#include "SiteListTools.h"
#include "StoreFaults.h"
#include "TestMain.h"

#include "browser/BrowserEngine.h"
#include "browser/frmBrowser.h"
#include "common/AppInfo.h"
#include "common/Twips.h"
#include "settings/SessionState.h"
#include "settings/SettingsStore.h"
#include "shell/ElidedLabel.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "sitelist/toolbar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

const QString kApp = QStringLiteral("SKYLOFT");
const QString kPlugin = QStringLiteral("Plugin");

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// The installed command, as a user or an installer runs it (or a copy of
// it at `program`).
ToolRun runTool(const QStringList& args,
                const QString& program = qEnvironmentVariable("SKYLOFT_SETTINGS_EXE")) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

ElidedLabel* statusText(frmMain& frame) {
    return frame.statusBar()->findChild<ElidedLabel*>();
}

} // namespace

class tst_settingsfaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setNeverClaimsAValueItDidNotStore_data() { addFaultRows(); }
    void setNeverClaimsAValueItDidNotStore();
    void getTellsUnreadableFromNotSet_data();
    void getTellsUnreadableFromNotSet();
    void readCommandsCreateNothing();
    void withoutItsPluginTheStoreIsLeftAsItIs();
    void frameReadsWhatItCanAndSaysSavingFails_data() { addFaultRows(); }
    void frameReadsWhatItCanAndSaysSavingFails();
    void frameWithAWritableStoreSaysNothing();
    void noticeNamesTheCauseAtTheFirstSize_data();
    void noticeNamesTheCauseAtTheFirstSize();
    void startUpChecksTheStoreBesideItsFirstPage_data();
    void startUpChecksTheStoreBesideItsFirstPage();
};

void tst_settingsfaults::initTestCase() {
    if (qEnvironmentVariableIsEmpty("SKYLOFT_SETTINGS_EXE"))
        QSKIP("skyloft-settings not given in SKYLOFT_SETTINGS_EXE");
}

void tst_settingsfaults::setNeverClaimsAValueItDidNotStore() {
    QFETCH(Fault, fault);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    FaultSetUp setUp(profile, fault);
    SKYLOFT_PREPARE_FAULT(setUp);
    QCOMPARE(runTool({"set", "Plugin", "plugin://a", "old"}).code, 0);
    SKYLOFT_BEGIN_FAULT(setUp);
    const bool readable = fault != Fault::Folder;
    const QByteArray before = readable ? fileBytes(store.filePath()) : QByteArray();

    for (const QString& key : {QStringLiteral("plugin://a"), QStringLiteral("plugin://new")}) {
        const ToolRun set = runTool({"set", "Plugin", key, "xterm"});
        QCOMPARE(set.code, 3);
        QVERIFY2(set.err.startsWith(QLatin1String("skyloft-settings: ")), qPrintable(set.err));
        QCOMPARE(set.err.count(QLatin1Char('\n')), 1);
        QVERIFY(set.out.isEmpty());
    }
    // What was there before is still there, and the new key was never set.
    const ToolRun old = runTool({"get", "Plugin", "plugin://a"});
    const ToolRun fresh = runTool({"get", "Plugin", "plugin://new"});
    if (readable) {
        QCOMPARE(old.code, 0);
        QCOMPARE(old.out, QStringLiteral("old\n"));
        QCOMPARE(fresh.code, 1);
        QCOMPARE(fileBytes(store.filePath()), before);
    } else {
        QCOMPARE(old.code, 3);
        QCOMPARE(fresh.code, 3);
    }
    QCOMPARE(runTool({"list", "Plugin"}).code, readable ? 0 : 3);
}

void tst_settingsfaults::getTellsUnreadableFromNotSet_data() {
    QTest::addColumn<QByteArray>("content"); // null: the store is a folder
    QTest::addColumn<int>("getCode");
    QTest::addColumn<int>("getWithDefaultCode");
    QTest::newRow("store is a folder") << QByteArray() << 3 << 3;
    QTest::newRow("text file") << QByteArray("count=3\n1=http://a/\n") << 3 << 3;
    QTest::newRow("garbage bytes") << QByteArray(8192, '\xA5') << 3 << 3;
    // An empty file is a store whose contents were lost, not a new one.
    QTest::newRow("empty file") << QByteArray("") << 3 << 3;
}

// "Not set" is exit 1 (or the default); a store that cannot be read is
// exit 3 and never stands in for a default. Nothing is moved or created.
void tst_settingsfaults::getTellsUnreadableFromNotSet() {
    QFETCH(QByteArray, content);
    QFETCH(int, getCode);
    QFETCH(int, getWithDefaultCode);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    const QString path = store.filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (content.isNull()) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QStringList before =
        QDir(QFileInfo(path).absolutePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    const ToolRun get = runTool({"get", "Plugin", "plugin://x"});
    QCOMPARE(get.code, getCode);
    QVERIFY(get.out.isEmpty());
    QCOMPARE(get.err.isEmpty(), getCode != 3);
    const ToolRun withDefault = runTool({"get", "Plugin", "plugin://x", "none"});
    QCOMPARE(withDefault.code, getWithDefaultCode);
    QCOMPARE(withDefault.out, getWithDefaultCode == 0 ? QStringLiteral("none\n") : QString());
    const ToolRun list = runTool({"list"});
    QCOMPARE(list.code, getCode == 3 ? 3 : 0);
    QVERIFY(list.out.isEmpty());

    QCOMPARE(
        QDir(QFileInfo(path).absolutePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        before);
    if (!content.isNull())
        QCOMPARE(fileBytes(path), content);
}

void tst_settingsfaults::readCommandsCreateNothing() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    const QString folder = storeFolder();
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(runTool({"get", "Plugin", "plugin://x"}).code, 1);
    QCOMPARE(runTool({"get", "Plugin", "plugin://x", "none"}).out, QStringLiteral("none\n"));
    QCOMPARE(runTool({"list"}).code, 0);
    QCOMPARE(runTool({"list", "Plugin"}).code, 0);
    QVERIFY(!QFileInfo::exists(folder));

    // Reading an existing store leaves no file beside it either.
    QCOMPARE(runTool({"set", "Plugin", "plugin://x", "xterm"}).code, 0);
    const QStringList files = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const QByteArray bytes = fileBytes(store.filePath());
    QCOMPARE(runTool({"get", "Plugin", "plugin://x"}).out, QStringLiteral("xterm\n"));
    QCOMPARE(runTool({"list"}).code, 0);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), files);
    QCOMPARE(fileBytes(store.filePath()), bytes);
}

// A command whose store plug-in is not where it belongs (a copy of the
// program alone) reads nothing as "not set" and stores nothing as saved: it
// says why, naming the plug-in, and the store on the disk is not touched.
void tst_settingsfaults::withoutItsPluginTheStoreIsLeftAsItIs() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    QCOMPARE(runTool({"set", "Plugin", "plugin://x", "xterm"}).code, 0);
    const QByteArray bytes = fileBytes(store.filePath());
    QTemporaryDir alone;
    const QString copy = alone.filePath(QStringLiteral("bin/skyloft-settings"));
    QVERIFY(QDir().mkpath(alone.filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(qEnvironmentVariable("SKYLOFT_SETTINGS_EXE"), copy));

    for (const QStringList& args :
         {QStringList{"get", "Plugin", "plugin://x"},
          QStringList{"get", "Plugin", "plugin://x", "none"}, QStringList{"list"},
          QStringList{"set", "Plugin", "plugin://x", "other"}}) {
        const ToolRun run = runTool(args, copy);
        QCOMPARE(run.code, 3);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith(QLatin1String("skyloft-settings: ")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("skyloft-store.so")), qPrintable(run.err));
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    }
    QCOMPARE(fileBytes(store.filePath()), bytes);
    QCOMPARE(runTool({"get", "Plugin", "plugin://x"}).out, QStringLiteral("xterm\n"));
}

// The frame still opens where the user left it, with their site list and
// plug-ins; it says once that nothing is saved, and its exit leaves the
// store exactly as it was, not half rewritten.
void tst_settingsfaults::frameReadsWhatItCanAndSaysSavingFails() {
    QFETCH(Fault, fault);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    FaultSetUp setUp(profile, fault);
    SKYLOFT_PREPARE_FAULT(setUp);
    const bool readable = fault != Fault::Folder;
    const QStringList sites{QStringLiteral("http://one.test/"), QStringLiteral("http://two.test/")};
    if (readable) {
        for (const auto& [key, value] : {std::pair{"MainLeft", "1500"},
                                         {"MainTop", "750"},
                                         {"MainWidth", "9000"},
                                         {"MainHeight", "7500"}})
            QVERIFY(store.writeSetting(kApp, QStringLiteral("Settings"), QLatin1String(key),
                                       QLatin1String(value)));
        SiteListTools::storeList(sites);
        QVERIFY(store.writeSetting(kApp, kPlugin, QStringLiteral("plugin://chess"),
                                   QStringLiteral("xboard")));
    }
    profile.reopenSettings();
    SKYLOFT_BEGIN_FAULT(setUp);
    const QByteArray before = readable ? fileBytes(store.filePath()) : QByteArray();

    {
        auto frame = showScriptedFrame();
        ElidedLabel* status = statusText(*frame);
        QVERIFY(status);
        QTRY_VERIFY2(status->toolTip().startsWith(QLatin1String("Settings are not being saved: ")),
                     qPrintable(status->toolTip()));
        QVERIFY2(status->text().endsWith(QLatin1String("settings are not being saved")),
                 qPrintable(status->text()));
        QCOMPARE(status->text().count(QLatin1Char('\n')), 0);
        if (readable) {
            QTRY_COMPARE(frame->frameGeometry(), Twips::toPixels(1500, 750, 9000, 7500));
            QCOMPARE(store.readSetting(kApp, kPlugin, QStringLiteral("PLUGIN://chess"),
                                       QStringLiteral("none")),
                     QStringLiteral("xboard"));
            QCOMPARE(SiteListTools::entries(testRoot().siteListWindow()), sites);
        }
        // Work of this run reads back for the rest of the run.
        const QString said = status->text();
        testRoot().siteListWindow()->addSite(QStringLiteral("http://three.test/"));
        QVERIFY(!store.writeSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"),
                                    QStringLiteral("7")));
        QCOMPARE(store.readSetting(kApp, QStringLiteral("TOOLBAR"), QStringLiteral("Count")),
                 QStringLiteral("7"));
        QCOMPARE(status->text(), said); // said once
        frame->close();
        SiteListTools::destroySharedList();
        SiteListTools::destroyBrowserWindows();
    }
    profile.reopenSettings();
    if (readable)
        QCOMPARE(fileBytes(store.filePath()), before);
    else
        QVERIFY(QFileInfo(store.filePath()).isDir());
}

void tst_settingsfaults::frameWithAWritableStoreSaysNothing() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    {
        auto frame = showScriptedFrame();
        quietFor(Quiet::kQueuedChainMs, "the queued writability check reports nothing");
        QCOMPARE(statusText(*frame)->text(), QStringLiteral("Status"));
        frame->close();
        SiteListTools::destroySharedList();
        SiteListTools::destroyBrowserWindows();
    }
    profile.reopenSettings();
    // And the exit saved the placement.
    QVERIFY(store.find(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft")));
}

void tst_settingsfaults::noticeNamesTheCauseAtTheFirstSize_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("store is a folder")
        << Fault::Folder << QStringLiteral("A folder in the file's place");
    QTest::newRow("read-only disk") << Fault::ReadOnlyDisk << QStringLiteral("Read-only disk");
    QTest::newRow("full disk") << Fault::FullDisk << QStringLiteral("Disk full");
}

// The status panel is narrow in the frame's first size: what it shows
// without hovering still says what is wrong; the tool tip has all of it.
void tst_settingsfaults::noticeNamesTheCauseAtTheFirstSize() {
    QFETCH(Fault, fault);
    QFETCH(QString, cause);
    TestProfile profile;
    FaultSetUp setUp(profile, fault);
    SKYLOFT_PREPARE_FAULT(setUp);
    SKYLOFT_BEGIN_FAULT(setUp);
    {
        auto frame = showScriptedFrame();
        QTRY_COMPARE(frame->frameGeometry(), Twips::toPixels(1000, 1000, 6500, 6500));
        ElidedLabel* status = statusText(*frame);
        QVERIFY(status);
        QTRY_VERIFY2(status->toolTip().startsWith(QLatin1String("Settings are not being saved: ")),
                     qPrintable(status->toolTip()));
        QVERIFY2(status->fontMetrics().horizontalAdvance(status->toolTip()) >
                     status->contentsRect().width(),
                 "the whole reason fits the panel: this case shows nothing");
        QVERIFY2(status->shownText().startsWith(cause + QLatin1String(": ")),
                 qPrintable(status->shownText()));
        frame->close();
        SiteListTools::destroySharedList();
        SiteListTools::destroyBrowserWindows();
    }
}

void tst_settingsfaults::startUpChecksTheStoreBesideItsFirstPage_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<Fault>("fault");
    QTest::newRow("writable store") << true << Fault::ReadOnlyDisk;
    QTest::newRow("read-only disk") << false << Fault::ReadOnlyDisk;
    QTest::newRow("full disk") << false << Fault::FullDisk;
}

// The whole start-up with the real engine: the write check and the mark of
// a running program wait for the first page, and still happen. A store that
// cannot be written is told about; one that can holds the mark that a crash
// would leave behind.
void tst_settingsfaults::startUpChecksTheStoreBesideItsFirstPage() {
    QFETCH(bool, writable);
    QFETCH(Fault, fault);
    TestProfile profile;
    FaultSetUp setUp(profile, fault);
    if (!writable) {
        SKYLOFT_PREPARE_FAULT(setUp);
        SKYLOFT_BEGIN_FAULT(setUp);
    }
    Module1 module;
    module.Main();
    const QPointer<frmBrowser> first = module.frame()->browserWindows()[1];
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(!first->engine().busy() &&
                                 first->engine().locationURL() == AppInfo::homePageAddress(),
                             30000);
    ElidedLabel* status = statusText(*module.frame());
    if (writable) {
        QTRY_VERIFY(SessionState::read(profile.reopenSettings()).unfinishedRun);
        QCOMPARE(status->text(), QStringLiteral("Status"));
    } else {
        QTRY_VERIFY2(status->toolTip().startsWith(QLatin1String("Settings are not being saved: ")),
                     qPrintable(status->toolTip()));
    }
    module.frame()->close();
}

SKYLOFT_TEST_MAIN(tst_settingsfaults)
#include "tst_settingsfaults.moc"
