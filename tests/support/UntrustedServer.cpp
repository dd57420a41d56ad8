/*
 * Makes a throw-away certificate with the openssl command, then answers over TLS on a loopback
 * port with one fixed page. The address holds the port that the system picked, so it is of use
 * only after a successful start.
 */
#include "UntrustedServer.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QTcpSocket>

bool UntrustedServer::start(const QString& subject, const QString& names) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty() || !m_dir.isValid())
        return false;
    QProcess make;
    make.start(openssl,
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-subj"), subject, QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=") + names, QStringLiteral("-keyout"),
                m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                m_dir.filePath(QStringLiteral("cert.pem"))});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        return false;
    QFile keyFile(m_dir.filePath(QStringLiteral("key.pem")));
    if (!keyFile.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    // No readable certificate gives a null one here, which the return below turns into false.
    tls.setLocalCertificate(
        QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("cert.pem"))).value(0));
    m_server.setSslConfiguration(tls);
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                ++requests;
                // The connection stays open, so the length alone tells where the page ends: 7 + 6
                // + 8 = 21 bytes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                              "Content-Length: 21\r\n\r\n<title>Secret</title>");
            });
    });
    return !tls.localCertificate().isNull() && m_server.listen(QHostAddress::LocalHost, 0);
}

QString UntrustedServer::address() const {
    return QStringLiteral("https://127.0.0.1:%1/secret").arg(m_server.serverPort());
}
