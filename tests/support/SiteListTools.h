#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class frmBrowser;
class toolbar;

// Reading and writing the stored site list the way earlier runs left it,
// and looking at the shared site list window, for the site list's tests.
namespace SiteListTools {

// Writes "count" (left out when null) and the keys "1" upward; a null text
// leaves that key out of the store.
void storeList(const QString& count, const QStringList& keys);
// Writes a whole list as a save would.
void storeList(const QStringList& entries);

std::optional<QString> storedKey(const QString& key);
// The entries that a Load would read back, by the stored count.
QStringList storedList();

// The one-letter texts of `text`, in order: "aba" gives [a, b, a].
QStringList letters(const char* text);

// The table of what a Load reads from the store and what the Save after it
// writes, for every suite that loads a list: columns "count" and "keys" (as
// storeList takes them), "expected" (the entries read) and "savedCount".
void addLoadRows();

// The cases of the duplicate pass: a list before it and after it.
struct DuplicatePassCase {
    const char* name;
    QStringList before;
    QStringList after;
};
QList<DuplicatePassCase> duplicatePassCases();

// The texts of the shared window's entries, position 1 first.
QStringList entries(const toolbar* list);
// The same for the shared window if there is one; none when there is not.
QStringList sites();

// Destroys the shared window and any closed window still waiting to go, and
// puts the list out of use so that the next use reads the store again.
void destroySharedList();

// Browser windows alive anywhere in the process.
QList<frmBrowser*> browserWindows();
// Destroys them, and the sub-windows that hold them.
void destroyBrowserWindows();

} // namespace SiteListTools
