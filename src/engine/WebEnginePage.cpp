#include "engine/WebEnginePage.h"

#include "engine/EngineQuestions.h"
#include "engine/WebEngineShared.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>

WebEnginePage::WebEnginePage(WebEngineShared& shared, QObject* parent)
    : QWebEnginePage(shared.profile(), parent), m_shared(shared) {
    // The window has no place to show why a certificate is bad nor to ask
    // about it, so the page is not shown at all.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                askCredentials(url, authenticator, url.host());
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                askCredentials(url, authenticator, proxyHost);
            });
}

bool WebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                            bool isMainFrame) {
    return !m_hook || m_hook(url, type, isMainFrame);
}

void WebEnginePage::askCredentials(const QUrl& url, QAuthenticator* authenticator,
                                   const QString& site) {
    QString user = authenticator->user();
    QString password;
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
