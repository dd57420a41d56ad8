/*
 * Turns a failed SQLite call or an unwritable location into a cause and one translated line naming
 * the path. The error's numeric code decides first; open and I/O failures, whose code alone says
 * little, are passed on to a check of the file system. Nothing is kept between calls, and the file
 * itself is never opened here.
 */
#include "store/SettingsFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <unistd.h>

namespace {

// SQLite's primary result codes that the store tells apart.
enum SqliteCode {
    Busy = 5,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26
};

int primaryCode(const QSqlError& error) {
    // Extended codes carry the primary one in their low byte: 266 & 0xff gives 10, IoError. Text
    // that is no number becomes 0, which matches none of the codes.
    return error.nativeErrorCode().toInt() & 0xff;
}

} // namespace

bool SettingsFailure::isDamage(const QSqlError& error) {
    const int code = primaryCode(error);
    return code == Corrupt || code == NotADatabase;
}

bool SettingsFailure::cannotOpen(const QSqlError& error) {
    return primaryCode(error) == CantOpen;
}

SettingsProblem SettingsFailure::ofError(const QSqlError& error, const QString& path) {
    switch (primaryCode(error)) {
    case Full:
        return {SettingsCause::DiskFull,
                QCoreApplication::translate("SettingsFailure", "the disk that holds %1 is full")
                    .arg(path)};
    case ReadOnly:
        return {SettingsCause::ReadOnlyFile,
                QCoreApplication::translate("SettingsFailure", "%1 is read-only").arg(path)};
    case Busy:
        return {SettingsCause::Busy,
                QCoreApplication::translate("SettingsFailure", "%1 is kept busy by another program")
                    .arg(path)};
    case Corrupt:
    case NotADatabase:
        return {
            SettingsCause::Damaged,
            QCoreApplication::translate("SettingsFailure", "%1 is damaged or not a settings file")
                .arg(path)};
    case CantOpen:
    case IoError:
        // An empty reason means both folder and file look writable, so SQLite's own text is used
        // instead.
        if (SettingsProblem folder = ofFolder(path); !folder.reason.isEmpty())
            return folder;
        break;
    default:
        break;
    }
    return {SettingsCause::Other, path + QStringLiteral(": ") + error.databaseText()};
}

SettingsProblem SettingsFailure::ofFolder(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    // Climbs to the nearest existing ancestor: for /a/b/c.db with only /a present, /a is tested.
    // The root check ends the loop.
    while (!QFileInfo(folder).exists() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    QStringList targets{folder};
    if (QFileInfo(path).exists())
        targets.append(path);
    for (const QString& target : targets) {
        if (::access(QFile::encodeName(target).constData(), W_OK) == 0)
            continue;
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == EROFS)
            return {SettingsCause::ReadOnlyDisk,
                    QCoreApplication::translate("SettingsFailure", "%1 is on a read-only disk")
                        .arg(target)};
        if (error == EACCES || error == EPERM)
            return {SettingsCause::NoPermission,
                    QCoreApplication::translate("SettingsFailure", "no permission to write %1")
                        .arg(target)};
        return {SettingsCause::Other, QStringLiteral("%1: %2").arg(target, qt_error_string(error))};
    }
    return {};
}
