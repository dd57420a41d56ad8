/*
 * Splits the arguments in two: those of the toolkit and the web engine are kept as raw bytes, the
 * rest go as text through QCommandLineParser. The parser's outcome picks the action; a usage error
 * returns at once, and help wins over version. Positional arguments then become addresses, with
 * existing files turned into file addresses. Last, a run is tested against what InstanceMessage
 * can encode.
 */
#include "shell/CommandLine.h"

#include "common/AppInfo.h"
#include "shell/InstanceMessage.h"
#include "shell/frmopen.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The options QGuiApplication, QApplication and the X11 platform take
// themselves, with one dash or two; those in the first list take a value
// as the next argument unless it is joined with "=".
const char* const kToolkitWithValue[] = {"platform",
                                         "platformpluginpath",
                                         "platformtheme",
                                         "plugin",
                                         "qwindowgeometry",
                                         "qwindowicon",
                                         "qwindowtitle",
                                         "session",
                                         "display",
                                         "geometry",
                                         "style",
                                         "stylesheet",
                                         "name",
                                         "title",
                                         "visual",
                                         "ncols",
                                         "cmap"};
// These take no further argument. A value joined with "=" does no harm, as optionName() cuts it
// off before the comparison.
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb",
                                     "dograb",  "sync",        "qmljsdebugger"};

// Both "--style=fusion" and "-style" give "style". The argument must start with a dash, because at
// least one character is cut off.
QByteArray optionName(const QByteArray& argument) {
    QByteArray name = argument.mid(argument.startsWith("--") ? 2 : 1);
    const qsizetype equals = name.indexOf('=');
    return equals < 0 ? name : name.left(equals);
}

// 0: not the toolkit's; 1: the toolkit's, alone; 2: the toolkit's, with
// the next argument as its value.
int toolkitOptionLength(const QByteArray& argument) {
    // A lone "-" is left for the program's own parser, and "--" is the end of options, which
    // parse() handles.
    if (!argument.startsWith('-') || argument == "-" || argument == "--")
        return 0;
    const QByteArray name = optionName(argument);
    for (const char* option : kToolkitFlags) {
        if (name == option)
            return 1;
    }
    for (const char* option : kToolkitWithValue) {
        // "-style fusion" gives 2, "-style=fusion" gives 1.
        if (name == option)
            return argument.contains('=') ? 1 : 2;
    }
    return 0;
}

QString usageHint() {
    return QCoreApplication::translate("CommandLine", "Try 'skyloft --help' for more information.");
}

} // namespace

CommandLine CommandLine::parse(const QByteArrayList& arguments, const QString& workingFolder) {
    CommandLine result;
    // An application object expects the program name first; with an empty argument list a fixed
    // name stands in for it.
    result.toolkitArguments.append(arguments.value(0, QByteArrayLiteral("skyloft")));
    // The parser skips its first entry as the program name, so this list needs one too.
    QStringList own{QStringLiteral("skyloft")};
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        // Tested before anything else, so that the marker and all that follows it go to the engine
        // unread, even after "--".
        if (argument.compare("--webEngineArgs", Qt::CaseInsensitive) == 0) {
            result.toolkitArguments.append(arguments.mid(i));
            break;
        }
        // After "--" even "-style" is an ordinary positional argument.
        const int length = optionsEnded ? 0 : toolkitOptionLength(argument);
        if (length > 0) {
            result.toolkitArguments.append(arguments.mid(i, length));
            // The loop adds the last step itself: "-display :1" at i = 1 has length 2, i becomes 2
            // here, and the next pass looks at 3. When the value is absent at the end of the list,
            // mid() yields just the option and the loop ends.
            i += length - 1;
            continue;
        }
        // The "--" itself is kept, so that the parser below also takes what follows as positional.
        optionsEnded = optionsEnded || argument == "--";
        own.append(QString::fromLocal8Bit(argument));
    }

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // parse() only reports an error, where process() would print it and end the program.
    if (!parser.parse(own)) {
        result.action = Action::UsageError;
        result.message = QStringLiteral("skyloft: ") + parser.errorText() + QLatin1Char('\n') +
                         usageHint() + QLatin1Char('\n');
        return result;
    }
    if (parser.isSet(help)) {
        result.action = Action::Help;
        result.message = helpText();
    } else if (parser.isSet(version)) {
        result.action = Action::Version;
        result.message = versionText();
    }
    for (const QString& given : parser.positionalArguments())
        result.addresses.append(resolveAddress(given, workingFolder));
    // Whatever a first start opens, a later one must be able to hand over.
    if (result.action == Action::Run && !result.addresses.isEmpty() &&
        InstanceMessage::encode({QString(), result.addresses}).isEmpty()) {
        // The addresses stay in the result; the action alone tells that they are not to be opened.
        result.action = Action::UsageError;
        result.message =
            QCoreApplication::translate("CommandLine",
                                        "skyloft: too many or too long addresses at once (at most "
                                        "%1 addresses, %2 bytes)\n")
                .arg(InstanceMessage::kMaxAddresses)
                .arg(InstanceMessage::kMaxPayload) +
            usageHint() + QLatin1Char('\n');
    }
    return result;
}

QString CommandLine::resolveAddress(const QString& given, const QString& workingFolder) {
    // An empty name would otherwise stand for the working folder itself, which exists.
    if (given.isEmpty())
        return given;
    const QFileInfo file(QDir(workingFolder), given);
    // What exists on disk wins: with a folder "news" in the working folder, the argument "news"
    // opens that folder.
    if (!file.exists())
        return given;
    // The working folder plays no part for an absolute name. For "docs/../a.html" in /home/u the
    // result is the file address of /home/u/a.html.
    return frmopen::fileAddress(QDir::cleanPath(file.absoluteFilePath()));
}

// The options listed must match those that parse() registers.
QString CommandLine::helpText() {
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: skyloft [OPTION]... [ADDRESS|FILE]...\n"
        "Opens each address or file in a new browser window, in the order given;\n"
        "without one, opens a window at the home page. A file or folder that exists\n"
        "opens as its file:// address.\n"
        "\n"
        "When Skyloft is already running with the same settings, the running\n"
        "Skyloft opens the windows and comes to the front, and this command ends.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Qt's own options (such as -platform, -display or -style) are accepted, and\n"
        "everything after --webEngineArgs goes to the web engine.\n");
}

QString CommandLine::versionText() {
    return QStringLiteral("skyloft %1.%2.%3\n")
        .arg(AppInfo::versionMajor)
        .arg(AppInfo::versionMinor)
        .arg(AppInfo::versionRevision);
}
