#include "browser/AddressDispatcher.h"

#include "browser/AddressTests.h"
#include "browser/BrowserHost.h"
#include "browser/realaudio1.h"

#include <QTimer>

AddressDispatcher::AddressDispatcher(QWidget* owner, BrowserHost& host)
    : m_owner(owner), m_host(host), m_plugins(owner, host) {}

bool AddressDispatcher::dispatch(const QString& address, Asker asker) {
    switch (addressKind(address)) {
    case AddressKind::Media:
        if (asker != Asker::PageFrame)
            m_host.audioWindow()->play(address);
        return true;
    case AddressKind::Plugin:
        if (asker == Asker::User)
            launchSoon(address);
        return true;
    case AddressKind::Engine:
        return false;
    }
    return false;
}

// The download offer is modal. Asked from inside the engine's navigation
// hook or a key's delivery, the window could be closed under the very call
// that asked, and the engine does not survive losing its page there. So the
// program starts, or the question comes, at the next turn of the event
// loop, when nothing of the window is on the stack; a window closed before
// then acts no more.
void AddressDispatcher::launchSoon(const QString& address) {
    const auto launch = [this, address] {
        m_plugins.lookupPlugin(address);
        m_plugins.launchPlugin(address);
    };
    if (m_owner)
        QTimer::singleShot(0, m_owner, launch);
    else
        launch();
}
