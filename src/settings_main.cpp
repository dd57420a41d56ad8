/*
 * Runs one settings command from the console: the arguments after the program name go in, and the
 * command's result becomes the exit code.
 */
#include "common/Translations.h"
#include "settings/SettingsCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    installTranslations(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runSettingsCommand(QCoreApplication::arguments().mid(1), out, err);
}
