#include "store/DamagedStoreReader.h"

#include "store/DamagedPages.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

const QString kColumns = QStringLiteral(
    "SELECT rowid, app, section, key, app_name, section_name, key_name, value FROM settings ");

// How far past the last good row a walk goes before it decides that nothing
// readable follows: beyond a cut, every rowid fails the same way as a bad
// page does. The store numbers its rows densely from 1, so a gap as long as
// what was read so far is already more than damage leaves between two good
// pages.
qint64 walkLimit(qsizetype rowsRead) {
    return 4096 + 2 * qint64(rowsRead);
}

// Fields that fail this are not the store's: a page that happens to parse
// but holds something else.
bool isStoreRow(const QSqlQuery& q) {
    for (int i = 1; i <= 7; ++i) {
        const QVariant field = q.value(i);
        if (field.isNull() || field.metaType().id() != QMetaType::QString)
            return false;
    }
    for (int i = 1; i <= 3; ++i)
        if (q.value(i).toString() != q.value(i + 3).toString().toCaseFolded())
            return false;
    return true;
}

DamagedStoreReader::Row rowOf(const QSqlQuery& q) {
    return {{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toString(), q.value(5).toString(), q.value(6).toString()},
            q.value(7).toString()};
}

class Reader {
public:
    explicit Reader(const QString& path)
        : m_connection(QStringLiteral("skyloft-damaged-%1").arg(quintptr(this), 0, 16)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!db.open())
            return;
        // A file cut short is called corrupt as a whole, since its header
        // counts more pages than it holds; told to trust the file's own size
        // instead, SQLite still reads the pages that are there. Nothing is
        // written: the connection is read-only and the file immutable.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA writable_schema = ON"));
        m_scan = QSqlQuery(db);
        m_scan.setForwardOnly(true);
        m_one = QSqlQuery(db);
        m_one.setForwardOnly(true);
        m_ready = m_scan.prepare(kColumns + QStringLiteral("WHERE rowid > ? ORDER BY rowid")) &&
                  m_one.prepare(kColumns + QStringLiteral("WHERE rowid = ?"));
    }

    ~Reader() {
        m_scan = QSqlQuery();
        m_one = QSqlQuery();
        QSqlDatabase::removeDatabase(m_connection);
    }

    QList<DamagedStoreReader::Row> readAll() {
        if (!m_ready)
            return m_rows;
        // Rowids below 1 are never given out by SQLite; a scan that fails at
        // once walks on from there.
        qint64 last = 0;
        bool more = scanAfter(std::numeric_limits<qint64>::min(), &last);
        while (more && last < std::numeric_limits<qint64>::max()) {
            const qint64 found = walkFrom(last + 1);
            if (found == 0)
                break;
            last = found;
            more = scanAfter(found, &last);
        }
        return m_rows;
    }

private:
    // Reads in order after `after` until the table ends (false) or a read
    // fails (true); `last` is the last rowid read.
    bool scanAfter(qint64 after, qint64* last) {
        m_scan.addBindValue(after);
        bool failed = !m_scan.exec();
        while (!failed && m_scan.next()) {
            const qint64 rowid = m_scan.value(0).toLongLong();
            // A damaged tree can hand back rows out of order; going on from
            // there could read the same rows again.
            if (rowid <= *last && *last > 0) {
                failed = true;
                break;
            }
            *last = rowid;
            if (isStoreRow(m_scan))
                m_rows.append(rowOf(m_scan));
        }
        failed = failed || m_scan.lastError().isValid();
        m_scan.finish();
        return failed;
    }

    // The first rowid from `start` on that reads as a row, appended; 0 when
    // none does within the walk's reach.
    qint64 walkFrom(qint64 start) {
        const qint64 reach = walkLimit(m_rows.size());
        const qint64 end = start > std::numeric_limits<qint64>::max() - reach
                               ? std::numeric_limits<qint64>::max()
                               : start + reach;
        for (qint64 rowid = start; rowid > 0 && rowid < end; ++rowid) {
            m_one.addBindValue(rowid);
            const bool read = m_one.exec() && m_one.next();
            if (read && isStoreRow(m_one))
                m_rows.append(rowOf(m_one));
            m_one.finish();
            if (read)
                return rowid;
        }
        return 0;
    }

    QString m_connection;
    QSqlQuery m_scan;
    QSqlQuery m_one;
    bool m_ready = false;
    QList<DamagedStoreReader::Row> m_rows;
};

} // namespace

// What the tree gives is the file's last word; the pages add what no page
// of the tree leads to any more.
QList<DamagedStoreReader::Row> DamagedStoreReader::readAll(const QString& path) {
    const auto foldedNames = [](const Row& row) {
        return QStringList{row.place.app, row.place.section, row.place.key};
    };
    QList<Row> rows = Reader(path).readAll();
    QSet<QStringList> known;
    for (const Row& row : std::as_const(rows))
        known.insert(foldedNames(row));
    for (Row& row : DamagedPages::readRows(path)) {
        const QStringList names = foldedNames(row);
        if (known.contains(names))
            continue;
        known.insert(names);
        rows.append(std::move(row));
    }
    return rows;
}
