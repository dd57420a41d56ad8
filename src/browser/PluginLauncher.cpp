#include "browser/PluginLauncher.h"

#include "browser/PluginPrompts.h"
#include "settings/SettingsStore.h"
#include "shell/AppInfo.h"
#include "shell/ChildWindows.h"

#include <QProcess>

namespace {
const QString kNone = QStringLiteral("none");
} // namespace

PluginLauncher::PluginLauncher(QWidget* owner)
    : pluginCommand(), m_owner(owner), m_prompts(std::make_unique<PluginPrompts>()) {}

PluginLauncher::~PluginLauncher() = default;

void PluginLauncher::setPrompts(std::unique_ptr<PluginPrompts> prompts) {
    m_prompts = prompts ? std::move(prompts) : std::make_unique<PluginPrompts>();
}

void PluginLauncher::lookupPlugin(const QString& address) {
    pluginCommand = readSetting(AppInfo::title(), QStringLiteral("Plugin"), address, kNone);
}

void PluginLauncher::launchPlugin(const QString& address) {
    if (pluginCommand != kNone)
        startCommand();
    else
        offerDownload(address);
}

// The stored value is a command line of its own: it is split the way a shell
// would split words, but no shell runs it, so nothing in it is expanded.
// A value that names nothing startable is dropped without a word; the
// browser carries on as if the address had been cancelled.
void PluginLauncher::startCommand() const {
    QStringList arguments = QProcess::splitCommand(pluginCommand);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    QProcess::startDetached(program, arguments);
}

void PluginLauncher::offerDownload(const QString& address) {
    if (!m_prompts->askYesNo(m_owner, QStringLiteral("Plugin"),
                             QStringLiteral("Plugin Not Found Should I download it")))
        return;
    const QString download = downloadAddress(address);
    m_prompts->tell(m_owner, AppInfo::title(), download);
    ChildWindows::openPage(download);
}

QString PluginLauncher::downloadAddress(const QString& pluginAddress) {
    // An address of nine characters or fewer leaves nothing in between.
    return QStringLiteral("http://") + pluginAddress.mid(9) + QStringLiteral(".exe");
}
