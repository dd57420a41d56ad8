#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The per-user store of named text settings. A value is addressed by
// application, section and key; section and key match without regard to
// letter case, the value comes back exactly as it was stored.
//
// Reads never fail: a missing value, or a store that cannot be read, gives
// the default. A write that cannot be made is skipped quietly.

QString readSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue = QString());
QString readSetting(const QString& application, const QString& section, const QString& key,
                    int defaultValue);
void writeSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);

namespace SettingsStore {

// Stores each value under its key of one section, as writeSetting would in
// this order, but much faster for a long list.
void writeSettings(const QString& application, const QString& section,
                   const QList<std::pair<QString, QString>>& keyValues);

// The stored value, or nothing when there is none.
std::optional<QString> find(const QString& application, const QString& section,
                            const QString& key);

struct Entry {
    QString section;
    QString key;
    QString value;
};

// Every stored entry of the application, or of one section of it (matched
// without regard to case), ordered by section and key.
QList<Entry> entries(const QString& application, const QString& section = QString());

// Where the store lives: <XDG config>/SKYLOFT/settings.sqlite.
QString filePath();

// Closes the connection; the next read or write opens the store again at
// filePath(), which tests use to switch to a fresh profile.
void close();

// Groups the writes made while it lives into one transaction: either all of
// them reach the file or none does. Without commit() they are rolled back.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool commit();
    // Whether the transaction could be started; writes made while it is not
    // open reach the file one by one.
    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

} // namespace SettingsStore
