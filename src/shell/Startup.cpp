#include "shell/Startup.h"

#include "common/AppIcon.h"
#include "common/Translations.h"
#include "engine/EngineSetup.h"
#include "settings/SettingsStore.h"
#include "shell/AppRoot.h"
#include "shell/CaretBlinkRule.h"
#include "shell/CommandLine.h"
#include "shell/FrameActivation.h"
#include "shell/InstanceChannel.h"
#include "shell/InstanceServer.h"
#include "shell/Module1.h"
#include "shell/TerminationSignals.h"
#include "shell/WarmUp.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

#include <cstdio>
#include <optional>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// What the arguments alone decide; nothing else is touched for them.
std::optional<int> answerArguments(const CommandLine& command) {
    // Text that was asked for goes to stdout with code 0. A usage error goes to stderr with code
    // 2, which tells it apart from the 1 of a running instance that does not answer.
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        print(stdout, command.message);
        return 0;
    case CommandLine::Action::UsageError:
        print(stderr, command.message);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

// Before the settings store or the engine: a later start only hands its
// addresses over, and must be quick about it.
std::optional<int> handOverOrServe(InstanceChannel& channel, const CommandLine& command) {
    switch (channel.claim({FrameActivation::tokenFromEnvironment(), command.addresses})) {
    case InstanceChannel::Outcome::HandedOver:
        return 0;
    case InstanceChannel::Outcome::NotAnswering:
        print(stderr,
              QCoreApplication::translate("Startup", "skyloft: Skyloft is running with the same "
                                                     "settings (process %1) but does not answer.\n")
                  .arg(channel.runningPid()));
        return 1;
    case InstanceChannel::Outcome::Unavailable:
        print(stderr, QCoreApplication::translate(
                          "Startup", "skyloft: cannot make sure that only one Skyloft runs "
                                     "with these settings (%1); starting anyway.\n")
                          .arg(channel.problem()));
        return std::nullopt;
    case InstanceChannel::Outcome::Serve:
        return std::nullopt;
    }
    return std::nullopt;
}

// Later starts are heard once the first page has loaded, and no longer once
// the frame is ending: a start then waits for this process to end and
// starts afresh.
void listenForLaterStarts(InstanceServer& server, Module1& module) {
    // A failure here is only reported: this process runs on, but later starts cannot reach it
    // through this server.
    if (!server.listen()) {
        print(stderr, QStringLiteral("skyloft: ") + server.errorString() + QLatin1Char('\n'));
        return;
    }
    // The frame is the context object, so this connection ends when the frame is destroyed.
    QObject::connect(&server, &InstanceServer::handedOver, module.frame(),
                     [&module](const InstanceMessage& message) { module.openHandedOver(message); });
    QObject::connect(module.frame(), &frmMain::unloaded, &server, &InstanceServer::close);
}

} // namespace

int runSkyloft(int argc, char* argv[], const StartupHooks& hooks) {
    const auto done = [&hooks](const char* step) {
        if (hooks.stepDone)
            hooks.stepDone(step);
    };
    QByteArrayList given;
    for (int i = 0; i < argc; ++i)
        given.append(QByteArray(argv[i]));
    const CommandLine command = CommandLine::parse(given, QDir::currentPath());
    if (const std::optional<int> status = answerArguments(command))
        return *status;
    done("arguments");
    InstanceChannel channel(SettingsStore::defaultPath());
    if (const std::optional<int> status = handOverOrServe(channel, command))
        return *status;
    done("hand-over tried");

    registerEngineSchemes();
    EngineArguments arguments(command.toolkitArguments, hooks.engineSwitches);
    QApplication app(arguments.argc(), arguments.argv());
    // The splash is the first to measure text: fontconfig's configuration
    // and the font list are read meanwhile.
    const WarmUp fonts([] { QFontDatabase::families(); });
    done("application object");
    QApplication::setApplicationName(QStringLiteral("Skyloft"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Lets the desktop match the windows to the installed menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.skyloft.Skyloft"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(appIcon());
    done("program icon");
    installTranslations(app);
    done("catalogues");
    TerminationSignals::install(&app);
    CaretBlinkRule caretBlink(&app);
    done("signals and caret rule");
    Module1 module;
    module.Main(hooks.stepDone, command.addresses);
    InstanceServer server(channel.socketPath());
    // A later start finds the lock held and tries again until the listener
    // answers, so the listener can wait for the first page: binding it
    // costs about half a millisecond of the one thread the page's load
    // waits for. A frame that has already run its exit sequence takes no
    // more hand-overs.
    if (!channel.socketPath().isEmpty())
        module.root()->afterFirstPage(&server, [&server, &module] {
            if (!module.frame()->isUnloaded())
                listenForLaterStarts(server, module);
        });
    if (hooks.started)
        hooks.started(module.frame(), *module.root());
    return app.exec();
}
