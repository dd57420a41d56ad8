#pragma once

#include "settings/SettingsPlace.h"
#include "settings/SettingsProblem.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The one SQLite file that holds the settings. Reading opens it read-only and
// creates nothing; the first write opens it for writing, creating the folder
// and the file when they are missing. Whatever fails is kept as a one-line,
// plain reason (problem()) instead of being passed over.
//
// A damaged file (not a database, failing its check, or empty) is kept aside
// under a new name, never written to, and a fresh store takes its place with
// every row that can still be read of it. Without a recovery handler that
// happens on the first write only, so that reads leave the file as it is;
// with one, on the first opening, reads included.
class SettingsDatabase {
public:
    struct Row {
        QString section;
        QString key;
        QString value;
    };

    explicit SettingsDatabase(QString path);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Loads the database driver, opening nothing, so that the first store
    // opened later finds it loaded. Safe on any thread.
    static void loadDriver();

    // Names are compared as given: callers pass them case-folded.
    enum class Found { Value, Nothing, Failed };
    Found read(const QString& app, const QString& section, const QString& key, QString* value);
    // Every row of the application, or of one folded section; nothing on
    // failure.
    std::optional<QList<Row>> list(const QString& app, const QString& section);

    // Each write is its own transaction unless begin() opened one; a true
    // result outside a transaction means the value is on the disk.
    bool write(const SettingsPlace& place, const QString& value);
    bool writeMany(const QString& app, const QString& section, const QString& appName,
                   const QString& sectionName, const QList<std::pair<QString, QString>>& keyValues);
    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Whether a change can reach the disk now: a real, empty transaction,
    // which a full disk or a read-only file refuses.
    bool probeWrite();

    // Why the last read or write failed.
    QString problem() const { return m_problem; }
    SettingsCause problemCause() const { return m_cause; }

    void setRecoveryHandler(std::function<void(const SettingsRecovery&)> handler) {
        m_recoveryHandler = std::move(handler);
    }
    // The damaged file this object replaced, if it did.
    std::optional<SettingsRecovery> recovery() const { return m_recovery; }

private:
    // Reading: open for reads only; ReadWrite: set up for writing too.
    enum class Mode { Closed, Reading, ReadWrite };

    bool openForReading();
    bool readingOpened();
    bool openForWriting();
    bool connect(const QString& name, const QString& options);
    bool setUpForWriting();
    bool checkIntact();
    bool replaceDamaged();
    bool moveAside(QString* keptAs);
    bool createFile();
    int copyRows(const QString& damaged);
    void disconnect();
    bool fail(SettingsCause cause, const QString& reason);
    bool fail(const QSqlQuery& query);
    bool failEmpty();
    bool execute(const QString& sql);
    bool writeRow(const SettingsPlace& place, const QString& value);

    QString m_path;
    QString m_connection;
    QSqlDatabase m_db;
    QSqlQuery m_read;
    QSqlQuery m_write;
    Mode m_mode = Mode::Closed;
    bool m_hasTable = false;
    bool m_inTransaction = false;
    bool m_damaged = false;
    bool m_openedOnce = false;
    QString m_problem;
    SettingsCause m_cause = SettingsCause::Other;
    std::function<void(const SettingsRecovery&)> m_recoveryHandler;
    std::optional<SettingsRecovery> m_recovery;
};
