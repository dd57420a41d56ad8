#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <memory>
#include <optional>

namespace {

const QString kConnection = QStringLiteral("skyloft-settings");

// SQLite's primary result codes for a file that is not (or no longer) a
// database; anything else, a busy peer above all, is not damage.
bool isDamage(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

QString fold(const QString& name) { return name.toCaseFolded(); }

// Appends text as a JSON string; a null text becomes the empty string.
void appendJsonString(QString& out, const QString& text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c != u'"' && c != u'\\' && c >= 0x20)
            continue;
        out += QStringView(text).sliced(plain, i - plain);
        if (c < 0x20) {
            out += QLatin1String("\\u00");
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        } else {
            out += QLatin1Char('\\');
            out += QChar(c);
        }
        plain = i + 1;
    }
    out += QStringView(text).sliced(plain);
    out += QLatin1Char('"');
}

class Store {
public:
    Store() { open(); }
    ~Store() {
        m_read = QSqlQuery();
        m_write = QSqlQuery();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
    }

    std::optional<QString> read(const QString& app, const QString& section,
                                const QString& key) {
        QSqlQuery& q = m_read;
        q.addBindValue(fold(app));
        q.addBindValue(fold(section));
        q.addBindValue(fold(key));
        std::optional<QString> value;
        if (q.exec() && q.next())
            value = q.value(0).toString();
        q.finish();
        return value;
    }

    void write(const QString& app, const QString& section, const QString& key,
               const QString& value) {
        QSqlQuery& q = m_write;
        q.addBindValue(fold(app));
        q.addBindValue(fold(section));
        q.addBindValue(fold(key));
        q.addBindValue(app);
        q.addBindValue(section);
        q.addBindValue(key);
        // A null QString would be stored as SQL NULL and read back as "".
        q.addBindValue(value.isNull() ? QString(QLatin1String("")) : value);
        q.exec();
        q.finish();
    }

    // One statement for the whole set: binding each key on its own costs
    // far more than the database's own work once there are thousands.
    bool writeMany(const QString& app, const QString& section,
                   const QList<std::pair<QString, QString>>& keyValues) {
        QString rows = QStringLiteral("[");
        for (const auto& [key, value] : keyValues) {
            if (rows.size() > 1)
                rows += QLatin1Char(',');
            rows += QLatin1Char('[');
            appendJsonString(rows, fold(key));
            rows += QLatin1Char(',');
            appendJsonString(rows, key);
            rows += QLatin1Char(',');
            appendJsonString(rows, value);
            rows += QLatin1Char(']');
        }
        rows += QLatin1Char(']');
        QSqlQuery q(m_db);
        // "WHERE true" keeps the parser from reading ON CONFLICT as a join.
        if (!q.prepare(QStringLiteral(
                "INSERT INTO settings (app, section, key, app_name, section_name, key_name, value) "
                "SELECT ?, ?, json_extract(value, '$[0]'), ?, ?, json_extract(value, '$[1]'), "
                "json_extract(value, '$[2]') FROM json_each(?) WHERE true "
                "ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value")))
            return false;
        q.addBindValue(fold(app));
        q.addBindValue(fold(section));
        q.addBindValue(app);
        q.addBindValue(section);
        q.addBindValue(rows);
        return q.exec();
    }

    QList<SettingsStore::Entry> list(const QString& app, const QString& section) {
        QSqlQuery q(m_db);
        QString sql = QStringLiteral(
            "SELECT section_name, key_name, value FROM settings WHERE app = ?");
        if (!section.isNull())
            sql += QStringLiteral(" AND section = ?");
        q.prepare(sql + QStringLiteral(" ORDER BY section, key"));
        q.addBindValue(fold(app));
        if (!section.isNull())
            q.addBindValue(fold(section));
        QList<SettingsStore::Entry> result;
        if (q.exec()) {
            while (q.next())
                result.append({q.value(0).toString(), q.value(1).toString(),
                               q.value(2).toString()});
        }
        return result;
    }

    bool begin() {
        if (m_depth > 0) {
            ++m_depth;
            return true;
        }
        if (!QSqlQuery(m_db).exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        m_depth = 1;
        return true;
    }

    bool end(bool commit) {
        if (m_depth == 0 || --m_depth > 0)
            return true;
        return QSqlQuery(m_db).exec(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    }

private:
    void open() {
        const QString path = SettingsStore::filePath();
        prepareFile(path);
        if (connect(path))
            return;
        // A damaged file is kept under a new name for the user, never
        // overwritten; a fresh store takes its place.
        if (m_damaged && moveAside(path) && connect(path))
            return;
        // Nothing usable on disk: keep this run consistent in memory so that
        // what is written can still be read back until the program ends.
        connect(QStringLiteral(":memory:"));
    }

    static void prepareFile(const QString& path) {
        const QFileInfo info(path);
        QDir().mkpath(info.absolutePath());
        QFile::setPermissions(info.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!info.exists()) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.close();
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    bool connect(const QString& path) {
        m_damaged = false;
        m_read = QSqlQuery();
        m_write = QSqlQuery();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!m_db.open())
            return false;
        const QStringList setup = {
            QStringLiteral("PRAGMA journal_mode = WAL"),
            QStringLiteral("PRAGMA synchronous = FULL"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS settings ("
                           " app TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
                           " app_name TEXT NOT NULL, section_name TEXT NOT NULL,"
                           " key_name TEXT NOT NULL, value TEXT NOT NULL,"
                           " PRIMARY KEY (app, section, key))"),
        };
        for (const QString& sql : setup) {
            QSqlQuery q(m_db);
            if (!q.exec(sql)) {
                m_damaged = isDamage(q.lastError());
                return false;
            }
        }
        QSqlQuery check(m_db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
            check.value(0).toString() != QLatin1String("ok")) {
            m_damaged = true;
            return false;
        }
        check.finish();
        return prepareStatements();
    }

    bool prepareStatements() {
        m_read = QSqlQuery(m_db);
        m_write = QSqlQuery(m_db);
        return m_read.prepare(QStringLiteral(
                   "SELECT value FROM settings WHERE app = ? AND section = ? AND key = ?")) &&
               m_write.prepare(QStringLiteral(
                   "INSERT INTO settings (app, section, key, app_name, section_name, key_name, "
                   "value) VALUES (?, ?, ?, ?, ?, ?, ?) "
                   "ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value"));
    }

    bool moveAside(const QString& path) {
        m_read = QSqlQuery();
        m_write = QSqlQuery();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString target = path + QStringLiteral(".damaged-") + stamp;
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
        if (!QFile::rename(path, target))
            return false;
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString side = path + QLatin1String(suffix);
            if (QFileInfo::exists(side))
                QFile::rename(side, target + QLatin1String(suffix));
        }
        prepareFile(path);
        return true;
    }

    QSqlDatabase m_db;
    QSqlQuery m_read;
    QSqlQuery m_write;
    bool m_damaged = false;
    int m_depth = 0;
};

std::unique_ptr<Store>& slot() {
    static std::unique_ptr<Store> store;
    return store;
}

Store& store() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<Store>();
        // The SQL driver must go before the application object does; a
        // static destructor would run too late.
        qAddPostRoutine(SettingsStore::close);
    }
    return *s;
}

} // namespace

QString readSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue) {
    return store().read(application, section, key).value_or(defaultValue);
}

QString readSetting(const QString& application, const QString& section, const QString& key,
                    int defaultValue) {
    return store().read(application, section, key).value_or(QString::number(defaultValue));
}

void writeSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value) {
    store().write(application, section, key, value);
}

namespace SettingsStore {

void writeSettings(const QString& application, const QString& section,
                   const QList<std::pair<QString, QString>>& keyValues) {
    Store& s = store();
    if (s.writeMany(application, section, keyValues))
        return;
    // An SQLite without its JSON functions: the same writes, one by one.
    for (const auto& [key, value] : keyValues)
        s.write(application, section, key, value);
}

std::optional<QString> find(const QString& application, const QString& section,
                            const QString& key) {
    return store().read(application, section, key);
}

QList<Entry> entries(const QString& application, const QString& section) {
    return store().list(application, section);
}

QString filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/SKYLOFT/settings.sqlite");
}

void close() { slot().reset(); }

Batch::Batch() : m_open(store().begin()) {}

Batch::~Batch() {
    if (m_open)
        store().end(false);
}

bool Batch::commit() {
    if (!m_open)
        return false;
    m_open = false;
    return store().end(true);
}

} // namespace SettingsStore
