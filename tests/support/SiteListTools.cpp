/*
 * Plants site lists in the settings store and reads them back, supplies test cases for loading and
 * for dropping duplicates, and destroys the windows a test leaves. A stored list is a "count"
 * value with the texts under the keys "1", "2" and so on, all in one section. Store, list and list
 * window come from testRoot(), so tests that use the same root meet what an earlier one left
 * there.
 */
#include "SiteListTools.h"
#include "TestRoot.h"

#include "browser/frmBrowser.h"
#include "settings/SettingsStore.h"
#include "common/AppInfo.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

namespace SiteListTools {

namespace {
QString section() {
    return QStringLiteral("toolbar");
}
} // namespace

// A null count or key is not written, while an empty one is stored as an empty text. With count
// "2" and the keys "x" and null, "count" and "1" are written and "2" is left out. Nothing is
// erased here: a shorter list stored over a longer one leaves the old higher keys in place.
void storeList(const QString& count, const QStringList& keys) {
    SettingsStore& settings = testRoot().settings();
    SettingsStore::Batch batch(settings);
    if (!count.isNull())
        settings.writeSetting(AppInfo::title(), section(), QStringLiteral("count"), count);
    for (int i = 0; i < keys.size(); ++i) {
        if (!keys.at(i).isNull())
            settings.writeSetting(AppInfo::title(), section(), QString::number(i + 1), keys.at(i));
    }
    batch.commit();
}

void storeList(const QStringList& entries) {
    storeList(QString::number(entries.size()), entries);
}

std::optional<QString> storedKey(const QString& key) {
    return testRoot().settings().find(AppInfo::title(), section(), key);
}

QStringList storedList() {
    // A count that is missing or that toInt() cannot read gives an empty list. A gap below the
    // count shows up as "<missing>", which tells it from a stored empty text.
    const int count = storedKey(QStringLiteral("count")).value_or(QStringLiteral("0")).toInt();
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(storedKey(QString::number(i)).value_or(QStringLiteral("<missing>")));
    return list;
}

// Gives one text for each character: "aba" becomes "a", "b", "a".
QStringList letters(const char* text) {
    QStringList texts;
    for (const char* c = text; *c; ++c)
        texts.append(QString(QLatin1Char(*c)));
    return texts;
}

// A null count or key in a row stands for one that is not stored, as in storeList().
void addLoadRows() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("savedCount");

    const QStringList defaults = SiteList::defaultSites();
    const QStringList xy = letters("xy");
    QTest::newRow("first run: no count key") << QString() << QStringList() << defaults << "3";
    // Zero brings the default sites although keys exist; the negative count in the next row gives
    // an empty list instead.
    QTest::newRow("count 0") << "0" << xy << defaults << "3";
    QTest::newRow("count -1") << "-1" << xy << QStringList() << "0";
    // The missing key is expected as an empty text that still takes its place, hence the count of
    // 2.
    QTest::newRow("count 2, key 2 missing")
        << "2" << QStringList{QStringLiteral("x"), QString()}
        << QStringList{QStringLiteral("x"), QLatin1String("")} << "2";
    QTest::newRow("count below the keys") << "1" << xy << letters("x") << "1";
    QTest::newRow("empty and odd texts")
        << "3" << QStringList{QLatin1String(""), QStringLiteral(" a b "), QStringLiteral("ü\n")}
        << QStringList{QLatin1String(""), QStringLiteral(" a b "), QStringLiteral("ü\n")} << "3";
    // A count that is not a 16-bit decimal number stands for the keys that
    // exist from "1" upward; one in range but negative empties the list.
    QTest::newRow("count not a number") << "abc" << xy << xy << "2";
    QTest::newRow("count empty") << "" << xy << xy << "2";
    QTest::newRow("count with spaces") << " 2" << xy << xy << "2";
    QTest::newRow("count with a fraction") << "2.0" << xy << xy << "2";
    QTest::newRow("count 32768 is past 16 bits") << "32768" << xy << xy << "2";
    // Counting the keys upward from "1" ends at the first gap: "3" is missing, so "z" under "4" is
    // not expected.
    QTest::newRow("count above 16 bits")
        << "40000"
        << QStringList{QStringLiteral("x"), QStringLiteral("y"), QString(), QStringLiteral("z")}
        << xy << "2";
    // Cut to 16 bits, 65537 would be 1 and the list just "x"; both texts are expected, as for
    // other counts out of range.
    QTest::newRow("count 65537 wraps to nothing") << "65537" << xy << xy << "2";
    // The lowest 16-bit number is still in range, so it empties the list, while -40000 in the next
    // row is out of range and falls back to the keys.
    QTest::newRow("count -32768") << "-32768" << xy << QStringList() << "0";
    QTest::newRow("count below 16 bits") << "-40000" << xy << xy << "2";
    QTest::newRow("count unreadable, no keys") << "many" << QStringList() << defaults << "3";
}

// Only earlier copies of the last text go.
QList<DuplicatePassCase> duplicatePassCases() {
    // Each case holds a name, the list before and the list after. [a,a,b] stays as it is because
    // its last text, b, has no earlier copy. [a,b,a,c,a,a] ends in a, so the three earlier ones go
    // and b, c, a remain in order.
    return {
        {"[a,b,a]", letters("aba"), letters("ba")},
        {"[a,a,a]", letters("aaa"), letters("a")},
        {"[b,a,a]", letters("baa"), letters("ba")},
        {"[a,b,c]", letters("abc"), letters("abc")},
        {"[a,a,b]", letters("aab"), letters("aab")},
        {"[a]", letters("a"), letters("a")},
        {"empty list", {}, {}},
        {"[A,a]: case matters", letters("Aa"), letters("Aa")},
        {"[a,A,a]", letters("aAa"), letters("Aa")},
        {"[a,b,a,c,a,a]", letters("abacaa"), letters("bca")},
        {"empty texts",
         {QLatin1String(""), QStringLiteral("x"), QLatin1String("")},
         {QStringLiteral("x"), QLatin1String("")}},
        {"spaces are not trimmed",
         {QStringLiteral("a "), QStringLiteral("a")},
         {QStringLiteral("a "), QStringLiteral("a")}},
    };
}

QStringList entries(const toolbar* list) {
    QStringList texts;
    // Sites are numbered from 1 up to and including siteCount().
    for (int n = 1; n <= list->siteCount(); ++n)
        texts.append(list->siteText(n));
    return texts;
}

// An empty result can mean an empty list or that there is no list window.
QStringList sites() {
    toolbar* list = testRoot().existingSiteListWindow();
    return list ? entries(list) : QStringList();
}

void destroySharedList() {
    if (toolbar* list = testRoot().existingSiteListWindow()) {
        // The sub-window owns the list when there is a frame.
        QWidget* owner = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        // The pointer deletes the sub-window with the list inside it, or the bare list, at the end
        // of this block and so before the posted deletions below are handled.
        const std::unique_ptr<QWidget> gone(owner ? owner : list);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An exit may have put the list in use without a window.
    testRoot().siteList().discard();
}

QList<frmBrowser*> browserWindows() {
    QList<frmBrowser*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* browser = qobject_cast<frmBrowser*>(widget))
            found.append(browser);
    }
    return found;
}

void destroyBrowserWindows() {
    // The pointers are gathered before the first deletion, so deleting one window must not take
    // another of the list with it.
    for (frmBrowser* browser : browserWindows()) {
        QWidget* owner = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
        const std::unique_ptr<QWidget> gone(owner ? owner : browser);
    }
    // Carries out deletions that deleteLater() has put off, such as the one ~ScriptedEngine() asks
    // for, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace SiteListTools
