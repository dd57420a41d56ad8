#include "StoreDamage.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

namespace {

const QString kApp = QStringLiteral("SKYLOFT");
constexpr int kSites = 100;
// With the site list's count, the store holds 32,767 entries: as many as the
// site list's 16-bit count can number.
constexpr int kPlugins = 32767 - 1 - kSites;

} // namespace

Entries originalEntries() {
    Entries all;
    all.insert({QStringLiteral("toolbar"), QStringLiteral("count")}, QString::number(kSites));
    for (int i = 1; i <= kSites; ++i)
        all.insert({QStringLiteral("toolbar"), QString::number(i)},
                   QStringLiteral("http://site%1.test/").arg(i));
    for (int i = 1; i <= kPlugins; ++i)
        all.insert({QStringLiteral("Plugin"), QStringLiteral("plugin://p%1").arg(i)},
                   QStringLiteral("/usr/bin/player-%1 --quiet").arg(i));
    // One longer than a page, so that it goes on in overflow pages, with
    // text beyond ASCII and a NUL character in it.
    all[{QStringLiteral("Plugin"), QStringLiteral("plugin://p1")}] =
        QStringLiteral("/usr/bin/player --title ") + QString(6000, QChar(0x00e9)) + QChar(0) +
        QStringLiteral("\u6771\u4eac");
    return all;
}

QByteArray damaged(const QByteArray& store, Damage damage, double fraction) {
    switch (damage) {
    case Damage::Garbage: {
        QByteArray bytes(store.size(), Qt::Uninitialized);
        quint32 x = 2463534242u; // any fixed start, so that a failure repeats
        for (char& c : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        return bytes;
    }
    case Damage::Empty:
        return QByteArray("");
    case Damage::Cut:
        return store.left(qsizetype(store.size() * fraction));
    case Damage::PageOverwritten: {
        // The first page of rows from the middle on, so that rows are lost.
        const int pageSize = (quint8(store[16]) << 8) | quint8(store[17]);
        QByteArray bytes = store;
        qsizetype page = bytes.size() / pageSize / 2;
        while (bytes[page * pageSize] != '\x0d')
            ++page;
        bytes.replace(page * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
        return bytes;
    }
    case Damage::ForeignHeader: {
        // The first bytes of a PNG picture, as another program writes them.
        QByteArray bytes = store;
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"
                                                   "0000010000000100080600000000000000");
        bytes.replace(0, png.size(), png);
        return bytes;
    }
    }
    return {};
}

Entries readableOneByOne(const QString& copy, qsizetype rows) {
    Entries found;
    const QString name = QStringLiteral("test-reference");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA writable_schema = ON"));
            QSqlQuery q(db);
            if (q.prepare(QStringLiteral(
                    "SELECT section_name, key_name, value FROM settings WHERE rowid = ?"))) {
                for (qsizetype rowid = 1; rowid <= rows; ++rowid) {
                    q.addBindValue(rowid);
                    if (q.exec() && q.next())
                        found.insert({q.value(0).toString(), q.value(1).toString()},
                                     q.value(2).toString());
                    q.finish();
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

Entries storedEntries(SettingsStore& store) {
    Entries all;
    for (const SettingsStore::Entry& e : store.entries(kApp))
        all.insert({e.section, e.key}, e.value);
    return all;
}

QStringList damagedCopies(const QString& storePath) {
    const QFileInfo info(storePath);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}
