#pragma once

#include "settings/StoreBackend.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The one SQLite file that holds the settings (StoreBackend says what each
// call does).
//
// A damaged file (not a database, failing its check, or empty) is kept aside
// under a new name, never written to, and a fresh store takes its place with
// every row that can still be read of it. Without a recovery handler that
// happens on the first write only, so that reads leave the file as it is;
// with one, on the first opening, reads included.
class SettingsDatabase final : public StoreBackend {
public:
    explicit SettingsDatabase(QString path);
    ~SettingsDatabase() override;
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Loads the database driver, opening nothing, so that the first store
    // opened later finds it loaded. Safe on any thread.
    static void loadDriver();

    Found read(const QString& app, const QString& section, const QString& key,
               QString* value) override;
    std::optional<QList<Row>> list(const QString& app, const QString& section) override;

    bool write(const SettingsPlace& place, const QString& value) override;
    bool writeMany(const QString& app, const QString& section, const QString& appName,
                   const QString& sectionName,
                   const QList<std::pair<QString, QString>>& keyValues) override;
    bool begin() override;
    bool commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }

    bool probeWrite() override;

    QString problem() const override { return m_problem; }
    SettingsCause problemCause() const override { return m_cause; }

    void setRecoveryHandler(std::function<void(const SettingsRecovery&)> handler) override {
        m_recoveryHandler = std::move(handler);
    }
    std::optional<SettingsRecovery> recovery() const override { return m_recovery; }

    bool openAhead(QThread* owner) override;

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
