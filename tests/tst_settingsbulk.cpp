/*
 * Runs bulk section writes against a settings store and compares what reads back with the values
 * given, covering awkward text, keys differing only in case, rollback and embedded NULs. A test
 * builds its own TestProfile and works on that profile's store by reference, so no stored value
 * passes from one test or data row to the next. Tests of text go through both the bulk and the
 * single-key write, which holds the two to the same result.
 */
#include "TestMain.h"

#include "settings/SettingsStore.h"

#include <QSqlDatabase>

// Writing many keys of a section at once must store exactly what one
// writeSetting per key would.
class tst_settingsbulk : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its _data slot by name and runs it once per row, so the two must
    // be renamed together.
    void valuesComeBackExactly_data();
    void valuesComeBackExactly();
    void keysMatchWithoutCase();
    void laterKeyWins();
    void insideBatchRollsBack();
    void textWithNulIsKeptWhole_data();
    void textWithNulIsKeptWhole();
};

namespace {
const QString kApp = QStringLiteral("SKYLOFT");
const QString kSection = QStringLiteral("bulk");
} // namespace

void tst_settingsbulk::valuesComeBackExactly_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("https://www.example.org/");
    QTest::newRow("empty") << QString(QLatin1String(""));
    QTest::newRow("null") << QString();
    QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c\\\"d\\");
    // The space before "end" is needed: a hex escape takes in every hex digit that follows, so
    // \x1fend would be read as \x1fe and "nd".
    QTest::newRow("control characters") << QStringLiteral("\t\n\r\x01\x1f end");
    QTest::newRow("json-looking") << QStringLiteral("[\"x\",1]");
    QTest::newRow("non-latin") << QStringLiteral("ü日本語 🙂");
    // Six literal characters, from the backslash to the 1, have to survive; decoding them on the
    // way in or out would give "A".
    QTest::newRow("escape text") << QStringLiteral("\\u0041 is not A");
    QTest::newRow("nul inside") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
}

void tst_settingsbulk::valuesComeBackExactly() {
    QFETCH(QString, value);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSettings(kApp, kSection,
                        {{QStringLiteral("k1"), value}, {QStringLiteral("k2"), value}});
    const QString expected = value.isNull() ? QString(QLatin1String("")) : value;
    // An optional without a value never equals one that holds a string, so the null row also
    // requires that the key exists.
    QCOMPARE(store.find(kApp, kSection, QStringLiteral("k1")), std::optional<QString>(expected));
    QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("k2")), expected);
    // And what a single write stores reads back the same.
    store.writeSetting(kApp, kSection, QStringLiteral("k3"), value);
    QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("k3")), expected);
}

// A key stored in one case is replaced by a bulk write in another case, and
// keeps the name it was first stored under, as with writeSetting.
void tst_settingsbulk::keysMatchWithoutCase() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, kSection, QStringLiteral("Count"), QStringLiteral("1"));
    // The app and section differ in case from the first write too, so all three names must match
    // for Count to be replaced.
    store.writeSettings(QStringLiteral("skyloft"), QStringLiteral("BULK"),
                        {{QStringLiteral("COUNT"), QStringLiteral("2")},
                         {QStringLiteral("Ärger"), QStringLiteral("x")}});
    const QList<SettingsStore::Entry> entries = store.entries(kApp, kSection);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("count")), QStringLiteral("2"));
    // Ä and ä must match as well, which folding ASCII letters alone would not achieve.
    QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("äRGER")), QStringLiteral("x"));
    bool sawCount = false;
    // This comparison is case-sensitive, so an entry renamed to COUNT fails; scanning the list
    // avoids relying on its order.
    for (const SettingsStore::Entry& entry : entries)
        sawCount = sawCount || entry.key == QLatin1String("Count");
    QVERIFY(sawCount);
}

// "a" and "A" are one key, so the list names it twice and its last value must stay.
void tst_settingsbulk::laterKeyWins() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSettings(kApp, kSection,
                        {{QStringLiteral("a"), QStringLiteral("first")},
                         {QStringLiteral("A"), QStringLiteral("second")}});
    QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("a")), QStringLiteral("second"));
}

void tst_settingsbulk::insideBatchRollsBack() {
    TestProfile profile;
    SettingsStore& store = profile.settings();
    store.writeSetting(kApp, kSection, QStringLiteral("a"), QStringLiteral("old"));
    {
        // The batch is never committed, so leaving the scope must undo the write, though reads
        // inside it already see "new".
        SettingsStore::Batch batch(store);
        store.writeSettings(kApp, kSection, {{QStringLiteral("a"), QStringLiteral("new")}});
        QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("a")), QStringLiteral("new"));
    }
    QCOMPARE(store.readSetting(kApp, kSection, QStringLiteral("a")), QStringLiteral("old"));
}

void tst_settingsbulk::textWithNulIsKeptWhole_data() {
    QTest::addColumn<bool>("bulk");
    QTest::newRow("one key at a time") << false;
    QTest::newRow("whole section at once") << true;
}

// A NUL neither cuts a value short nor makes two keys one.
void tst_settingsbulk::textWithNulIsKeptWhole() {
    QFETCH(bool, bulk);
    TestProfile profile;
    SettingsStore& store = profile.settings();
    const QString nul(QChar(0));
    // Cut at the NUL, all three keys would become "a" when case is ignored, leaving one entry
    // instead of three. The values end in a NUL or consist of one, so a lost tail shows too.
    const QList<std::pair<QString, QString>> keyValues{
        {QStringLiteral("a"), QStringLiteral("plain")},
        {QStringLiteral("a") + nul + QStringLiteral("b"),
         QStringLiteral("x") + nul + QStringLiteral("y") + nul},
        {QStringLiteral("A") + nul, nul},
    };
    if (bulk) {
        QVERIFY(store.writeSettings(kApp, kSection, keyValues));
    } else {
        for (const auto& [key, value] : keyValues)
            QVERIFY(store.writeSetting(kApp, kSection, key, value));
    }
    // Reads after this check what was kept, not what the writing store still held; the store
    // reference must outlast the reopening.
    profile.reopenSettings();
    // Lower-casing leaves the NUL alone: "A" plus NUL is looked up as "a" plus NUL, which must not
    // find plain "a".
    for (const auto& [key, value] : keyValues)
        QCOMPARE(store.find(kApp, kSection, key.toLower()), std::optional<QString>(value));
    QCOMPARE(store.entries(kApp, kSection).size(), 3);
}

SKYLOFT_TEST_MAIN(tst_settingsbulk)
#include "tst_settingsbulk.moc"
