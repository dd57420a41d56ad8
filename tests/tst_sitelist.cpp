#include "TestMain.h"

#include "SiteListTools.h"
#include "settings/SettingsStore.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QProcess>
#include <QTreeWidget>

using namespace SiteListTools;

// The site list's entries without a frame: loading, the duplicate pass,
// saving, removing, refreshing, and the limits of a 16-bit list.
class tst_sitelist : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void load_data();
    void load();
    void duplicatePass_data();
    void duplicatePass();
    void shorterSaveLeavesHigherKeys();
    void removeSite_data();
    void removeSite();
    void removeUntilEmptyThenRefresh();
    void membershipFollowsEntries();
    void fullList();
    void oversizedStoredList();

    void killDuringSaveLeavesOneWholeList();
};

void tst_sitelist::cleanup() {
    destroySharedList();
    destroyBrowserWindows();
}

void tst_sitelist::load_data() {
    addLoadRows();
}

// What the window reads, and what the next exit writes back from it.
void tst_sitelist::load() {
    QFETCH(QString, count);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QFETCH(QString, savedCount);
    TestProfile profile;
    storeList(count, keys);

    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    QCOMPARE(entries(list), expected);
    QCOMPARE(list->siteCount(), expected.size());

    list->form_quit();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(savedCount));
    QCOMPARE(storedList(), expected);

    // An empty list saves a count of 0, so the run after it starts with the
    // default sites.
    destroySharedList();
    const QStringList next = expected.isEmpty() ? SiteList::defaultSites() : expected;
    QCOMPARE(entries(testRoot().siteListWindow(toolbar::Creation::Hidden)), next);
}

void tst_sitelist::duplicatePass_data() {
    QTest::addColumn<bool>("viaRefresh");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    for (const bool viaRefresh : {false, true}) {
        for (const DuplicatePassCase& row : duplicatePassCases()) {
            // An empty list in the store reads back as the default sites.
            if (row.before.isEmpty())
                continue;
            QTest::addRow("%s: %s", viaRefresh ? "Refresh" : "form_quit", row.name)
                << viaRefresh << row.before << row.after;
        }
    }
}

// Both form_quit and Refresh drop every earlier copy of the last entry and
// save; Refresh then reads the saved list back.
void tst_sitelist::duplicatePass() {
    QFETCH(bool, viaRefresh);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TestProfile profile;
    storeList(before);

    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    QCOMPARE(entries(list), before);
    if (viaRefresh)
        list->mnuref->trigger();
    else
        list->form_quit();
    QCOMPARE(entries(list), after);
    QCOMPARE(storedList(), after);
}

void tst_sitelist::shorterSaveLeavesHigherKeys() {
    TestProfile profile;
    storeList(QStringLiteral("-1"), {});
    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    const QStringList five = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e")};
    for (const QString& text : five)
        list->addSite(text);
    list->form_quit();
    QCOMPARE(storedList(), five);

    for (int i = 0; i < 2; ++i) {
        list->webloc->setCurrentItem(list->webloc->topLevelItem(list->siteCount() - 1));
        list->mnuremove_site->trigger();
    }
    list->form_quit();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(QStringLiteral("3")));
    QCOMPARE(storedKey(QStringLiteral("4")), std::optional<QString>(QStringLiteral("d")));
    QCOMPARE(storedKey(QStringLiteral("5")), std::optional<QString>(QStringLiteral("e")));

    destroySharedList();
    QCOMPARE(entries(testRoot().siteListWindow(toolbar::Creation::Hidden)), five.first(3));
}

void tst_sitelist::removeSite_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected"); // position from 1; 0 for no selection
    QTest::addColumn<QStringList>("after");

    const QStringList aba = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    const QStringList abc = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("third of [a,b,a] removes the first copy")
        << aba << 3 << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    QTest::newRow("first of [a,b,a]")
        << aba << 1 << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    QTest::newRow("last entry, text once") << abc << 3 << abc.first(2);
    QTest::newRow("middle entry") << abc << 2
                                  << QStringList{QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("nothing selected") << abc << 0 << abc;
    QTest::newRow("case matters") << QStringList{QStringLiteral("A"), QStringLiteral("a")} << 2
                                  << QStringList{QStringLiteral("A")};
}

void tst_sitelist::removeSite() {
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(QStringList, after);
    TestProfile profile;
    storeList(before);

    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    if (selected > 0)
        list->webloc->setCurrentItem(list->webloc->topLevelItem(selected - 1));
    list->mnuremove_site->trigger();
    QCOMPARE(entries(list), after);
    // Removing saves nothing: the store still has the list as it was.
    QCOMPARE(storedList(), before);
}

void tst_sitelist::removeUntilEmptyThenRefresh() {
    TestProfile profile;
    storeList({QStringLiteral("a"), QStringLiteral("b")});
    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    while (list->siteCount() > 0) {
        list->webloc->setCurrentItem(list->webloc->topLevelItem(0));
        list->mnuremove_site->trigger();
    }
    // Nothing selected and nothing to remove: still harmless.
    list->mnuremove_site->trigger();
    list->mnuref->trigger();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(entries(list), SiteList::defaultSites());
}

// The quick membership test must agree with the entries through every change.
void tst_sitelist::membershipFollowsEntries() {
    TestProfile profile;
    storeList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    QVERIFY(list->containsSite(QStringLiteral("a")));
    QVERIFY(!list->containsSite(QStringLiteral("A")));
    QVERIFY(!list->containsSite(QLatin1String("")));

    list->webloc->setCurrentItem(list->webloc->topLevelItem(2));
    list->mnuremove_site->trigger(); // the first "a" goes, one is left
    QVERIFY(list->containsSite(QStringLiteral("a")));
    list->webloc->setCurrentItem(list->webloc->topLevelItem(0));
    list->mnuremove_site->trigger();
    QVERIFY(!list->containsSite(QStringLiteral("b")));

    list->addSite(QLatin1String(""));
    QVERIFY(list->containsSite(QLatin1String("")));
    list->addSite(QStringLiteral("a"));
    list->form_quit(); // [a, "", a] becomes ["", a]
    QCOMPARE(entries(list), (QStringList{QLatin1String(""), QStringLiteral("a")}));
    QVERIFY(list->containsSite(QStringLiteral("a")));

    while (list->siteCount() > 0) {
        list->webloc->setCurrentItem(list->webloc->topLevelItem(0));
        list->mnuremove_site->trigger();
    }
    QVERIFY(!list->containsSite(QStringLiteral("a")));
    list->mnuref->trigger();
    for (const QString& site : SiteList::defaultSites())
        QVERIFY(list->containsSite(site));
    QVERIFY(!list->containsSite(QStringLiteral("a")));
}

// The count and positions are 16-bit: a full list takes nothing more, and
// saving and loading it neither overflows nor wraps.
void tst_sitelist::fullList() {
    TestProfile profile;
    const int full = SiteList::kMaxEntries;
    QStringList texts;
    for (int i = 1; i <= full; ++i)
        texts.append(QStringLiteral("site%1").arg(i));
    storeList(texts);

    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    QCOMPARE(list->siteCount(), full);
    list->addSite(QStringLiteral("one too many"));
    QCOMPARE(list->siteCount(), full);
    QVERIFY(!list->containsSite(QStringLiteral("one too many")));
    QCOMPARE(list->siteText(full), QStringLiteral("site32767"));
    QCOMPARE(list->siteText(full + 1), QString());
    QCOMPARE(list->siteText(0), QString());
    QCOMPARE(list->siteText(-1), QString());

    list->form_quit();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(QStringLiteral("32767")));
    QVERIFY(!storedKey(QStringLiteral("32768")));

    // Removing one makes room for exactly one.
    list->webloc->setCurrentItem(list->webloc->topLevelItem(0));
    list->mnuremove_site->trigger();
    list->addSite(QStringLiteral("last"));
    list->addSite(QStringLiteral("no room"));
    QCOMPARE(list->siteCount(), full);
    QCOMPARE(list->siteText(full), QStringLiteral("last"));
}

// A store holding more keys than a list can: a count past 16 bits reads as
// many entries as fit, never more.
void tst_sitelist::oversizedStoredList() {
    TestProfile profile;
    QStringList texts;
    for (int i = 1; i <= SiteList::kMaxEntries + 2; ++i)
        texts.append(QStringLiteral("site%1").arg(i));
    storeList(texts);
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(QStringLiteral("32769")));

    toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
    QCOMPARE(list->siteCount(), SiteList::kMaxEntries);
    QCOMPARE(list->siteText(SiteList::kMaxEntries), QStringLiteral("site32767"));
    list->form_quit();
    QCOMPARE(storedKey(QStringLiteral("count")), std::optional<QString>(QStringLiteral("32767")));
}

// A save is one transaction: a process killed while saving leaves either
// the whole old list or the whole new one in the store.
void tst_sitelist::killDuringSaveLeavesOneWholeList() {
    const QByteArray childStore = qgetenv("SKYLOFT_SITELIST_SAVING_CHILD");
    if (!childStore.isEmpty()) {
        // The child: save a full list of new entries over the stored one.
        qputenv("XDG_CONFIG_HOME", childStore);
        testRoot().settings() = SettingsStore(SettingsStore::defaultPath());
        toolbar* list = testRoot().siteListWindow(toolbar::Creation::Hidden);
        for (int i = 1; i <= SiteList::kMaxEntries; ++i)
            list->addSite(QStringLiteral("new%1").arg(i));
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
        list->form_quit();
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
        return;
    }

    TestProfile profile;
    QStringList old;
    for (int i = 1; i <= SiteList::kMaxEntries; ++i)
        old.append(QStringLiteral("old%1").arg(i));
    // A count of -1 makes the child start empty with the old keys stored.
    storeList(QStringLiteral("-1"), old);
    profile.reopenSettings();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SKYLOFT_SITELIST_SAVING_CHILD"), profile.configDir());
    env.insert(QStringLiteral("TMPDIR"), profile.path(QString()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("killDuringSaveLeavesOneWholeList")});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    while (!output.contains("saving\n") && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
    QVERIFY2(output.contains("saving\n"), output.constData());
    child.kill();
    QVERIFY(child.waitForFinished(60000));

    const QString count = storedKey(QStringLiteral("count")).value_or(QString());
    QStringList expected = old;
    if (count == QLatin1String("32767")) {
        for (QString& text : expected)
            text.replace(QLatin1String("old"), QLatin1String("new"));
    } else {
        QCOMPARE(count, QStringLiteral("-1"));
    }
    const QList<SettingsStore::Entry> keys =
        profile.settings().entries(QStringLiteral("SKYLOFT"), QStringLiteral("toolbar"));
    QCOMPARE(keys.size(), expected.size() + 1);
    for (const SettingsStore::Entry& entry : keys) {
        if (entry.key != QLatin1String("count"))
            QCOMPARE(entry.value, expected.at(entry.key.toInt() - 1));
    }
}

SKYLOFT_TEST_MAIN(tst_sitelist)
#include "tst_sitelist.moc"
