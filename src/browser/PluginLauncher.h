#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class BrowserHost;
class PluginPrompts;

// Acts on plug-in addresses for one browser window: looks up the program the
// user's settings register for an address and starts it, or, when none is
// registered, offers to download one and opens the download address in a
// new browser window.
class PluginLauncher {
    Q_DECLARE_TR_FUNCTIONS(PluginLauncher)

public:
    // `owner` is the window the message boxes belong to; it may be null.
    // The programs are looked up in the host's settings, and the download
    // address opens through `host`.
    PluginLauncher(QWidget* owner, BrowserHost& host);
    ~PluginLauncher();
    PluginLauncher(const PluginLauncher&) = delete;
    PluginLauncher& operator=(const PluginLauncher&) = delete;

    // The command line found by the last lookup, or "none".
    QString pluginCommand;

    // Sets pluginCommand to the value stored for `address` in section
    // "Plugin", or "none" when nothing is stored.
    void lookupPlugin(const QString& address);

    // Starts pluginCommand, or offers the download when it is exactly "none".
    // The address is never handed to the started program. While any
    // launcher's offer is open (the host knows), this does nothing at all.
    void launchPlugin(const QString& address);

    // "http://" + the address without its first nine characters + ".exe".
    static QString downloadAddress(const QString& pluginAddress);

    // Replaces the message boxes, for tests that answer them.
    void setPrompts(std::unique_ptr<PluginPrompts> prompts);

private:
    void startCommand() const;
    void offerDownload(const QString& address);

    QPointer<QWidget> m_owner;
    BrowserHost& m_host;
    std::unique_ptr<PluginPrompts> m_prompts;
};
