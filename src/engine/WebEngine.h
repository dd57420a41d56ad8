#pragma once

#include "browser/BrowserEngine.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWebEnginePage>

class FindBar;
class QTimer;
class QUrl;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineView;
class WebEngineControls;
class WebEngineFullScreen;
class WebEnginePage;
class WebEngineHangWatch;
class WebEnginePrinting;
class WebEngineLifecycle;
class WebEngineShared;
class WebEngineQuestions;

// The browser engine on Qt WebEngine: one view and page on the shared
// persistent profile. The keys, the find bar and the zoom are the
// controls' (WebEngineControls); this class keeps the navigation's state.
//
// The page's own signals do not keep the order the window relies on, so
// they are translated here: a load's start reports loadProgress(0), which
// is not the end of anything; a navigation that Chromium ignores, or that
// stays inside the document, starts no load at all; and busy() must hold
// from the call that asks for a navigation, before Chromium has started it.
class WebEngine : public BrowserEngine {
    Q_OBJECT
public:
    // The view is a child of `parent`; the page uses the shared profile.
    WebEngine(WebEngineShared& shared, QWidget* parent);
    ~WebEngine() override;

    QWidget* widget() const override;
    void navigate(const QString& address) override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void goSearch() override;
    void refresh() override;
    void stop() override;
    bool busy() const override;
    QString locationName() const override;
    QString locationURL() const override;
    void openFind() override;
    void zoom(int steps) override;
    void leaveKeysToHost() override;
    void endPage() override;
    QByteArray historyState() const override;
    bool restoreHistory(const QByteArray& state) override;
    double zoomFactor() const override;
    void setZoomFactor(double factor) override;
    void print() override;
    void printPreview() override;
    void setPageVisible(bool visible) override;
    void setHiddenDelays(int freezeSeconds, int discardSeconds) override;
    void answerPermission(const QString& site, SitePermissions::Kind kind, bool allow) override;

    QWebEngineView* view() const;
    // The find bar, once Ctrl+F has made it.
    FindBar* findBar() const;
    // The renderer process of this page, 0 while there is none.
    qint64 rendererPid() const;
    WebEngineFullScreen* fullScreen() const { return m_fullScreen; }
    WebEnginePrinting* printing() const { return m_printing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Idle: nothing loads. Requested: a navigation was asked for and the
    // engine has not started loading yet. Loading: between the engine's
    // start and end of a load.
    enum class Phase { Idle, Requested, Loading };

    void setPhase(Phase phase);
    void request();
    bool onNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
                             bool isMainFrame);
    void requestPluginAddress(const QUrl& url);
    bool takeUserGesture(const QUrl& url, QWebEnginePage::NavigationType type);
    void watchInput(QObject* object);
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onLoadProgress(int progress);
    void onUrlChanged(const QUrl& url);
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    void onRequestUnanswered();
    void endLoad(bool committed);

    QPointer<QWidget> m_container;
    QPointer<QWebEngineView> m_view;
    QPointer<WebEnginePage> m_page;
    WebEngineControls* m_controls = nullptr;
    QTimer* m_watchdog = nullptr;
    WebEngineHangWatch* m_hangWatch = nullptr;
    WebEngineFullScreen* m_fullScreen = nullptr;
    WebEnginePrinting* m_printing = nullptr;
    WebEngineLifecycle* m_lifecycle = nullptr;
    WebEngineQuestions* m_questions = nullptr;
    Phase m_phase = Phase::Idle;
    bool m_loadReported = false; // a load start was reported and its end not yet
    int m_hooksRunning = 0;
    // Since the user last pressed a key or a mouse button in the page; not
    // valid while no such press is waiting for the navigation it asked for.
    QElapsedTimer m_sinceUserInput;
};
