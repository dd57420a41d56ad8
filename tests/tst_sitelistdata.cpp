#include "SiteListTools.h"
#include "TestProfile.h"
#include "TestRoot.h"
#include "sitelist/SiteList.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace SiteListTools;

// The site list's rules on the list alone, with no window anywhere: the
// duplicate pass, the 16-bit bound, removal, Load and Save.
class tst_sitelistdata : public QObject {
    Q_OBJECT

private slots:
    void duplicatePass_data();
    void duplicatePass();
    void removeSite_data();
    void removeSite();
    void load_data();
    void load();
    void boundOf16Bits();
    void formQuitLoadsAListNotInUse();
    void discardForgetsUnsavedEntries();
};

namespace {

void fill(SiteList& list, const QStringList& texts) {
    for (const QString& text : texts)
        list.addSite(text);
}

} // namespace

void tst_sitelistdata::duplicatePass_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    for (const DuplicatePassCase& row : duplicatePassCases())
        QTest::newRow(row.name) << row.before << row.after;
}

// The membership test follows the entries.
void tst_sitelistdata::duplicatePass() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    SiteList list(testRoot().settings());
    fill(list, before);
    list.duplicatePass();
    QCOMPARE(list.entries(), after);
    QCOMPARE(list.siteCount(), after.size());
    for (const QString& text : before)
        QCOMPARE(list.containsSite(text), after.contains(text));
}

void tst_sitelistdata::removeSite_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("first copy of a") << letters("aba") << "a" << 1 << letters("ba");
    QTest::newRow("last entry") << letters("abc") << "c" << 3 << letters("ab");
    QTest::newRow("not listed") << letters("abc") << "d" << 0 << letters("abc");
    QTest::newRow("case matters") << letters("Aa") << "a" << 2 << letters("A");
    QTest::newRow("empty text") << QStringList{QStringLiteral("a"), QLatin1String("")} << "" << 2
                                << letters("a");
}

void tst_sitelistdata::removeSite() {
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QStringList, after);
    SiteList list(testRoot().settings());
    fill(list, before);
    QSignalSpy removed(&list, &SiteList::siteRemoved);
    QCOMPARE(list.removeSite(text), position);
    QCOMPARE(list.entries(), after);
    QCOMPARE(list.containsSite(text), after.contains(text));
    QCOMPARE(removed.size(), position > 0 ? 1 : 0);
}

void tst_sitelistdata::load_data() {
    addLoadRows();
}

// What Load reads, and what Save writes back from it.
void tst_sitelistdata::load() {
    QFETCH(QString, count);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QFETCH(QString, savedCount);
    TestProfile profile;
    storeList(count, keys);

    SiteList list(testRoot().settings());
    QVERIFY(!list.isLoaded());
    list.load();
    QVERIFY(list.isLoaded());
    QCOMPARE(list.entries(), expected);
    QCOMPARE(list.siteCount(), expected.size());

    // An empty list saves a count of 0, so the next load has the defaults.
    list.save();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(savedCount));
    QCOMPARE(storedList(), expected);
    list.load();
    QCOMPARE(list.entries(), expected.isEmpty() ? SiteList::defaultSites() : expected);
}

// A stored count at the top of the 16-bit range reads that many entries,
// missing keys as empty texts; a full list takes nothing more, and room
// made by a removal takes exactly one.
void tst_sitelistdata::boundOf16Bits() {
    TestProfile profile;
    storeList(QStringLiteral("32767"), letters("xy"));
    SiteList list(testRoot().settings());
    list.load();
    QCOMPARE(list.siteCount(), SiteList::kMaxEntries);
    QCOMPARE(list.siteText(1), QStringLiteral("x"));
    QCOMPARE(list.siteText(2), QStringLiteral("y"));
    QCOMPARE(list.siteText(SiteList::kMaxEntries), QLatin1String(""));
    QCOMPARE(list.siteText(SiteList::kMaxEntries + 1), QString());
    QCOMPARE(list.siteText(0), QString());
    QCOMPARE(list.siteText(-1), QString());

    QSignalSpy added(&list, &SiteList::siteAdded);
    list.addSite(QStringLiteral("one too many"));
    QCOMPARE(list.siteCount(), SiteList::kMaxEntries);
    QVERIFY(!list.containsSite(QStringLiteral("one too many")));
    QCOMPARE(added.size(), 0);

    QCOMPARE(list.removeSite(QStringLiteral("x")), 1);
    list.addSite(QStringLiteral("last"));
    list.addSite(QStringLiteral("no room"));
    QCOMPARE(list.siteCount(), SiteList::kMaxEntries);
    QCOMPARE(list.siteText(SiteList::kMaxEntries), QStringLiteral("last"));
    QVERIFY(!list.containsSite(QStringLiteral("no room")));

    // The last text is listed once: the duplicate pass keeps every entry,
    // and the save writes the whole count without wrapping.
    list.form_quit();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(QStringLiteral("32767")));
    QVERIFY(!storedKey(QString::number(SiteList::kMaxEntries + 1)));
}

// The exit saves a list that nothing used during the run: it reads the store
// and writes back what it read, with the duplicate pass.
void tst_sitelistdata::formQuitLoadsAListNotInUse() {
    TestProfile profile;
    storeList(letters("aba"));
    SiteList list(testRoot().settings());
    list.form_quit();
    QVERIFY(list.isLoaded());
    QCOMPARE(list.entries(), letters("ba"));
    QCOMPARE(storedList(), letters("ba"));

    // In use, form_quit saves what the list holds, not what the store holds.
    list.addSite(QStringLiteral("c"));
    storeList(letters("xyz"));
    list.form_quit();
    QCOMPARE(storedList(), letters("bac"));
}

// A discarded list is empty and out of use; the store keeps the last save.
void tst_sitelistdata::discardForgetsUnsavedEntries() {
    TestProfile profile;
    storeList(letters("ab"));
    SiteList list(testRoot().settings());
    list.load();
    list.addSite(QStringLiteral("c"));
    QSignalSpy reset(&list, &SiteList::entriesReset);
    list.discard();
    QCOMPARE(reset.size(), 1);
    QVERIFY(!list.isLoaded());
    QCOMPARE(list.siteCount(), 0);
    QVERIFY(!list.containsSite(QStringLiteral("a")));
    QCOMPARE(storedList(), letters("ab"));
    list.load();
    QCOMPARE(list.entries(), letters("ab"));
}

int main(int argc, char* argv[]) {
    TestProfile::prepareProcess();
    // No widget and no window system: the list stands on its own. The root
    // is there for the settings store that the profiles replace.
    QCoreApplication app(argc, argv);
    TestRoot root;
    tst_sitelistdata test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sitelistdata.moc"
