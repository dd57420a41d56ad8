/*
 * Keeps an ordered list of site texts in memory beside a hash that counts how often each text
 * occurs, and moves the list to and from the settings store. Loading goes through storedList,
 * which turns the count and the numbered keys into texts, and replaceEntries, which rebuilds the
 * hash. Edits bring list and hash into step before they emit their signal. They reach the store
 * only through save, which form_quit and refresh call after the duplicate pass.
 */
#include "sitelist/SiteList.h"

#include "settings/SettingsStore.h"
#include "common/AppInfo.h"

#include <optional>

namespace {

QString section() {
    return QStringLiteral("toolbar");
}
QString countKey() {
    return QStringLiteral("count");
}

// The stored count when it is a decimal whole number in the 16-bit range.
std::optional<int> parseCount(const QString& text) {
    bool ok = false;
    // Out of range counts as unreadable: "32767" parses, "32768" gives nullopt.
    const short count = text.toShort(&ok, 10);
    if (!ok)
        return std::nullopt;
    return count;
}

// One query for the whole section instead of one per key: a full list is
// tens of thousands of keys, and it is loaded during a navigation.
QHash<QString, QString> storedKeys(SettingsStore& settings) {
    const QList<SettingsStore::Entry> entries = settings.entries(AppInfo::title(), section());
    QHash<QString, QString> keys;
    keys.reserve(entries.size());
    // The store matches key names without regard to case.
    for (const SettingsStore::Entry& entry : entries)
        keys.insert(entry.key.toCaseFolded(), entry.value);
    return keys;
}

QStringList storedList(SettingsStore& settings) {
    const std::optional<int> count = parseCount(
        settings.readSetting(AppInfo::title(), section(), countKey(), QStringLiteral("0")));
    if (count && *count < 0)
        return {};
    const QHash<QString, QString> keys = storedKeys(settings);
    const QString missing = QLatin1String("");
    QStringList entries;
    if (count) {
        entries.reserve(*count);
        for (int i = 1; i <= *count; ++i)
            entries.append(keys.value(QString::number(i), missing));
    } else {
        // The first gap ends the list: keys "1", "2" and "4" give two entries.
        for (int i = 1; i <= SiteList::kMaxEntries; ++i) {
            const auto it = keys.constFind(QString::number(i));
            if (it == keys.constEnd())
                break;
            entries.append(*it);
        }
    }
    // An unreadable count with no key "1" also ends here, not only a count of 0.
    if (entries.isEmpty())
        return SiteList::defaultSites();
    return entries;
}

} // namespace

QStringList SiteList::defaultSites() {
    return {QStringLiteral("https://www.wikipedia.org/"), QStringLiteral("https://www.w3.org/"),
            QStringLiteral("https://www.debian.org/")};
}

SiteList::SiteList(SettingsStore& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {}

void SiteList::load() {
    replaceEntries(storedList(m_settings));
    m_loaded = true;
}

void SiteList::discard() {
    // Cleared before the reset, so a slot on entriesReset already finds isLoaded() false.
    m_loaded = false;
    replaceEntries({});
}

QString SiteList::siteText(int n) const {
    if (n < 1 || n > siteCount())
        return QString();
    return m_entries.at(n - 1);
}

void SiteList::addSite(const QString& text) {
    if (siteCount() >= kMaxEntries)
        return;
    m_entries.append(text);
    ++m_textCounts[text];
    emit siteAdded(text);
}

int SiteList::removeSite(const QString& text) {
    const qsizetype index = m_entries.indexOf(text);
    if (index < 0)
        return 0;
    m_entries.removeAt(index);
    // A text must leave the hash at zero, because containsSite tests for the key and not for its
    // count.
    if (--m_textCounts[text] <= 0)
        m_textCounts.remove(text);
    const int position = static_cast<int>(index) + 1;
    emit siteRemoved(position);
    return position;
}

void SiteList::duplicatePass() {
    if (siteCount() < 2)
        return;
    // A copy, since m_entries is replaced below while this text is still needed as the hash key.
    const QString last = m_entries.last();
    if (m_textCounts.value(last) < 2)
        return;
    // For a, b, a, a the last text occurs three times, so 4 - 3 + 1 = 2 entries stay: b, a.
    const qsizetype kept = m_entries.size() - m_textCounts.value(last) + 1;
    QStringList texts;
    texts.reserve(kept);
    for (qsizetype i = 0; i + 1 < m_entries.size(); ++i) {
        if (m_entries.at(i) != last)
            texts.append(m_entries.at(i));
    }
    texts.append(last);
    m_entries = std::move(texts);
    m_textCounts[last] = 1;
    emit entriesReset();
}

void SiteList::save() const {
    SettingsStore::Batch batch(m_settings);
    // Written key by key, a list could be left half old and half new.
    if (!batch.isOpen())
        return;
    QList<std::pair<QString, QString>> keys;
    keys.reserve(siteCount() + 1);
    keys.emplace_back(countKey(), QString::number(siteCount()));
    for (int i = 0; i < siteCount(); ++i)
        keys.emplace_back(QString::number(i + 1), m_entries.at(i));
    m_settings.writeSettings(AppInfo::title(), section(), keys);
    batch.commit();
}

void SiteList::form_quit() {
    // Saving an unloaded list would store a count of 0, and the next load would give the default
    // sites instead of the user's entries.
    if (!m_loaded)
        load();
    duplicatePass();
    save();
}

void SiteList::refresh() {
    duplicatePass();
    save();
    load();
}

void SiteList::replaceEntries(QStringList texts) {
    if (texts.size() > kMaxEntries)
        texts.resize(kMaxEntries);
    m_textCounts.clear();
    m_textCounts.reserve(texts.size());
    for (const QString& text : std::as_const(texts))
        ++m_textCounts[text];
    m_entries = std::move(texts);
    emit entriesReset();
}
