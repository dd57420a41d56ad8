#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineCertificateError;

// A page's answer to a certificate the engine rejects: the page of the
// program's own that says why, in the page's place, with the address kept;
// and the user's deliberate step past it, where the engine allows one,
// which trusts that certificate for that host until the program ends.
class WebEngineCertificates : public QObject {
    Q_OBJECT
public:
    // `trusted` holds the certificates the user went on with in this run,
    // shared by every page.
    WebEngineCertificates(QWebEnginePage* page, QSet<QByteArray>& trusted);

    // Told of every navigation of the page's main frame. True when it is
    // the step past the error, or looks like one; it is then the caller's
    // to refuse.
    bool takeNavigation(const QUrl& url, QWebEnginePage::NavigationType type);
    // The address whose certificate the page explains now; empty while it
    // shows anything else.
    QUrl shownAddress() const;

private:
    void onError(QWebEngineCertificateError error);
    void explain();

    QPointer<QWebEnginePage> m_page;
    QSet<QByteArray>& m_trusted;
    // The address the page asked for last.
    QUrl m_requested;
    // The error the page shows now.
    QUrl m_address;
    QByteArray m_certificate;
    QString m_goOn;
    // The page that explains it, until the refused load has ended.
    QString m_explanation;
    bool m_explaining = false; // its load is asked for
    bool m_shown = false;      // its load is the page's last
};
