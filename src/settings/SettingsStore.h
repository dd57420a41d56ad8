#pragma once

#include "settings/SettingsProblem.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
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
// from this object for the rest of the run, so that the program goes on as
// the user left it.
//
// The program has one, owned by its composition root; the settings command
// makes its own. Two objects on one file share what reached the disk, not
// each other's unsaved writes.
class SettingsStore {
public:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    class Batch;

    // A store kept in the file at `path`. Nothing is opened or created
    // before the first read or write.
    explicit SettingsStore(QString path = defaultPath());
    ~SettingsStore();
    // A moved-to store is the other file's, with none of the unsaved writes
    // or the problem handler it had before.
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;

    // Where the user's store lives: <XDG config>/SKYLOFT/settings.sqlite.
    static QString defaultPath();
    QString filePath() const;

    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue = QString());
    QString readSetting(const QString& application, const QString& section, const QString& key,
                        int defaultValue);
    // True when the value is on the disk (or will be with its batch's
    // commit).
    bool writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value);

    // Stores each value under its key of one section, as writeSetting would
    // in this order, but much faster for a long list. All of them or none.
    bool writeSettings(const QString& application, const QString& section,
                       const QList<std::pair<QString, QString>>& keyValues);

    // The stored value, or nothing when there is none or the store cannot be
    // read (readProblem() tells the two apart).
    std::optional<QString> find(const QString& application, const QString& section,
                                const QString& key);

    // Every stored entry of the application, or of one section of it
    // (matched without regard to case), ordered by section and key.
    QList<Entry> entries(const QString& application, const QString& section = QString());

    // Why the last read found the store unreadable; empty when it could read
    // it (a store that does not exist yet is simply empty).
    QString readProblem() const;
    // Why the last write failed to reach the disk; empty once one has.
    QString writeProblem() const;

    // Whether a write would reach the disk now, tried with a real one that
    // changes nothing. Creates the store if it does not exist yet.
    bool checkWritable();

    // Called with what went wrong whenever a write could not be stored.
    // The program has one place that shows it to the user.
    void setProblemHandler(std::function<void(const SettingsProblem& problem)> handler);

    // Makes this the program's store: a damaged file is found on the first
    // opening, reads included, kept aside as it is, and replaced by a fresh
    // store holding every setting that could still be read of it; then the
    // handler is told. Without one (the settings command), reading leaves a
    // damaged file alone and the first write replaces it without a word.
    void setRecoveryHandler(std::function<void(const SettingsRecovery& recovery)> handler);
    // The damaged file that this store replaced, if it did.
    std::optional<SettingsRecovery> recovery() const;

private:
    class Data;
    std::unique_ptr<Data> m_data;
};

// Groups the writes made to a store while it lives into one transaction:
// either all of them reach the file or none does. Without commit() they are
// rolled back.
class SettingsStore::Batch {
public:
    explicit Batch(SettingsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // True when every write of the batch reached the disk.
    bool commit();
    // Whether the writes are still being grouped (until commit()).
    bool isOpen() const { return m_open; }

private:
    SettingsStore& m_store;
    bool m_open = false;
};
