#pragma once

#include "settings/SitePermissions.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

// The web engine a browser window hosts, seen through plain Qt types: the
// operations and events the window uses and nothing more, so that window
// logic can be driven by a scripted engine and the engine behind it can be
// changed without touching the window.
//
// Every call and every signal happens on the user-interface thread, and the
// signals are delivered directly: a handler that sets `*cancel` or
// `*processed` decides the outcome before the emit returns.
//
// Within one navigation the order is: beforeNavigate (or
// frameBeforeNavigate) before anything is fetched; busy() true from the
// call that asked for the navigation until the load has ended, failed or
// was cancelled; navigateComplete once locationURL() and locationName()
// describe the new page; and one final progressChange with a progress of
// 0 or less when loading ends.
//
// `userGesture` on the navigation hooks tells whether the user asked for the
// navigation: a load the window itself asked for, or one that follows the
// user's own click or key in the page. A navigation a page starts by itself
// (a script, a frame's source, a refresh, a redirect) has none, and so has
// any navigation the engine cannot tell about.
class BrowserEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BrowserEngine() override = default;

    // The area the engine draws in; the window places and sizes it.
    virtual QWidget* widget() const = 0;

    // Starts loading `address` and returns; the engine completes an address
    // without a scheme as it sees fit.
    virtual void navigate(const QString& address) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void goHome() = 0;
    virtual void goSearch() = 0;
    virtual void refresh() = 0;
    virtual void stop() = 0;

    virtual bool busy() const = 0;
    // The current page's name; a null string when the engine cannot tell.
    virtual QString locationName() const = 0;
    // The current page's address.
    virtual QString locationURL() const = 0;
    // Ends the process that shows the current page, for a page that stopped
    // responding; the page is blank until the next load or Refresh.
    virtual void endPage() {}

    // Searching and zooming the page; an engine that cannot ignores them.
    virtual void openFind() {}
    // One zoom step up (+1) or down (-1); 0 goes back to the page's own size.
    virtual void zoom(int /*steps*/) {}
    // The window runs the engine's keys (search, zoom, history) itself, from
    // wherever its focus is; the engine must no longer answer them, or a key
    // pressed in the page would have two owners.
    virtual void leaveKeysToHost() {}

    // What a window keeps of its page between runs. The history state is the
    // engine's own record of the Back and Forward pages, opaque to the
    // window; empty when there is nothing to keep.
    virtual QByteArray historyState() const { return {}; }
    // Brings back a kept history and loads its current page, as navigate()
    // would. False, with nothing loaded, when the state cannot be read.
    virtual bool restoreHistory(const QByteArray& /*state*/) { return false; }
    virtual double zoomFactor() const { return 1.0; }
    virtual void setZoomFactor(double /*factor*/) {}

    // Printing the page through the print dialog, or its preview; an engine
    // that cannot ignores them.
    virtual void print() {}
    virtual void printPreview() {}

    // Whether anyone can see the page: a page nobody sees is told it is
    // hidden (its animation frames stop) and, after a while, is frozen and
    // later let go of; seen again, it comes back. The window's own showing
    // and hiding does not decide this, the frame does.
    virtual void setPageVisible(bool /*visible*/) {}
    // How long a hidden page keeps running before it is frozen, and before
    // its renderer is let go of; 0 never. Takes effect from the next hiding.
    virtual void setHiddenDelays(int /*freezeSeconds*/, int /*discardSeconds*/) {}

    // The user's answer to permissionQuestion; an engine that asks nothing
    // ignores it.
    virtual void answerPermission(const QString& /*site*/, SitePermissions::Kind /*kind*/,
                                  bool /*allow*/) {}

signals:
    void beforeNavigate(const QString& url, bool* cancel, bool userGesture);
    void frameBeforeNavigate(const QString& url, bool* cancel, bool userGesture);
    void downloadBegin();
    void progressChange(int progress, int progressMax);
    void downloadComplete();
    void navigateComplete(const QString& url);
    // Unless a handler sets `*processed`, the engine opens nothing either:
    // it has no windows of its own.
    void newWindow(const QString& url, bool* processed);
    void frameNewWindow(const QString& url, bool* processed);
    void windowResize();
    // The pointer or the keyboard focus is on a link to `url`; an empty
    // address when it has left the link.
    void linkHovered(const QString& url);
    // The page stopped answering for a few seconds while it loaded or after
    // the user acted on it (false), or answers again (true).
    void respondingChanged(bool responding);
    // The user zoomed the page.
    void zoomChanged();
    // The page of `site` (as SitePermissions::siteOf spells it) wants a
    // permission; it has none until answerPermission() says so. Asked again
    // for the same site and kind before the answer, it needs one answer.
    void permissionQuestion(const QString& site, SitePermissions::Kind kind);
};
