#include "browser/PluginLauncher.h"

#include "browser/BrowserHost.h"
#include "browser/PluginPrompts.h"
#include "common/AppInfo.h"
#include "settings/SettingsStore.h"

#include <QProcess>
#include <QScopeGuard>

namespace {
const QString kNone = QStringLiteral("none");
} // namespace

PluginLauncher::PluginLauncher(QWidget* owner, BrowserHost& host)
    : pluginCommand(), m_owner(owner), m_host(host), m_prompts(std::make_unique<PluginPrompts>()) {}

PluginLauncher::~PluginLauncher() = default;

void PluginLauncher::setPrompts(std::unique_ptr<PluginPrompts> prompts) {
    m_prompts = prompts ? std::move(prompts) : std::make_unique<PluginPrompts>();
}

void PluginLauncher::lookupPlugin(const QString& address) {
    pluginCommand =
        m_host.settings().readSetting(AppInfo::title(), QStringLiteral("Plugin"), address, kNone);
}

void PluginLauncher::launchPlugin(const QString& address) {
    if (m_host.pluginOfferOpen())
        return;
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

// The boxes are modal, yet the program goes on inside them: the owner may be
// closed, and this launcher with it. So what the offer needs after a box is
// kept on the stack, and once the owner is gone the offer ends unanswered.
void PluginLauncher::offerDownload(const QString& address) {
    BrowserHost& host = m_host;
    host.setPluginOfferOpen(true);
    const auto answered = qScopeGuard([&host] { host.setPluginOfferOpen(false); });
    const QPointer<QWidget> owner = m_owner;
    const bool owned = !owner.isNull();
    const auto ownerGone = [&owner, owned] { return owned && owner.isNull(); };
    PluginPrompts* prompts = m_prompts.get();

    if (!prompts->askYesNo(owner, tr("Plugin"), tr("Plugin Not Found Should I download it")) ||
        ownerGone())
        return;
    const QString download = downloadAddress(address);
    prompts->tell(owner, AppInfo::title(), download);
    if (ownerGone())
        return;
    host.openPageInNewWindow(download);
}

QString PluginLauncher::downloadAddress(const QString& pluginAddress) {
    // An address of nine characters or fewer leaves nothing in between.
    return QStringLiteral("http://") + pluginAddress.mid(9) + QStringLiteral(".exe");
}
