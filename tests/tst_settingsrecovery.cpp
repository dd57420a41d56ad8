// A damaged store gives back every setting that can still be read of it, in
// a fresh store, while the damaged file is kept aside exactly as it was; the
// frame starts and says so.

#include "TestMain.h"

#include "FileBytes.h"
#include "SiteListTools.h"
#include "StoreDamage.h"
#include "settings/SettingsStore.h"
#include "shell/ElidedLabel.h"
#include "shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStatusBar>

#include <memory>

namespace {

const QString kApp = QStringLiteral("SKYLOFT");

ElidedLabel* statusPanel(frmMain& frame) {
    return frame.statusBar()->findChild<ElidedLabel*>();
}

} // namespace

class tst_settingsrecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frameRecoversWhatCanBeRead_data();
    void frameRecoversWhatCanBeRead();
    void readCommandsTellTheDamageAndTouchNothing_data() { frameRecoversWhatCanBeRead_data(); }
    void readCommandsTellTheDamageAndTouchNothing();
    void setCommandRecoversAndSaysSo_data() { frameRecoversWhatCanBeRead_data(); }
    void setCommandRecoversAndSaysSo();
    void strayBytesInPagesAreSafe_data();
    void strayBytesInPagesAreSafe();

private:
    QTemporaryDir m_dir;
    QByteArray m_store; // a whole store, as the program writes it
};

void tst_settingsrecovery::initTestCase() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    const Entries all = originalEntries();
    {
        SettingsStore::Batch batch(store);
        for (const QString& section : {QStringLiteral("toolbar"), QStringLiteral("Plugin")}) {
            QList<std::pair<QString, QString>> keyValues;
            for (auto it = all.cbegin(); it != all.cend(); ++it)
                if (it.key().first == section)
                    keyValues.append({it.key().second, *it});
            QVERIFY(store.writeSettings(kApp, section, keyValues));
        }
        QVERIFY(batch.commit());
    }
    profile.reopenSettings();
    m_store = fileBytes(store.filePath());
    QVERIFY(m_store.startsWith("SQLite format 3"));
    QCOMPARE(readableOneByOne(store.filePath(), all.size()), all);
}

void tst_settingsrecovery::frameRecoversWhatCanBeRead_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<double>("fraction");
    // The share of the entries that must come back at least: about what is
    // left of the file (its index pages are lost with the rest), even where
    // the pages that led to them are gone.
    QTest::addColumn<double>("least");
    QTest::newRow("garbage") << Damage::Garbage << 0.0 << 0.0;
    // An empty file is what a store is left as when its contents are lost
    // (nothing the store writes stays empty once it has written): told like
    // any other loss, not taken for a new store.
    QTest::newRow("zero-length") << Damage::Empty << 0.0 << 0.0;
    QTest::newRow("cut at 10 %") << Damage::Cut << 0.1 << 0.08;
    QTest::newRow("cut at 50 %") << Damage::Cut << 0.5 << 0.45;
    QTest::newRow("cut at 90 %") << Damage::Cut << 0.9 << 0.85;
    QTest::newRow("page overwritten in the middle") << Damage::PageOverwritten << 0.0 << 0.99;
    QTest::newRow("header from another program") << Damage::ForeignHeader << 0.0 << 1.0;
}

void tst_settingsrecovery::frameRecoversWhatCanBeRead() {
    QFETCH(Damage, damage);
    QFETCH(double, fraction);
    QFETCH(double, least);
    const Entries original = originalEntries();
    const QByteArray bytes = damaged(m_store, damage, fraction);
    const QString copy = m_dir.filePath(QStringLiteral("reference.sqlite"));
    QVERIFY(writeFile(copy, bytes));
    const Entries readable = readableOneByOne(copy, original.size());

    TestProfile profile;
    SettingsStore& store = profile.settings();
    const QString path = store.filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, bytes));
    profile.reopenSettings();

    Entries recovered;
    {
        auto frame = showScriptedFrame();
        ElidedLabel* panel = statusPanel(*frame);
        QVERIFY(panel);
        // The frame has its first size: the notice does not fit, and what
        // shows of it still says what happened.
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) >
                panel->contentsRect().width());
        QVERIFY2(panel->shownText().startsWith(QLatin1String("Settings were damaged")),
                 qPrintable(panel->shownText()));
        recovered = storedEntries(store);
        const QStringList aside = damagedCopies(path);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(panel->text(), QStringLiteral("Settings were damaged; %1 of them were "
                                               "recovered; the damaged file is kept as %2")
                                    .arg(recovered.size())
                                    .arg(aside.first()));
        QVERIFY2(panel->toolTip().endsWith(QFileInfo(path).absolutePath() + QLatin1Char('/') +
                                           aside.first()),
                 qPrintable(panel->toolTip()));
        frame->close();
        SiteListTools::destroySharedList();
        SiteListTools::destroyBrowserWindows();
    }

    // Nothing that was not there, and nothing that SQLite could still read
    // left out.
    for (auto it = recovered.cbegin(); it != recovered.cend(); ++it)
        QVERIFY2(original.value(it.key()) == *it, qPrintable(it.key().second));
    for (auto it = readable.cbegin(); it != readable.cend(); ++it)
        QVERIFY2(recovered.value(it.key()) == *it, qPrintable(it.key().second));
    QVERIFY2(recovered.size() >= least * original.size(),
             qPrintable(QString::number(recovered.size())));
    if (damage == Damage::PageOverwritten)
        QVERIFY(recovered.size() < original.size());
    const QStringList aside = damagedCopies(path);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(fileBytes(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first()), bytes);

    // The next run finds a sound store that keeps them; nothing more is
    // moved aside. (The site list saved its own section at the end.)
    profile.reopenSettings();
    const Entries next = storedEntries(store);
    for (auto it = recovered.cbegin(); it != recovered.cend(); ++it)
        if (it.key().first == QLatin1String("Plugin"))
            QVERIFY2(next.value(it.key()) == *it, qPrintable(it.key().second));
    QCOMPARE(damagedCopies(path).size(), 1);
}

// Reading is no repair: the command says what is wrong and where the file
// is, and leaves the folder exactly as it found it.
void tst_settingsrecovery::readCommandsTellTheDamageAndTouchNothing() {
    QFETCH(Damage, damage);
    QFETCH(double, fraction);
    if (qEnvironmentVariableIsEmpty("SKYLOFT_SETTINGS_EXE"))
        QSKIP("skyloft-settings not given in SKYLOFT_SETTINGS_EXE");
    const QByteArray bytes = damaged(m_store, damage, fraction);
    TestProfile profile;
    const QString path = profile.settings().filePath();
    const QDir folder(QFileInfo(path).absolutePath());
    QVERIFY(QDir().mkpath(folder.path()));
    QVERIFY(writeFile(path, bytes));
    const QStringList before = folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    for (const QStringList& args : {QStringList{"list"}, QStringList{"list", "Plugin"},
                                    QStringList{"get", "toolbar", "count", "0"}}) {
        QProcess command;
        command.start(qEnvironmentVariable("SKYLOFT_SETTINGS_EXE"), args);
        QVERIFY(command.waitForFinished(60000));
        const QString err = QString::fromUtf8(command.readAllStandardError());
        QCOMPARE(command.exitCode(), 3);
        QVERIFY(command.readAllStandardOutput().isEmpty());
        QVERIFY2(err.startsWith(QLatin1String("skyloft-settings: cannot read the settings: ")) &&
                     err.contains(path) && err.count(QLatin1Char('\n')) == 1,
                 qPrintable(err));
    }
    QCOMPARE(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QCOMPARE(fileBytes(path), bytes);
}

// A write replaces the damaged store as the program does, and the command
// tells where the damaged file is kept.
void tst_settingsrecovery::setCommandRecoversAndSaysSo() {
    QFETCH(Damage, damage);
    QFETCH(double, fraction);
    if (qEnvironmentVariableIsEmpty("SKYLOFT_SETTINGS_EXE"))
        QSKIP("skyloft-settings not given in SKYLOFT_SETTINGS_EXE");
    const Entries original = originalEntries();
    const QByteArray bytes = damaged(m_store, damage, fraction);
    const QString copy = m_dir.filePath(QStringLiteral("reference.sqlite"));
    QVERIFY(writeFile(copy, bytes));
    const Entries readable = readableOneByOne(copy, original.size());
    TestProfile profile;
    SettingsStore& store = profile.settings();
    const QString path = store.filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, bytes));

    QProcess command;
    command.start(qEnvironmentVariable("SKYLOFT_SETTINGS_EXE"),
                  {"set", "Plugin", "plugin://new", "xterm"});
    QVERIFY(command.waitForFinished(60000));
    QCOMPARE(command.exitCode(), 0);
    const QStringList aside = damagedCopies(path);
    QCOMPARE(aside.size(), 1);
    const QString kept = QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first();
    const QString err = QString::fromUtf8(command.readAllStandardError());
    QVERIFY2(err.startsWith(QLatin1String("skyloft-settings: the settings were damaged; ")) &&
                 err.endsWith(QLatin1String("; the damaged file is kept as ") + kept + '\n'),
             qPrintable(err));
    QCOMPARE(fileBytes(kept), bytes);

    profile.reopenSettings();
    Entries stored = storedEntries(store);
    QCOMPARE(stored.take({QStringLiteral("Plugin"), QStringLiteral("plugin://new")}),
             QStringLiteral("xterm"));
    QVERIFY2(err.contains(QStringLiteral("; %1 of them").arg(stored.size())), qPrintable(err));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QVERIFY2(original.value(it.key()) == *it, qPrintable(it.key().second));
    for (auto it = readable.cbegin(); it != readable.cend(); ++it)
        QVERIFY2(stored.value(it.key()) == *it, qPrintable(it.key().second));
}

void tst_settingsrecovery::strayBytesInPagesAreSafe_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
        QTest::addRow("seed %u", seed) << seed;
}

// Pages that look like rows but are not: random bytes behind a leaf's type,
// scrambled cell pointers, stray bytes inside rows. Recovery ends, takes
// nothing of another shape, and keeps the file as it was.
void tst_settingsrecovery::strayBytesInPagesAreSafe() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QByteArray bytes = m_store;
    const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    const qsizetype pages = bytes.size() / pageSize;
    for (int n = 0; n < 30; ++n) {
        const qsizetype start = (1 + qsizetype(random.bounded(quint32(pages - 1)))) * pageSize;
        const auto stray = [&](qsizetype from, qsizetype count) {
            for (qsizetype i = 0; i < count; ++i)
                bytes[from + i] = char(random.bounded(256));
        };
        switch (random.bounded(3)) {
        case 0:
            stray(start, pageSize);
            bytes[start] = '\x0d';
            break;
        case 1:
            stray(start + 1, 63);
            break;
        default:
            for (int i = 0; i < 16; ++i)
                stray(start + random.bounded(pageSize), 1);
        }
    }
    TestProfile profile;
    SettingsStore& store = profile.settings();
    const QString path = store.filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, bytes));
    profile.reopenSettings();
    std::optional<SettingsRecovery> told;
    store.setRecoveryHandler([&told](const SettingsRecovery& recovery) { told = recovery; });

    store.find(kApp, QStringLiteral("toolbar"), QStringLiteral("count")); // as the frame starts
    const QList<SettingsStore::Entry> entries = store.entries(kApp);
    QVERIFY(told);
    QCOMPARE(told->recovered, entries.size());
    QCOMPARE(fileBytes(told->keptAs), bytes);
    // A stray byte inside a row that keeps its shape is beyond telling (one
    // seed turns "Plugin" into "PlUgin"); one of another shape never comes in.
    for (const SettingsStore::Entry& entry : entries)
        QVERIFY2(entry.section.toCaseFolded() == QLatin1String("toolbar") ||
                     entry.section.toCaseFolded() == QLatin1String("plugin"),
                 qPrintable(entry.section));
}

SKYLOFT_TEST_MAIN(tst_settingsrecovery)
#include "tst_settingsrecovery.moc"
