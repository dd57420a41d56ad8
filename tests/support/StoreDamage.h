#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <utility>

class SettingsStore;

// A whole store, damaged the ways a disk, a crash or another program damage
// one, and what can be read back of it.

using Entries = QMap<std::pair<QString, QString>, QString>; // (section, key) -> value

// What the whole store holds: a site list and plug-ins up to as many
// entries as the site list's 16-bit count can number, one of them longer
// than a page.
Entries originalEntries();

enum class Damage { Garbage, Empty, Cut, PageOverwritten, ForeignHeader };
Q_DECLARE_METATYPE(Damage)

// What the damaged file holds; `fraction` is where a Cut cuts it.
QByteArray damaged(const QByteArray& store, Damage damage, double fraction);

// What SQLite itself gives back of the damaged bytes, asked for one row at a
// time, on a copy that nothing else touches; told to trust the file's size
// over its header, as a file cut short otherwise reads as nothing at all.
Entries readableOneByOne(const QString& copy, qsizetype rows);

// Everything the store holds for the program.
Entries storedEntries(SettingsStore& store);

// The damaged files kept aside beside the store, by name.
QStringList damagedCopies(const QString& storePath);
