#include "store/SettingsDatabase.h"

#include <QFileInfo>
#include <QSqlError>

namespace {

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

// SQLite's JSON functions end a text at a NUL character; such a list goes
// in row by row instead.
bool holdsNul(const QList<std::pair<QString, QString>>& keyValues) {
    for (const auto& [key, value] : keyValues)
        if (key.contains(QChar(0)) || value.contains(QChar(0)))
            return true;
    return false;
}

// A null QString would be stored as SQL NULL and read back as "".
QString notNull(const QString& text) {
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

// Qt keeps connections by name for the whole process: each store object has
// its own, so that two of them (the program's and a command's, in a test)
// never close each other's.
SettingsDatabase::SettingsDatabase(QString path)
    : m_path(std::move(path)),
      m_connection(QStringLiteral("skyloft-settings-%1").arg(quintptr(this), 0, 16)) {}

SettingsDatabase::~SettingsDatabase() {
    if (m_inTransaction)
        rollback();
    disconnect();
}

SettingsDatabase::Found SettingsDatabase::read(const QString& app, const QString& section,
                                               const QString& key, QString* value) {
    if (m_mode == Mode::Closed) {
        // No store yet is no failure: nothing has been saved.
        if (!QFileInfo(m_path).exists())
            return Found::Nothing;
        if (!openForReading())
            return Found::Failed;
    }
    if (!m_hasTable)
        return Found::Nothing;
    m_read.addBindValue(app);
    m_read.addBindValue(section);
    m_read.addBindValue(key);
    Found found = Found::Nothing;
    if (!m_read.exec()) {
        fail(m_read);
        found = Found::Failed;
    } else if (m_read.next()) {
        *value = m_read.value(0).toString();
        found = Found::Value;
    }
    m_read.finish();
    return found;
}

std::optional<QList<SettingsDatabase::Row>> SettingsDatabase::list(const QString& app,
                                                                   const QString& section) {
    QList<Row> rows;
    if (m_mode == Mode::Closed) {
        if (!QFileInfo(m_path).exists())
            return rows;
        if (!openForReading())
            return std::nullopt;
    }
    if (!m_hasTable)
        return rows;
    QSqlQuery q(m_db);
    QString sql =
        QStringLiteral("SELECT section_name, key_name, value FROM settings WHERE app = ?");
    if (!section.isNull())
        sql += QStringLiteral(" AND section = ?");
    q.prepare(sql + QStringLiteral(" ORDER BY section, key"));
    q.addBindValue(app);
    if (!section.isNull())
        q.addBindValue(section);
    if (!q.exec()) {
        fail(q);
        return std::nullopt;
    }
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    if (q.lastError().isValid()) {
        fail(q);
        return std::nullopt;
    }
    return rows;
}

bool SettingsDatabase::write(const SettingsPlace& place, const QString& value) {
    if (m_inTransaction)
        return writeRow(place, value);
    if (!begin())
        return false;
    if (!writeRow(place, value)) {
        rollback();
        return false;
    }
    return commit();
}

bool SettingsDatabase::writeRow(const SettingsPlace& place, const QString& value) {
    for (const QString& bound :
         {place.app, place.section, place.key, place.appName, place.sectionName, place.keyName})
        m_write.addBindValue(bound);
    m_write.addBindValue(notNull(value));
    const bool done = m_write.exec();
    if (!done)
        fail(m_write);
    m_write.finish();
    return done;
}

// One statement for the whole set: binding each key on its own costs far
// more than the database's own work once there are thousands.
bool SettingsDatabase::writeMany(const QString& app, const QString& section, const QString& appName,
                                 const QString& sectionName,
                                 const QList<std::pair<QString, QString>>& keyValues) {
    const bool own = !m_inTransaction;
    if (own && !begin())
        return false;
    bool done = true;
    QSqlQuery q(m_db);
    // "WHERE true" keeps the parser from reading ON CONFLICT as a join.
    const bool json = !holdsNul(keyValues) &&
                      q.prepare(QStringLiteral(
                          "INSERT INTO settings (app, section, key, app_name, section_name, "
                          "key_name, value) SELECT ?, ?, json_extract(value, '$[0]'), ?, ?, "
                          "json_extract(value, '$[1]'), json_extract(value, '$[2]') "
                          "FROM json_each(?) WHERE true "
                          "ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value"));
    if (json) {
        QString rows = QStringLiteral("[");
        for (const auto& [key, value] : keyValues) {
            if (rows.size() > 1)
                rows += QLatin1Char(',');
            rows += QLatin1Char('[');
            appendJsonString(rows, key.toCaseFolded());
            rows += QLatin1Char(',');
            appendJsonString(rows, key);
            rows += QLatin1Char(',');
            appendJsonString(rows, value);
            rows += QLatin1Char(']');
        }
        rows += QLatin1Char(']');
        for (const QString& bound : {app, section, appName, sectionName, rows})
            q.addBindValue(bound);
        done = q.exec() || fail(q);
    } else {
        // An SQLite without its JSON functions, or text it would cut short.
        for (const auto& [key, value] : keyValues)
            if (!(done = writeRow({app, section, key.toCaseFolded(), appName, sectionName, key},
                                  value)))
                break;
    }
    if (!own)
        return done;
    if (!done) {
        rollback();
        return false;
    }
    return commit();
}

bool SettingsDatabase::begin() {
    if (!openForWriting())
        return false;
    m_inTransaction = execute(QStringLiteral("BEGIN IMMEDIATE"));
    return m_inTransaction;
}

bool SettingsDatabase::commit() {
    if (!m_inTransaction)
        return false;
    if (execute(QStringLiteral("COMMIT"))) {
        m_inTransaction = false;
        return true;
    }
    // A commit that fails (a full disk, a busy peer) leaves the old state
    // behind it, whole.
    rollback();
    return false;
}

void SettingsDatabase::rollback() {
    m_inTransaction = false;
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

bool SettingsDatabase::probeWrite() {
    if (m_inTransaction)
        return true;
    if (!begin())
        return false;
    // Writing the header's user version back as it is still needs room on
    // the disk for the journal and the page.
    QSqlQuery version(m_db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        fail(version);
        rollback();
        return false;
    }
    const QString same = QString::number(version.value(0).toLongLong());
    version.finish();
    if (!execute(QStringLiteral("PRAGMA user_version = ") + same)) {
        rollback();
        return false;
    }
    return commit();
}

bool SettingsDatabase::execute(const QString& sql) {
    QSqlQuery q(m_db);
    return q.exec(sql) || fail(q);
}
