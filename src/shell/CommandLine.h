#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// What the program was asked to do by its arguments: `skyloft [OPTION]...
// [ADDRESS|FILE]...`. Qt's own options (-platform, -style, ...) and
// everything after "--webEngineArgs" are not the program's: they are kept,
// in order, for the application object and the engine. Decided before the
// application object exists, so that --help, --version and a usage error
// touch nothing else.
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    // Each address or file to open, in the order given, as it is handed on.
    QStringList addresses;
    // argv[0], Qt's options and the engine's part, for the application object.
    QByteArrayList toolkitArguments;
    // The text to print for Help and Version (standard output) or for a
    // usage error (standard error).
    QString message;

    // `arguments` as main() got them, argv[0] first; relative file names
    // are taken from `workingFolder`.
    static CommandLine parse(const QByteArrayList& arguments, const QString& workingFolder);

    // An existing file or folder becomes its absolute file:// address;
    // anything else is handed on exactly as given.
    static QString resolveAddress(const QString& given, const QString& workingFolder);

    static QString helpText();
    static QString versionText();
};
