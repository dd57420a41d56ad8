#pragma once

#include <QStringList>

class QTextStream;

// skyloft-settings: reads and writes the settings store from a shell, which
// is how a user or an installer registers a plug-in program.
//   get SECTION KEY [DEFAULT]   prints the value, or the default
//   set SECTION KEY VALUE
//   list [SECTION]              section, key and value a line, tab-separated
// Exit status: 0 done, 1 get found nothing and had no default, 2 bad usage,
// 3 the store could not be read (get, list) or the value was not stored
// (set), with the reason on one line of standard error. get and list never
// create the store.
int runSettingsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
