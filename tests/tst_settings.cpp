/*
 * Runs the settings store, its command-line front and the module that loads its driver ahead
 * against real files in a temporary profile. Every test makes its own TestProfile, writes through
 * SettingsStore or runSettingsCommand, and usually reopens the store before reading again, so that
 * the answer comes from the file rather than from memory. The tests of damage, early opening and
 * sudden death also change the file or the process from outside and check what the store makes of
 * it. QSqlDatabase's list of connections is shared by the whole process, so the tests that count
 * connections compare with a number taken just before.
 */
#include "TestMain.h"

#include "settings/SettingsCommand.h"
#include "settings/StoreBackend.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTextStream>

#include <optional>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The application name the store files its entries under. The command takes no such name, yet
// commandListEscapes finds through it what was written under this one, so the two have to agree.
const QString kApp = QStringLiteral("SKYLOFT");

// Empty when the variable is not set: twoProcessesShareTheStore is then skipped, and
// commandListEscapes leaves out its last part.
QString settingsExe() { return qEnvironmentVariable("SKYLOFT_SETTINGS_EXE"); }

// What one run of the command gave. As command_data has it, the code is 0 for success, 1 for a
// value that is missing without a default, and 2 for wrong arguments.
struct CommandResult {
    int code;
    QString out;
    QString err;
};

// Runs the command inside this process, with strings in place of the standard streams. A
// QTextStream on a QString appends straight to it, so both strings are complete when they are
// copied into the result.
CommandResult runCommand(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runSettingsCommand(args, o, e);
    return {code, out, err};
}

// The names, without their folder, of the files a store has put aside as damaged. A folder that
// does not exist gives an empty list.
QStringList damagedCopies(const TestProfile& profile) {
    return QDir(profile.configDir() + QStringLiteral("/SKYLOFT"))
        .entryList({QStringLiteral("settings.sqlite.damaged-*")}, QDir::Files);
}

} // namespace

// QTest runs a slot that has a partner ending in _data once for each row of it, and the other
// slots once.
class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void missingValueGivesDefault();
    void sectionAndKeyIgnoreCase_data();
    void sectionAndKeyIgnoreCase();
    void laterWriteReplaces();
    void survivesReopen();
    void driverLoadedBesideTheStore();
    void storeOpenedAheadIsTheOneUsed_data();
    void storeOpenedAheadIsTheOneUsed();
    void storeOpenedAheadForAnotherFileIsLetGo();
    void storesOnTwoFilesStayApart();
    void fileIsPrivate();
    void damagedFileIsMovedAsideAndReplaced_data();
    void damagedFileIsMovedAsideAndReplaced();
    void batchIsOneTransaction();
    void batchKilledMidwayLeavesOldValues();
    void twoProcessesShareTheStore();
    void command_data();
    void command();
    void commandListEscapes();
};

// Texts that would not survive a store that pastes them into its SQL, goes through an 8-bit
// encoding, changes line ends or limits the length.
void SettingsStoreTest::roundTrip_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The test reads with the default "none", so an empty value that was stored can be told from
    // one that is missing.
    QTest::newRow("empty") << QStringLiteral("k") << QString(QLatin1String(""));
    QTest::newRow("plain") << QStringLiteral("count") << QStringLiteral("3");
    QTest::newRow("unicode") << QStringLiteral("ключ") << QStringLiteral("日本語 ☃ 𝄞 émoji 😀");
    QTest::newRow("newlines and tabs") << QStringLiteral("k") << QStringLiteral("a\nb\r\n\tc\\d");
    QTest::newRow("quotes and sql") << QStringLiteral("k'\"")
                                    << QStringLiteral("'); DROP TABLE settings; --");
    QTest::newRow("slashes in key") << QStringLiteral("plugin://abc") << QStringLiteral("xterm -e top");
    QTest::newRow("100 KB") << QStringLiteral("big") << QString(100 * 1024, QLatin1Char('x'));
    // Three characters with a nul in the middle: passed on as a C string, the value would come
    // back as "a".
    QTest::newRow("nul character") << QStringLiteral("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
}

void SettingsStoreTest::roundTrip() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("Plugin"), key, value);
    // Read twice: here as the open store has it, and below after a reopen. The tests go on using
    // the reference they took before reopenSettings, so that call must keep the same store object
    // alive.
    QCOMPARE(store.readSetting(kApp, QStringLiteral("Plugin"), key, QStringLiteral("none")), value);
    profile.reopenSettings();
    QCOMPARE(store.readSetting(kApp, QStringLiteral("Plugin"), key, QStringLiteral("none")), value);
}

// The start-up loads the store's plug-in and driver on a thread of its own
// while the main thread goes on, and may open the store meanwhile: the store
// works as ever, and the load leaves no connection behind.
void SettingsStoreTest::driverLoadedBesideTheStore() {
    // Started before the profile is made, so that the load can overlap with the first opening and
    // write. No check may stand before the join: a failing one returns from the function, and
    // destroying a std::thread that has not been joined ends the program.
    std::thread load(&StoreModule::load);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                       QStringLiteral("1200"));
    load.join();
    profile.reopenSettings();
    QCOMPARE(store.readSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"), 0),
             QStringLiteral("1200"));
    // A second load, now on this thread, must leave the very same connection names, not just as
    // many.
    const QStringList open = QSqlDatabase::connectionNames();
    StoreModule::load();
    QCOMPARE(QSqlDatabase::connectionNames(), open);
}

// A default may be given as a number and comes back as its decimal text: -15 gives "-15". Without
// a default, a missing value reads as an empty string.
void SettingsStoreTest::missingValueGivesDefault() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"), 0),
             QStringLiteral("0"));
    QCOMPARE(store.readSetting(kApp, QStringLiteral("Plugin"), QStringLiteral("plugin:x"),
                               QStringLiteral("none")),
             QStringLiteral("none"));
    QVERIFY(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("7")).isEmpty());
    QCOMPARE(store.readSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"), -15),
             QStringLiteral("-15"));
}

// The rows beyond ASCII matter because SQLite's own NOCASE comparison folds only the letters A to
// Z. The last two rows guard the other side: only case is ignored, so one slash fewer or a missing
// space makes another key.
void SettingsStoreTest::sectionAndKeyIgnoreCase_data() {
    QTest::addColumn<QString>("writeSection");
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("readSection");
    QTest::addColumn<QString>("readKey");
    QTest::addColumn<bool>("same");
    QTest::newRow("ascii") << "Plugin" << "plugin://ABC" << "PLUGIN" << "Plugin://abc" << true;
    QTest::newRow("latin") << "Plugin" << "plugin://ÄÖÜ" << "plugin" << "plugin://äöü" << true;
    QTest::newRow("greek") << "Plugin" << "plugin://ΣΟΦΙΑ" << "plugin" << "plugin://σοφια" << true;
    QTest::newRow("cyrillic") << "Раздел" << "КЛЮЧ" << "раздел" << "ключ" << true;
    QTest::newRow("slashes differ") << "Plugin" << "plugin://abc" << "Plugin" << "plugin:/abc" << false;
    QTest::newRow("spaces count") << "Plugin" << "plugin x" << "Plugin" << "pluginx" << false;
}

void SettingsStoreTest::sectionAndKeyIgnoreCase() {
    QFETCH(QString, writeSection);
    QFETCH(QString, writeKey);
    QFETCH(QString, readSection);
    QFETCH(QString, readKey);
    QFETCH(bool, same);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    // Mixed case, to show that folding the names for the comparison leaves the value alone.
    const QString value = QStringLiteral("Value In MiXeD Case");
    store.writeSetting(kApp, writeSection, writeKey, value);
    const QString read = store.readSetting(kApp, readSection, readKey, QStringLiteral("none"));
    QCOMPARE(read, same ? value : QStringLiteral("none"));
}

void SettingsStoreTest::laterWriteReplaces() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"),
                       QStringLiteral("5"));
    store.writeSetting(kApp, QStringLiteral("TOOLBAR"), QStringLiteral("COUNT"),
                       QStringLiteral("3"));
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count")),
             QStringLiteral("3"));
    // The second write used other case for both names. A count of one shows that it replaced the
    // entry, where a second row could have hidden behind the read above.
    QCOMPARE(store.entries(kApp).size(), 1);
}

void SettingsStoreTest::survivesReopen() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                       QStringLiteral("-15"));
    profile.reopenSettings();
    QVERIFY(QFile::exists(store.filePath()));
    // The default differs from the stored value, so a lost entry would read as "1000".
    QCOMPARE(store.readSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"), 1000),
             QStringLiteral("-15"));
}

// Two stores open at once in one process, each on its own file, as the
// program's and a command's can be: neither sees or disturbs the other.
// The start-up opens the program's store on its warm-up thread, and the
// program's first read takes that connection. Only a store that is there,
// can be written and passes its check is opened so; anything else is left
// exactly as it was, for the first use to open, report and repair as ever.
void SettingsStoreTest::storeOpenedAheadIsTheOneUsed_data() {
    QTest::addColumn<QByteArray>("content"); // null: no store; "folder": a folder
    QTest::addColumn<bool>("opensAhead");
    QTest::newRow("intact store") << QByteArray("intact") << true;
    // A null array, unlike the next row's, which is empty but not null. The test makes no file for
    // the first and a file of zero bytes for the second, and only the second counts as damaged.
    QTest::newRow("no store yet") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray("") << false;
    QTest::newRow("garbage bytes") << QByteArray(8192, '\xA5') << false;
    QTest::newRow("folder in its place") << QByteArray("folder") << false;
}

// Puts the row's content on the disk, opens ahead on a thread, and checks that only the intact
// store gained a connection and that nothing on the disk changed. A first read then shows who
// repairs: for garbage bytes the value is "none", the recovery handler has been called and no read
// problem is left.
void SettingsStoreTest::storeOpenedAheadIsTheOneUsed() {
    QFETCH(QByteArray, content);
    QFETCH(bool, opensAhead);
    TestProfile profile;
    const QString path = SettingsStore::defaultPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (content == "intact") {
        // The writer ends with this block, so its connection is not part of the number counted
        // below.
        SettingsStore writer(path);
        QVERIFY(writer.writeSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                                    QStringLiteral("1200")));
    } else if (content == "folder") {
        // Makes a folder at the store file's own path, so that the file cannot be opened.
        QVERIFY(QDir().mkpath(path));
    } else if (!content.isNull()) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The names in the folder followed by the file's bytes in hex. The names reveal a journal or a
    // copy put aside, the bytes any change to the file itself. A missing file or a folder in its
    // place adds an empty string.
    const auto onDisk = [&] {
        QFile file(path);
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               << QString::fromLatin1(file.open(QIODevice::ReadOnly) ? file.readAll().toHex() : "");
    };
    const QStringList before = onDisk();
    const qsizetype connections = QSqlDatabase::connectionNames().size();

    // The pattern matches any message that is not empty, so from here to the end of the test a
    // warning fails it, whether it comes from the thread or from the later read.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // Joined at once: the opening is finished before the connections are counted, and the two
    // threads never use the connection at the same time.
    std::thread(&StoreModule::openAhead, path).join();
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections + (opensAhead ? 1 : 0));
    QCOMPARE(onDisk(), before);

    // Declared outside the block because the handler holds a reference to it and must not outlive
    // it.
    std::optional<SettingsRecovery> recovered;
    {
        SettingsStore store(path);
        store.setRecoveryHandler([&](const SettingsRecovery& r) { recovered = r; });
        const QString value = store.readSetting(kApp, QStringLiteral("Settings"),
                                                QStringLiteral("MainLeft"), QStringLiteral("none"));
        if (!opensAhead) {
            // As without the opening ahead: see the store's other tests.
            QCOMPARE(value, QStringLiteral("none"));
            // Damage is reported for the empty file and the garbage bytes, but not for a store
            // that was never there. The folder is no damaged store either: it is not recovered
            // from, and shows as a read problem instead.
            QCOMPARE(recovered.has_value(), !content.isNull() && content != "folder");
            QCOMPARE(store.readProblem().isEmpty(), content != "folder");
            return;
        }
        // The store took the connection made ahead instead of making its own,
        // and reads and writes through it on this thread.
        QCOMPARE(QSqlDatabase::connectionNames().size(), connections + 1);
        QCOMPARE(value, QStringLiteral("1200"));
        QVERIFY(store.writeSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                                   QStringLiteral("1300")));
    }
    // The intact store needed no recovery, and its end closed the connection it had taken over,
    // which brings the count back to where it started.
    QVERIFY(!recovered);
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    QCOMPARE(SettingsStore(path).readSetting(kApp, QStringLiteral("Settings"),
                                             QStringLiteral("MainLeft")),
             QStringLiteral("1300"));
}

// Opened ahead for one file, taken by no store of it: the first store of
// another file does not get it, and the connection is let go of.
void SettingsStoreTest::storeOpenedAheadForAnotherFileIsLetGo() {
    TestProfile profile;
    const QString path = SettingsStore::defaultPath();
    // The store has to exist first, since openAhead makes no connection for a file that is not
    // there.
    QVERIFY(SettingsStore(path).writeSetting(kApp, QStringLiteral("Settings"),
                                             QStringLiteral("MainLeft"), QStringLiteral("1200")));
    const qsizetype connections = QSqlDatabase::connectionNames().size();
    std::thread(&StoreModule::openAhead, path).join();
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections + 1);

    SettingsStore other(profile.path(QStringLiteral("other.sqlite")));
    QCOMPARE(other.readSetting(kApp, QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                               QStringLiteral("none")),
             QStringLiteral("none"));
    // Back at the first number: the waiting connection is gone, and reading a file nobody has
    // written has left none of its own.
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    // Nothing is waiting any more, so this call must do nothing.
    StoreModule::dropAhead();
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
}

// Both stores get the same section and key with different values, so a shared connection would
// show as one value overwriting the other.
void SettingsStoreTest::storesOnTwoFilesStayApart() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    SettingsStore other(profile.path(QStringLiteral("other/settings.sqlite")));
    const QString section = QStringLiteral("Plugin");
    QVERIFY(
        store.writeSetting(kApp, section, QStringLiteral("plugin://a"), QStringLiteral("mine")));
    QVERIFY(
        other.writeSetting(kApp, section, QStringLiteral("plugin://a"), QStringLiteral("other")));
    QVERIFY(
        store.writeSetting(kApp, section, QStringLiteral("plugin://b"), QStringLiteral("mine")));
    QCOMPARE(store.readSetting(kApp, section, QStringLiteral("plugin://a")),
             QStringLiteral("mine"));
    QCOMPARE(other.readSetting(kApp, section, QStringLiteral("plugin://a")),
             QStringLiteral("other"));
    QVERIFY(!other.find(kApp, section, QStringLiteral("plugin://b")));
    QCOMPARE(profile.reopenSettings().entries(kApp).size(), 2);
    QCOMPARE(other.entries(kApp).size(), 1);
}

void SettingsStoreTest::fileIsPrivate() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    // Keeps the permission bits alone, without the file type. A path that cannot be examined gives
    // -1, which matches no mode.
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QCOMPARE(mode(store.filePath()), 0600);
    QCOMPARE(mode(QFileInfo(store.filePath()).absolutePath()), 0700);
}

void SettingsStoreTest::damagedFileIsMovedAsideAndReplaced_data() {
    QTest::addColumn<int>("damage");
    QTest::newRow("garbage bytes") << 0;
    QTest::newRow("truncated database") << 1;
    QTest::newRow("text file") << 2;
}

// Ruins the file under the store in one of three ways, then follows it through a read, a write and
// a reopen. The bytes left on the disk are kept in original, to be compared with the copy put
// aside.
void SettingsStoreTest::damagedFileIsMovedAsideAndReplaced() {
    QFETCH(int, damage);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    // A real store with some content first, so that truncation cuts a database.
    {
        SettingsStore::Batch batch(store);
        for (int i = 1; i <= 2000; ++i)
            store.writeSetting(kApp, QStringLiteral("toolbar"), QString::number(i),
                               QStringLiteral("http://example.test/%1/").arg(i));
        QVERIFY(batch.commit());
    }
    // The file is about to be changed from outside, so the store must not go on with the state it
    // had when it wrote the rows.
    profile.reopenSettings();
    const QString path = store.filePath();
    QFile file(path);
    QByteArray original;
    if (damage == 1) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first third, rounded down: a file of 100,000 bytes keeps 33,333. Opening it again
        // with Truncate empties it before these bytes are written back.
        original = file.read(file.size() / 3);
        file.close();
        // Keep the header but lose most pages.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(original);
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        original = damage == 0 ? QByteArray(8192, '\xA5')
                               : QByteArray("count=3\n1=http://a/\n");
        file.write(original);
    }
    // Closing flushes what QFile still buffers; until then the store might see only part of the
    // damage.
    file.close();

    // Reading gives the default and changes nothing; the first write keeps
    // the damaged file aside and starts a fresh store.
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"), 0),
             QStringLiteral("0"));
    QVERIFY(damagedCopies(profile).isEmpty());
    QVERIFY(store.writeSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"),
                               QStringLiteral("1")));
    const QStringList aside = damagedCopies(profile);
    QCOMPARE(aside.size(), 1);
    // The list holds bare names, so the folder is put in front again.
    QFile kept(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), original);
    profile.reopenSettings();
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count")),
             QStringLiteral("1"));
    // Still one copy after the reopen: the fresh store is not itself taken for damaged.
    QCOMPARE(damagedCopies(profile).size(), 1);
}

// A batch that goes out of scope without commit undoes everything written during its life, and one
// that is committed keeps it all. The first block has to bring back the old count and leave none
// of its numbered keys.
void SettingsStoreTest::batchIsOneTransaction() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"),
                       QStringLiteral("old"));
    {
        SettingsStore::Batch batch(store);
        store.writeSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"),
                           QStringLiteral("32767"));
        for (int i = 1; i <= 32767; ++i)
            store.writeSetting(kApp, QStringLiteral("toolbar"), QString::number(i),
                               QString::number(i));
        // Not committed: everything goes.
    }
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count")),
             QStringLiteral("old"));
    // The last key written in the dropped batch; with the default "-", a row left behind would
    // show.
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("32767"),
                               QStringLiteral("-")),
             QStringLiteral("-"));
    {
        SettingsStore::Batch batch(store);
        for (int i = 1; i <= 32767; ++i)
            store.writeSetting(kApp, QStringLiteral("toolbar"), QString::number(i),
                               QString::number(i));
        QVERIFY(batch.commit());
    }
    profile.reopenSettings();
    QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("32767")),
             QStringLiteral("32767"));
    // The 32767 numbered keys and count, which still holds "old", make 32768. The section is given
    // in capitals, so entries must ignore case as the reads do.
    QCOMPARE(store.entries(kApp, QStringLiteral("TOOLBAR")).size(), 32768);
}

// A process that dies in the middle of a batch leaves the store as it was.
void SettingsStoreTest::batchKilledMidwayLeavesOldValues() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    for (int i = 1; i <= 3; ++i)
        store.writeSetting(kApp, QStringLiteral("toolbar"), QString::number(i),
                           QStringLiteral("old"));
    // SQLite does not allow a connection to be carried across a fork, so nothing may use the store
    // between this reopen and the fork.
    profile.reopenSettings();
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves through _exit, which runs no destructors: the batch cannot undo its own
        // writes, and the old values must come back from how the database treats an unfinished
        // transaction. It also keeps the child from running on into the rest of the tests.
        SettingsStore::Batch batch(store);
        for (int i = 1; i <= 1000; ++i)
            store.writeSetting(kApp, QStringLiteral("toolbar"), QString::number(i),
                               QStringLiteral("new"));
        ::_exit(0); // dies before the commit, as a crash would
    }
    int status = 0;
    // The child must be gone before the reads, so that they meet what it left behind and not a
    // transaction still under way.
    QCOMPARE(::waitpid(child, &status, 0), child);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(store.readSetting(kApp, QStringLiteral("toolbar"), QString::number(i)),
                 QStringLiteral("old"));
    // Only the child wrote a key 4, so it must not exist.
    QVERIFY(store.readSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("4")).isEmpty());
}

// Several copies of the program writing at once: none fails, every key
// arrives, and the same key ends with one of the values written.
void SettingsStoreTest::twoProcessesShareTheStore() {
    if (settingsExe().isEmpty())
        QSKIP("skyloft-settings not given in SKYLOFT_SETTINGS_EXE");
    TestProfile profile;
    SettingsStore& store = profile.settings();
    // With this first write the file exists before the twelve processes start.
    store.writeSetting(kApp, QStringLiteral("shared"), QStringLiteral("seed"), QStringLiteral("1"));
    QList<QProcess*> processes;
    for (int i = 0; i < 12; ++i) {
        // Owned by the test object as well: a failing check returns before qDeleteAll, and the
        // processes are then deleted together with their parent.
        auto* p = new QProcess(this);
        // Even numbers write a key of their own and odd ones all write the same key: 4 sets own4
        // to v4, while 5 sets same to v5.
        p->start(settingsExe(), {QStringLiteral("set"), QStringLiteral("shared"),
                                 i % 2 ? QStringLiteral("same") : QStringLiteral("own%1").arg(i),
                                 QStringLiteral("v%1").arg(i)});
        processes.append(p);
    }
    // This process writes meanwhile too, holding its connection open.
    for (int i = 0; i < 50; ++i)
        store.writeSetting(kApp, QStringLiteral("shared"), QStringLiteral("mine"),
                           QString::number(i));
    for (QProcess* p : processes) {
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    for (int i = 0; i < 12; i += 2)
        QCOMPARE(store.readSetting(kApp, QStringLiteral("shared"), QStringLiteral("own%1").arg(i)),
                 QStringLiteral("v%1").arg(i));
    const QString same = store.readSetting(kApp, QStringLiteral("shared"), QStringLiteral("same"));
    // Which process comes last is open, so any value written by an odd number will do, as long as
    // it arrived whole.
    QVERIFY2(QStringList({"v1", "v3", "v5", "v7", "v9", "v11"}).contains(same), qPrintable(same));
    // The loop above wrote 0 to 49 from this process alone, so here the last value is certain.
    QCOMPARE(store.readSetting(kApp, QStringLiteral("shared"), QStringLiteral("mine")),
             QStringLiteral("49"));
    qDeleteAll(processes);
}

// A stored empty value prints an empty line with code 0, while a missing one prints nothing with
// code 1. A default turns the missing case into a success.
void SettingsStoreTest::command_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::newRow("get stored, other case") << QStringList{"get", "plugin", "PLUGIN://ABC"} << 0 << "xterm -e 'a b'\n";
    QTest::newRow("get missing with default") << QStringList{"get", "Plugin", "plugin://x", "none"} << 0 << "none\n";
    QTest::newRow("get missing, no default") << QStringList{"get", "Plugin", "plugin://x"} << 1 << "";
    QTest::newRow("get empty value") << QStringList{"get", "Plugin", "empty"} << 0 << "\n";
    QTest::newRow("no verb") << QStringList{} << 2 << "";
    QTest::newRow("unknown verb") << QStringList{"delete", "a", "b"} << 2 << "";
    QTest::newRow("set too few") << QStringList{"set", "a", "b"} << 2 << "";
    QTest::newRow("get too many") << QStringList{"get", "a", "b", "c", "d"} << 2 << "";
}

// The two entries are set through the command too, so each row starts from a store the command
// made itself.
void SettingsStoreTest::command() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    TestProfile profile;
    QCOMPARE(runCommand({"set", "Plugin", "plugin://abc", "xterm -e 'a b'"}).code, 0);
    QCOMPARE(runCommand({"set", "Plugin", "empty", ""}).code, 0);
    const CommandResult result = runCommand(args);
    QCOMPARE(result.code, code);
    QCOMPARE(result.out, out);
    // Only wrong arguments write to the error stream; a value that is not found stays silent and
    // is told by its code alone.
    QCOMPARE(result.err.isEmpty(), code != 2);
}

// Each entry is listed as one line of section, key and value with tabs between them, which works
// only if tabs, line breaks and backslashes inside the texts are escaped.
void SettingsStoreTest::commandListEscapes() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, QStringLiteral("Plugin"), QStringLiteral("plugin:\tx"),
                       QStringLiteral("a\\b\nc"));
    store.writeSetting(kApp, QStringLiteral("toolbar"), QStringLiteral("count"),
                       QStringLiteral("0"));
    // The tab in the key comes out as a backslash and t, the backslash in the value is doubled,
    // and its line break becomes a backslash and n. The section was asked for in capitals and is
    // printed as it was stored.
    QCOMPARE(runCommand({"list", "PLUGIN"}).out, QStringLiteral("Plugin\tplugin:\\tx\ta\\\\b\\nc\n"));
    const CommandResult all = runCommand({"list"});
    QCOMPARE(all.code, 0);
    // Two entries give two line ends, although one of the values contains a line break itself.
    QCOMPARE(all.out.count(QLatin1Char('\n')), 2);
    if (!settingsExe().isEmpty()) {
        // The installed command reads the same store as the program.
        QProcess p;
        p.start(settingsExe(), {QStringLiteral("get"), QStringLiteral("toolbar"), QStringLiteral("COUNT")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray("0\n"));
    }
}

// The class with Q_OBJECT is declared in this source file, so the code moc generates for it has to
// be included after the declaration.
SKYLOFT_TEST_MAIN(SettingsStoreTest)
#include "tst_settings.moc"
