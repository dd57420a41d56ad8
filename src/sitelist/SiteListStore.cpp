#include "sitelist/SiteListStore.h"

#include "settings/SettingsStore.h"
#include "shell/AppInfo.h"

#include <QHash>

namespace SiteListStore {

namespace {

QString section() {
    return QStringLiteral("toolbar");
}
QString countKey() {
    return QStringLiteral("count");
}

// One query for the whole section instead of one per key: a full list is
// tens of thousands of keys, and the window is created during navigation.
QHash<QString, QString> storedKeys() {
    const QList<SettingsStore::Entry> entries = SettingsStore::entries(AppInfo::title(), section());
    QHash<QString, QString> keys;
    keys.reserve(entries.size());
    // The store matches key names without regard to case.
    for (const SettingsStore::Entry& entry : entries)
        keys.insert(entry.key.toCaseFolded(), entry.value);
    return keys;
}

} // namespace

QStringList defaultSites() {
    return {QStringLiteral("https://www.wikipedia.org/"), QStringLiteral("https://www.w3.org/"),
            QStringLiteral("https://www.debian.org/")};
}

std::optional<int> parseCount(const QString& text) {
    bool ok = false;
    const short count = text.toShort(&ok, 10);
    if (!ok)
        return std::nullopt;
    return count;
}

QStringList load() {
    const std::optional<int> count =
        parseCount(readSetting(AppInfo::title(), section(), countKey(), QStringLiteral("0")));
    if (count && *count < 0)
        return {};
    const QHash<QString, QString> keys = storedKeys();
    const QString missing = QLatin1String("");
    QStringList entries;
    if (count) {
        entries.reserve(*count);
        for (int i = 1; i <= *count; ++i)
            entries.append(keys.value(QString::number(i), missing));
    } else {
        for (int i = 1; i <= kMaxEntries; ++i) {
            const auto it = keys.constFind(QString::number(i));
            if (it == keys.constEnd())
                break;
            entries.append(*it);
        }
    }
    if (entries.isEmpty())
        return defaultSites();
    return entries;
}

void save(const QStringList& entries) {
    const int count = static_cast<int>(std::min<qsizetype>(entries.size(), kMaxEntries));
    SettingsStore::Batch batch;
    // Written key by key, a list could be left half old and half new.
    if (!batch.isOpen())
        return;
    QList<std::pair<QString, QString>> keys;
    keys.reserve(count + 1);
    keys.emplace_back(countKey(), QString::number(count));
    for (int i = 0; i < count; ++i)
        keys.emplace_back(QString::number(i + 1), entries.at(i));
    SettingsStore::writeSettings(AppInfo::title(), section(), keys);
    batch.commit();
}

} // namespace SiteListStore
