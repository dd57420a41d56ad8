#pragma once

#include <QCoreApplication>
#include <QString>

class QWebEngineCertificateError;

// The page shown in place of a site whose certificate the engine rejected:
// which host, why in words, and, where the engine lets the user past, the
// deliberate step past it.
class CertificateErrorPage {
    Q_DECLARE_TR_FUNCTIONS(CertificateErrorPage)

public:
    // The scheme of the step past the error. The engine hands an address of
    // a scheme it does not know to the page only after the user's own click
    // or key, and no page can make that up.
    static QString goOnScheme() { return QStringLiteral("skyloft-go-on"); }

    // The page as HTML; `goOnAddress` is empty where there is no way past.
    static QString html(const QString& host, const QWebEngineCertificateError& error,
                        const QString& goOnAddress);
    // Why the certificate was rejected, in words.
    static QString reason(const QWebEngineCertificateError& error);
};
