#include "store/SettingsDatabase.h"

#include "store/DamagedStoreReader.h"
#include "store/SettingsFailure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>

// Opening the file, checking it, and putting a damaged one aside: the
// queries find the store open, or a reason why not.

namespace {

const QString kDriver = QStringLiteral("QSQLITE");
const QString kBusy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

} // namespace

bool SettingsDatabase::openForReading() {
    // The program's store is checked, and replaced if damaged, before the
    // first value is read from it: what it read from a damaged file would
    // otherwise be saved over what the fresh store recovered.
    if (m_recoveryHandler && !m_openedOnce) {
        m_openedOnce = true;
        if (openForWriting() || m_mode != Mode::Closed)
            return true;
    }
    const QFileInfo info(m_path);
    if (info.size() == 0 && info.isFile())
        return failEmpty();
    if (info.isDir())
        return fail(
            SettingsCause::Folder,
            QCoreApplication::translate("SettingsDatabase", "%1 is a folder, not a settings file")
                .arg(m_path));
    // A file that may be written is read as usual (nothing is created for an
    // existing file; a journal left by a crash can be rolled back). One that
    // may not is opened read-only.
    if (SettingsFailure::ofFolder(m_path).reason.isEmpty()) {
        if (connect(m_path, kBusy))
            return readingOpened();
        disconnect();
        return false;
    }
    const QString options = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;") + kBusy;
    const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    // A store left in write-ahead mode on a read-only disk can only be read
    // as a file that nobody changes: its side files cannot be made there.
    for (const QString& mode : {QStringLiteral("?mode=ro"), QStringLiteral("?immutable=1")}) {
        if (connect(uri + mode, options))
            return readingOpened();
        if (!SettingsFailure::cannotOpen(m_db.lastError()))
            break;
    }
    disconnect();
    return false;
}

// Only the plain case, the store of every start after the first: whatever
// would need a folder or file made, a report or a repair is left to the
// first use, on the thread that can tell the user.
bool SettingsDatabase::openAhead(QThread* owner) {
    const QFileInfo info(m_path);
    if (m_mode != Mode::Closed || !info.isFile() || info.size() == 0 ||
        !SettingsFailure::ofFolder(m_path).reason.isEmpty())
        return false;
    if (!connect(m_path, kBusy) || !setUpForWriting()) {
        disconnect();
        return false;
    }
    m_mode = Mode::ReadWrite;
    m_openedOnce = true;
    // Qt SQL connections belong to the thread of their driver; SQLite's own
    // connection may be used from any thread, one at a time.
    m_db.driver()->moveToThread(owner);
    return true;
}

// A reader that cannot repair the file (the settings command) tells that it
// is damaged whatever part of it is asked for; the program's store, when it
// cannot write, reads what it can.
bool SettingsDatabase::readingOpened() {
    if (!m_recoveryHandler && !checkIntact()) {
        disconnect();
        return false;
    }
    m_mode = Mode::Reading;
    return true;
}

bool SettingsDatabase::openForWriting() {
    if (m_mode == Mode::ReadWrite)
        return true;
    const QFileInfo info(m_path);
    if (info.isDir())
        return fail(
            SettingsCause::Folder,
            QCoreApplication::translate("SettingsDatabase", "%1 is a folder, not a settings file")
                .arg(m_path));
    const QString folder = info.absolutePath();
    // What the store creates is for the user alone; what exists already keeps
    // the permissions the user gave it, a read-only one included.
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder)) {
            const SettingsProblem problem = SettingsFailure::ofFolder(m_path);
            return fail(problem.cause, problem.reason);
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (const SettingsProblem folder = SettingsFailure::ofFolder(m_path); !folder.reason.isEmpty())
        return fail(folder.cause, folder.reason);
    const bool existed = info.exists();
    if (!existed && !createFile())
        return false;
    // An empty file is what is left of a store when its contents were lost:
    // the store itself never leaves one behind once it has written.
    if (existed && info.size() == 0) {
        failEmpty();
    } else if (connect(m_path, kBusy) && setUpForWriting()) {
        m_mode = Mode::ReadWrite;
        return true;
    } else if (!existed) {
        // A full disk, say: the file made here stays empty, and would be
        // taken for a store that lost its settings.
        disconnect();
        QFile::remove(m_path);
    }
    if (m_damaged && replaceDamaged())
        return true;
    // What cannot be written may still be read.
    const QString reason = m_problem;
    const SettingsCause cause = m_cause;
    disconnect();
    openForReading();
    fail(cause, reason);
    return false;
}

void SettingsDatabase::loadDriver() {
    // Only an installed driver: a missing one is reported by the store that
    // needs it.
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        return;
    const QString name = QStringLiteral("skyloft-driver-load");
    QSqlDatabase::addDatabase(kDriver, name);
    QSqlDatabase::removeDatabase(name);
}

bool SettingsDatabase::connect(const QString& name, const QString& options) {
    disconnect();
    m_damaged = false;
    m_db = QSqlDatabase::addDatabase(kDriver, m_connection);
    m_db.setDatabaseName(name);
    m_db.setConnectOptions(options);
    if (!m_db.open())
        return fail(SettingsCause::Other, m_db.lastError().databaseText());
    QSqlQuery table(m_db);
    if (!table.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'")) ||
        !table.next()) {
        fail(table);
        return false;
    }
    m_hasTable = table.value(0).toInt() > 0;
    table.finish();
    m_read = QSqlQuery(m_db);
    return !m_hasTable ||
           m_read.prepare(QStringLiteral(
               "SELECT value FROM settings WHERE app = ? AND section = ? AND key = ?")) ||
           fail(m_read);
}

// A rollback journal, not write-ahead: a reader then never leaves side files
// behind, and a store on a read-only disk opens like any other file. The
// check comes first: nothing is written to a damaged file.
bool SettingsDatabase::setUpForWriting() {
    if (!checkIntact())
        return false;
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    const QString setup[] = {
        QStringLiteral("PRAGMA synchronous = FULL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS settings ("
                       " app TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
                       " app_name TEXT NOT NULL, section_name TEXT NOT NULL,"
                       " key_name TEXT NOT NULL, value TEXT NOT NULL,"
                       " PRIMARY KEY (app, section, key))"),
    };
    for (const QString& sql : setup) {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            return fail(q);
    }
    m_hasTable = true;
    m_read = QSqlQuery(m_db);
    m_write = QSqlQuery(m_db);
    return (m_read.prepare(QStringLiteral(
                "SELECT value FROM settings WHERE app = ? AND section = ? AND key = ?")) &&
            m_write.prepare(QStringLiteral(
                "INSERT INTO settings (app, section, key, app_name, section_name, key_name, "
                "value) VALUES (?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value"))) ||
           fail(m_write);
}

// A busy peer makes the check fail too; that is no damage.
bool SettingsDatabase::checkIntact() {
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        return fail(check);
    if (check.next() && check.value(0).toString() == QLatin1String("ok"))
        return true;
    if (check.lastError().isValid())
        return fail(check);
    m_damaged = true;
    return fail(SettingsCause::Damaged,
                QCoreApplication::translate("SettingsDatabase", "%1 is damaged").arg(m_path));
}

// The damaged file is kept under a new name for the user, never written to;
// a fresh store takes its place with what could still be read of it.
bool SettingsDatabase::replaceDamaged() {
    QString keptAs;
    if (!moveAside(&keptAs))
        return false;
    if (!connect(m_path, kBusy) || !setUpForWriting()) {
        disconnect();
        QFile::remove(m_path);
        return false;
    }
    m_mode = Mode::ReadWrite;
    m_recovery = SettingsRecovery{keptAs, copyRows(keptAs)};
    if (m_recoveryHandler)
        m_recoveryHandler(*m_recovery);
    return true;
}

bool SettingsDatabase::moveAside(QString* keptAs) {
    disconnect();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target =
            m_path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_path, target))
        return fail(
            SettingsCause::Damaged,
            QCoreApplication::translate("SettingsDatabase", "cannot move the damaged %1 aside")
                .arg(m_path));
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString side = m_path + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, target + QLatin1String(suffix));
    }
    *keptAs = target;
    return createFile();
}

bool SettingsDatabase::createFile() {
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(SettingsCause::Other,
                    QCoreApplication::translate("SettingsDatabase", "cannot create %1: %2")
                        .arg(m_path, file.errorString()));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// All or nothing, as any write; the count is what the fresh store holds.
int SettingsDatabase::copyRows(const QString& damaged) {
    const QList<DamagedStoreReader::Row> rows = DamagedStoreReader::readAll(damaged);
    if (rows.isEmpty() || !begin())
        return 0;
    for (const DamagedStoreReader::Row& row : rows) {
        if (!writeRow(row.place, row.value)) {
            rollback();
            return 0;
        }
    }
    if (!commit())
        return 0;
    QSqlQuery count(m_db);
    if (!count.exec(QStringLiteral("SELECT count(*) FROM settings")) || !count.next())
        return 0;
    return count.value(0).toInt();
}

void SettingsDatabase::disconnect() {
    m_read = QSqlQuery();
    m_write = QSqlQuery();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_mode = Mode::Closed;
    m_hasTable = false;
}

bool SettingsDatabase::fail(SettingsCause cause, const QString& reason) {
    m_cause = cause;
    m_problem = reason;
    return false;
}

bool SettingsDatabase::failEmpty() {
    m_damaged = true;
    return fail(
        SettingsCause::Damaged,
        QCoreApplication::translate("SettingsDatabase", "%1 is empty: its settings were lost")
            .arg(m_path));
}

bool SettingsDatabase::fail(const QSqlQuery& query) {
    m_damaged = SettingsFailure::isDamage(query.lastError());
    const SettingsProblem problem = SettingsFailure::ofError(query.lastError(), m_path);
    return fail(problem.cause, problem.reason);
}
