#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The per-user store of named text settings. A value is addressed by
// application, section and key; section and key match without regard to
// letter case, the value comes back exactly as it was stored, NUL characters
// and all.
//
// Reads never fail: a missing value, or a store that cannot be read, gives
// the default. A write that cannot reach the disk (a read-only or full disk,
// a folder where the file should be) returns false and says why through
// writeProblem() and the problem handler; what it wrote is still read back
// for the rest of the run, so that the program goes on as the user left it.

QString readSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue = QString());
QString readSetting(const QString& application, const QString& section, const QString& key,
                    int defaultValue);
// True when the value is on the disk (or will be with its batch's commit).
bool writeSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);

namespace SettingsStore {

// Stores each value under its key of one section, as writeSetting would in
// this order, but much faster for a long list. All of them or none.
bool writeSettings(const QString& application, const QString& section,
                   const QList<std::pair<QString, QString>>& keyValues);

// The stored value, or nothing when there is none or the store cannot be
// read (readProblem() tells the two apart).
std::optional<QString> find(const QString& application, const QString& section, const QString& key);

struct Entry {
    QString section;
    QString key;
    QString value;
};

// Every stored entry of the application, or of one section of it (matched
// without regard to case), ordered by section and key.
QList<Entry> entries(const QString& application, const QString& section = QString());

// Why the last read found the store unreadable; empty when it could read it
// (a store that does not exist yet is simply empty).
QString readProblem();
// Why the last write failed to reach the disk; empty once one has.
QString writeProblem();

// Whether a write would reach the disk now, tried with a real one that
// changes nothing. Creates the store if it does not exist yet.
bool checkWritable();

// Called with a one-line reason whenever a write could not be stored. The
// program has one place that shows it to the user.
void setProblemHandler(std::function<void(const QString& reason)> handler);

// Where the store lives: <XDG config>/SKYLOFT/settings.sqlite.
QString filePath();

// Closes the connection and forgets this run's unsaved writes; the next read
// or write opens the store again at filePath(), which tests use to switch to
// a fresh profile.
void close();

// Groups the writes made while it lives into one transaction: either all of
// them reach the file or none does. Without commit() they are rolled back.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // True when every write of the batch reached the disk.
    bool commit();
    // Whether the writes are still being grouped (until commit()).
    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

} // namespace SettingsStore
