#pragma once

#include "settings/SettingsProblem.h"

#include <QString>

class QSqlError;

// Why the store's file could not be read or written, in one plain line that
// names the file, from SQLite's error or from the file system itself.
namespace SettingsFailure {

// A file that is not (or no longer) a database; anything else, a busy peer
// above all, is not damage.
bool isDamage(const QSqlError& error);
// SQLite could not open the file at all (as a read-only one in write-ahead
// mode, whose side files cannot be made).
bool cannotOpen(const QSqlError& error);

SettingsProblem ofError(const QSqlError& error, const QString& path);

// Why the file at `path` or its folder cannot be written; an empty reason
// when both can.
SettingsProblem ofFolder(const QString& path);

} // namespace SettingsFailure
