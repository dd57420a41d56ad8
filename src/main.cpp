#include "browser/EngineSetup.h"
#include "shell/AppIcon.h"
#include "shell/CaretBlinkRule.h"
#include "shell/Module1.h"
#include "shell/TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    registerEngineSchemes();
    EngineArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(QStringLiteral("Skyloft"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Lets the desktop match the windows to the installed menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.skyloft.Skyloft"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(appIcon());
    TerminationSignals::install(&app);
    CaretBlinkRule caretBlink(&app);
    Module1 module;
    module.Main();
    return app.exec();
}
