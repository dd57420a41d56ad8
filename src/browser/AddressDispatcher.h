#pragma once

#include "browser/PluginLauncher.h"

#include <QString>

class BrowserHost;
class QWidget;

// Acts for one browser window on the addresses that the engine must not
// load: a media address plays in the shared audio window, a plug-in address
// starts its registered program or offers the download. The address box,
// the page's navigations and the start of a download all come through here.
class AddressDispatcher {
public:
    // Who asked for an address: the user (the box, a click, a key in the
    // page), or the page by itself in its main frame or in a frame.
    enum class Asker { User, Page, PageFrame };

    // `owner` is the window the plug-in questions belong to.
    AddressDispatcher(QWidget* owner, BrowserHost& host);

    // Plays or launches `address` when it is not for the engine, and then
    // returns true: the engine must not load it. What a page asks for by
    // itself is refused that way without acting, so that no page starts the
    // user's programs or raises the download offer, and no frame, which
    // may be out of sight, starts a clip. A plug-in acts just after this
    // returns, once the caller is off the stack.
    bool dispatch(const QString& address, Asker asker = Asker::User);

    PluginLauncher& plugins() { return m_plugins; }

private:
    void launchSoon(const QString& address);

    QWidget* m_owner;
    BrowserHost& m_host;
    PluginLauncher m_plugins;
};
