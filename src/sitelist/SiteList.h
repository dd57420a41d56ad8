#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class SettingsStore;

// The site list's entries, apart from any window: the ordered texts, their
// rules (the duplicate pass, the 16-bit bound) and their stored form in
// section "toolbar" of the settings store. Positions count from 1 in the
// order of addition. The window "Web Tool" shows one of these and edits it;
// the address history and the exit use it without a window.
class SiteList : public QObject {
    Q_OBJECT
public:
    // The count and the positions are 16-bit signed; the list never grows
    // past this many entries.
    static constexpr int kMaxEntries = 32767;

    // The three sites that a new or emptied list starts with, always
    // together and in this order.
    static QStringList defaultSites();

    // The list is kept in `settings`, which must outlive it.
    explicit SiteList(SettingsStore& settings, QObject* parent = nullptr);

    // Whether the entries were read from the store since the start or the
    // last discard(); until then the list is empty and not in use.
    bool isLoaded() const { return m_loaded; }
    // Replaces the entries with the stored list: the entries up to the count
    // (a missing key gives an empty entry), the default sites for a count of
    // 0, nothing for a negative count. A count that cannot be read stands
    // for the keys that exist from "1" upward, so that a damaged count never
    // costs the user their entries.
    void load();
    // Forgets the entries without saving them; the next use loads again.
    void discard();

    // The number of entries, never more than kMaxEntries.
    int siteCount() const { return static_cast<int>(m_entries.size()); }
    // The text of entry n (1 to siteCount()); empty for any other n.
    QString siteText(int n) const;
    const QStringList& entries() const { return m_entries; }
    // Whether an entry has exactly this text; constant time whatever the
    // length of the list.
    bool containsSite(const QString& text) const { return m_textCounts.contains(text); }

    // Appends a new last entry; a full list is left as it is.
    void addSite(const QString& text);
    // Removes the first entry with exactly this text; returns its position,
    // or 0 when no entry has it.
    int removeSite(const QString& text);
    // Every earlier copy of the last entry's text goes; the rest keep their
    // order.
    void duplicatePass();
    // Writes the count and every entry as one transaction: a crash part-way
    // leaves the previous list whole. Keys above the new count stay.
    void save() const;
    // The exit's save: the duplicate pass, then the save. A list not in use
    // is loaded first, so the store gets back what it held.
    void form_quit();
    // The duplicate pass and the save, then the list read back from the
    // store (an emptied list so becomes the default sites).
    void refresh();

signals:
    void siteAdded(const QString& text);
    void siteRemoved(int position);
    // Entries changed wholesale: a load, a discard or a duplicate pass.
    void entriesReset();

private:
    void replaceEntries(QStringList texts);

    SettingsStore& m_settings;
    QStringList m_entries;
    // How many entries carry each text: the address history asks after
    // every navigation whether a text is listed, and a scan of a full list
    // would be too slow.
    QHash<QString, int> m_textCounts;
    bool m_loaded = false;
};
