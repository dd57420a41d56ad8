/*
 * Ties a page to the shared profile, certificate handling, notifications and log-in questions. The
 * constructor connects the engine's requests: some are refused on the spot, while site and proxy
 * log-ins both go through askCredentials(). A main-frame navigation passes the certificate object
 * first and then the hook, and either can stop it.
 */
#include "engine/WebEnginePage.h"

#include "engine/EngineQuestions.h"
#include "engine/WebEngineCertificates.h"
#include "engine/WebEngineNotifications.h"
#include "engine/WebEngineShared.h"

#include <QAuthenticator>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>

WebEnginePage::WebEnginePage(WebEngineShared& shared, QObject* parent)
    : QWebEnginePage(shared.profile(), parent), m_shared(shared) {
    m_certificates = new WebEngineCertificates(this, shared.trustedCertificates());
    shared.notifications()->watch(this);
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                askCredentials(url, authenticator, url.host());
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                // The question names the proxy, while the scheme check still looks at the
                // requested address.
                askCredentials(url, authenticator, proxyHost);
            });
}

bool WebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                            bool isMainFrame) {
    // A navigation taken here never reaches the hook; subframes skip this step.
    if (isMainFrame && m_certificates->takeNavigation(url, type))
        return false;
    // With no hook set, the navigation goes on.
    return !m_hook || m_hook(url, type, isMainFrame);
}

QUrl WebEnginePage::shownUrl() const {
    // Empty when no certificate page stands in, and then the page's own address is used.
    const QUrl explained = m_certificates->shownAddress();
    return explained.isEmpty() ? url() : explained;
}

// The answer is written into the engine's authenticator, which must be filled before the signal
// handler returns, so the question has to be settled within this call.
void WebEnginePage::askCredentials(const QUrl& url, QAuthenticator* authenticator,
                                   const QString& site) {
    QString user = authenticator->user();
    QString password;
    // Any scheme but https counts as plain text.
    const bool plainText = url.scheme() != QLatin1String("https");
    if (m_shared.questions()->credentials(QWebEngineView::forPage(this), site,
                                          authenticator->realm(), plainText, &user, &password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    } else {
        // An empty authenticator tells the engine to give up on the log-in.
        *authenticator = QAuthenticator();
    }
}
