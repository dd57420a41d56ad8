#include "shell/Startup.h"

#include "browser/EngineSetup.h"
#include "common/AppIcon.h"
#include "shell/CaretBlinkRule.h"
#include "shell/Module1.h"
#include "shell/TerminationSignals.h"

#include <QApplication>

int runSkyloft(int argc, char* argv[], const StartupHooks& hooks) {
    registerEngineSchemes();
    EngineArguments arguments(argc, argv);
    QApplication app(hooks.engineSwitches ? arguments.argc() : argc,
                     hooks.engineSwitches ? arguments.argv() : argv);
    QApplication::setApplicationName(QStringLiteral("Skyloft"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Lets the desktop match the windows to the installed menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.skyloft.Skyloft"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(appIcon());
    TerminationSignals::install(&app);
    CaretBlinkRule caretBlink(&app);
    if (hooks.stepDone)
        hooks.stepDone("application object");
    Module1 module;
    module.Main(hooks.stepDone);
    if (hooks.started)
        hooks.started(module.frame(), *module.root());
    return app.exec();
}
