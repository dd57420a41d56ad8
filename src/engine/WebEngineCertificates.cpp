#include "engine/WebEngineCertificates.h"

#include "engine/CertificateErrorPage.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>

#include <utility>

namespace {

// The host and port with the certificate it showed: going on with one
// certificate trusts no other the host may show later.
QByteArray certificateKey(const QWebEngineCertificateError& error) {
    const QUrl url = error.url();
    const QList<QSslCertificate> chain = error.certificateChain();
    const QByteArray digest = chain.isEmpty() ? QByteArray()
                                              : QCryptographicHash::hash(chain.constFirst().toDer(),
                                                                         QCryptographicHash::Sha256)
                                                    .toHex();
    return url.host().toUtf8() + ':' + QByteArray::number(url.port(443)) + ' ' + digest;
}

} // namespace

WebEngineCertificates::WebEngineCertificates(QWebEnginePage* page, QSet<QByteArray>& trusted)
    : QObject(page), m_page(page), m_trusted(trusted) {
    connect(page, &QWebEnginePage::certificateError, this, &WebEngineCertificates::onError);
    connect(page, &QWebEnginePage::loadFinished, this,
            [this] { QTimer::singleShot(0, this, &WebEngineCertificates::explain); });
}

void WebEngineCertificates::onError(QWebEngineCertificateError error) {
    const QByteArray key = certificateKey(error);
    if (error.isOverridable() && m_trusted.contains(key)) {
        error.acceptCertificate();
        return;
    }
    // A part of a page (its icon, a picture) goes without a word, as the
    // page's own failed loads do; only the page itself is explained.
    if (error.url() != m_requested) {
        error.rejectCertificate();
        return;
    }
    m_address = error.url();
    m_certificate = key;
    m_goOn.clear();
    if (error.isOverridable())
        m_goOn = CertificateErrorPage::goOnScheme() + QLatin1Char(':') +
                 QString::number(QRandomGenerator::system()->generate64(), 16);
    // The explanation is a load of its own, made once the engine has ended
    // the refused one.
    m_explanation = CertificateErrorPage::html(m_address.host(), error, m_goOn);
    error.rejectCertificate();
}

void WebEngineCertificates::explain() {
    if (m_explanation.isEmpty() || !m_page)
        return;
    const QString html = std::exchange(m_explanation, QString());
    // Without the site's address as its base: a page of the program's own
    // is of no site, and the engine does not let one pose as a site it
    // keeps in processes of their own.
    m_explaining = true;
    m_page->setHtml(html);
}

QUrl WebEngineCertificates::shownAddress() const {
    return m_shown ? m_address : QUrl();
}

bool WebEngineCertificates::takeNavigation(const QUrl& url, QWebEnginePage::NavigationType type) {
    if (url.scheme() != CertificateErrorPage::goOnScheme()) {
        m_shown = m_explaining && url.scheme() == QLatin1String("data");
        m_explaining = false;
        m_requested = url;
        return false;
    }
    if (type == QWebEnginePage::NavigationTypeLinkClicked && !m_goOn.isEmpty() &&
        url.toString() == m_goOn) {
        m_trusted.insert(m_certificate);
        m_goOn.clear();
        const QUrl address = m_address;
        QTimer::singleShot(0, this, [this, address] {
            if (m_page)
                m_page->load(address);
        });
    }
    return true;
}
