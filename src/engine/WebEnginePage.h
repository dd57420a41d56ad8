#pragma once

#include <QWebEnginePage>

#include <functional>

class WebEngineCertificates;
class WebEngineShared;

// A page that asks before every navigation and refuses what a browser
// window has no way to ask the user about: file system access, protocol
// handlers and client certificates. Device and notification
// permissions are the engine's questions to the window; a bad certificate
// gets a page of the program's own in the page's place.
class WebEnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    // Answers whether a navigation may go on: the main frame's or a
    // subframe's, about to load `url`, of the engine's kind `type`.
    using NavigationHook =
        std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)>;

    // A page on the shared profile, asking the shared questions.
    WebEnginePage(WebEngineShared& shared, QObject* parent);

    void setNavigationHook(NavigationHook hook) { m_hook = std::move(hook); }
    // The page's address as the user knows it: that of the site whose
    // certificate a page of the program's own explains in its place.
    QUrl shownUrl() const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void askCredentials(const QUrl& url, QAuthenticator* authenticator, const QString& site);

    WebEngineShared& m_shared;
    NavigationHook m_hook;
    WebEngineCertificates* m_certificates = nullptr;
};
