#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <utility>

// The one SQLite file that holds the settings. Reading opens it read-only and
// creates nothing; the first write opens it for writing, creating the folder
// and the file when they are missing. Whatever fails is kept as a one-line,
// plain reason (problem()) instead of being passed over.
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

    // Names are compared as given: callers pass them case-folded.
    enum class Found { Value, Nothing, Failed };
    Found read(const QString& app, const QString& section, const QString& key, QString* value);
    // Every row of the application, or of one folded section; nothing on
    // failure.
    std::optional<QList<Row>> list(const QString& app, const QString& section);

    // Each write is its own transaction unless begin() opened one; a true
    // result outside a transaction means the value is on the disk.
    bool write(const QString& app, const QString& section, const QString& key,
               const QString& appName, const QString& sectionName, const QString& keyName,
               const QString& value);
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

private:
    // Reading: open for reads only; ReadWrite: set up for writing too.
    enum class Mode { Closed, Reading, ReadWrite };

    bool openForReading();
    bool openForWriting();
    bool connect(const QString& name, const QString& options);
    bool setUpForWriting();
    bool moveAside();
    void disconnect();
    bool fail(const QString& reason);
    bool fail(const QSqlQuery& query);
    QString folderProblem() const;
    bool execute(const QString& sql);
    bool writeRow(const QString& app, const QString& section, const QString& key,
                  const QString& appName, const QString& sectionName, const QString& keyName,
                  const QString& value);

    QString m_path;
    QString m_connection;
    QSqlDatabase m_db;
    QSqlQuery m_read;
    QSqlQuery m_write;
    Mode m_mode = Mode::Closed;
    bool m_hasTable = false;
    bool m_inTransaction = false;
    bool m_damaged = false;
    QString m_problem;
};
