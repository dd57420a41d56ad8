/*
 * Writes the page that stands in for a site with a rejected certificate. html() puts together the
 * heading, the host and the sentence from reason(), then ends with either a refusal or a link
 * onward, depending on whether it was given an address for that link. Texts are escaped as they
 * enter the markup, so reason() itself returns plain text.
 */
#include "engine/CertificateErrorPage.h"

#include <QWebEngineCertificateError>

QString CertificateErrorPage::reason(const QWebEngineCertificateError& error) {
    switch (error.type()) {
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return tr("The certificate was made out for another name.");
    case QWebEngineCertificateError::CertificateDateInvalid:
        return tr("The certificate has expired or is not valid yet.");
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return tr("The certificate was issued by an unknown issuer that this computer does not "
                  "trust.");
    case QWebEngineCertificateError::CertificateRevoked:
        return tr("The certificate has been revoked by its issuer.");
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
    case QWebEngineCertificateError::CertificateWeakKey:
        return tr("The certificate is protected by weak cryptography.");
    // Kinds of error without a sentence of their own show the engine's description, so the user
    // still gets a reason.
    default:
        return tr("The certificate is not valid (%1).").arg(error.description());
    }
}

QString CertificateErrorPage::html(const QString& host, const QWebEngineCertificateError& error,
                                   const QString& goOnAddress) {
    const QString title = tr("This connection is not private");
    // All four values go into one arg() call, which replaces the markers in a single pass: a "%1"
    // inside a value stays as it is. Chained calls would search the values already put in. The
    // host is inserted before escaping, so the escape covers it too.
    QString page = QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                                  "<title>%2</title></head><body>"
                                  "<h1>%2</h1><p id=\"what\">%3</p><p id=\"why\">%4</p>")
                       //: The language of the built-in pages, as an HTML lang attribute.
                       .arg(tr("en"), title.toHtmlEscaped(),
                            tr("Skyloft did not open %1: its certificate, which should prove "
                               "that the site is %1, was rejected.")
                                .arg(host)
                                .toHtmlEscaped(),
                            reason(error).toHtmlEscaped());
    if (goOnAddress.isEmpty()) {
        page += QStringLiteral("<p id=\"no-way\">%1</p>")
                    .arg(tr("This site does not allow going on to it with a certificate like "
                            "this.")
                             .toHtmlEscaped());
    } else {
        // Escaping also turns double quotes into &quot;, so the address cannot end the href
        // attribute early; the browser turns &amp; back into & when it reads the link.
        page += QStringLiteral("<p>%1</p><p><a id=\"go-on\" href=\"%2\">%3</a></p>")
                    .arg(tr("Someone may be trying to pass another site off as this one. Go on "
                            "only if you know why its certificate is not valid.")
                             .toHtmlEscaped(),
                         goOnAddress.toHtmlEscaped(),
                         tr("Go on to %1 (unsafe)").arg(host).toHtmlEscaped());
    }
    return page + QStringLiteral("</body></html>");
}
