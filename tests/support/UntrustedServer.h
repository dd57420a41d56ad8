#pragma once

#include <QSslServer>
#include <QString>
#include <QTemporaryDir>

// A loopback HTTPS server whose certificate no one vouches for, made with
// the openssl command when it starts. Every request gets a page titled
// "Secret".
class UntrustedServer {
public:
    // False when the certificate could not be made (no openssl) or the
    // server could not listen.
    bool start(const QString& subject, const QString& names);
    QString address() const;

    // Requests that got past the handshake.
    int requests = 0;

private:
    QTemporaryDir m_dir;
    QSslServer m_server;
};
