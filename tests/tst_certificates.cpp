#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

// A loopback HTTPS server whose certificate no one vouches for, made with
// the openssl command for each case.
class UntrustedServer {
public:
    // False when the certificate could not be made.
    bool start(const QString& subject, const QString& names) {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty() || !m_dir.isValid())
            return false;
        QProcess make;
        make.start(openssl,
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), subject,
                    QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + names,
                    QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")),
                    QStringLiteral("-out"), m_dir.filePath(QStringLiteral("cert.pem"))});
        if (!make.waitForFinished(60000) || make.exitCode() != 0)
            return false;
        QFile keyFile(m_dir.filePath(QStringLiteral("key.pem")));
        if (!keyFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        tls.setLocalCertificate(
            QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("cert.pem"))).value(0));
        m_server.setSslConfiguration(tls);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Content-Length: 21\r\n\r\n<title>Secret</title>");
                });
        });
        return !tls.localCertificate().isNull() && m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString address() const {
        return QStringLiteral("https://127.0.0.1:%1/secret").arg(m_server.serverPort());
    }

    int requests = 0;

private:
    QTemporaryDir m_dir;
    QSslServer m_server;
};

// A site whose certificate the engine rejects: the window says which host
// and why, keeps the address, and goes on to the site only when the user
// takes the second step, for this run only.
class CertificatesTest : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    static QString pageText(frmBrowser* window, const char* id) {
        return WebEnginePageTools::runScript(
                   BrowserWindowProbe(window).engine(),
                   QStringLiteral("(document.getElementById('%1') || {}).textContent || ''")
                       .arg(QLatin1String(id)))
            .toString();
    }

private slots:
    void init() {
        startTest();
        QVERIFY(openFrame());
    }
    void cleanup() { endTest(); }

    void explainedAndPassedOnlyByTheUser() {
        UntrustedServer server;
        QVERIFY2(server.start(QStringLiteral("/CN=127.0.0.1"), QStringLiteral("IP:127.0.0.1")),
                 "needs openssl to make a certificate");

        frmBrowser* window = openWindow(server.address());
        QVERIFY(window);
        QVERIFY(waitLoaded(window, QStringLiteral("This connection is not private")));
        BrowserWindowProbe probe(window);
        QCOMPARE(probe.addressBox()->currentText(), server.address());
        QVERIFY2(pageText(window, "what").contains(QStringLiteral("127.0.0.1")),
                 qPrintable(pageText(window, "what")));
        QVERIFY2(pageText(window, "why").contains(QStringLiteral("unknown issuer")),
                 qPrintable(pageText(window, "why")));
        QCOMPARE(server.requests, 0);

        // The second step, by the user's keys, loads the site: into the
        // page, Tab to the step, Enter.
        QCOMPARE(pageText(window, "go-on"), QStringLiteral("Go on to 127.0.0.1 (unsafe)"));
        const QWidget* page = probe.engineArea();
        QVERIFY(WebEnginePageTools::clickAt(probe.engine(),
                                            QPoint(page->width() - 20, page->height() - 20)));
        FrontDoor::key(window, Qt::Key_Tab);
        QTRY_COMPARE(WebEnginePageTools::runScript(probe.engine(),
                                                   QStringLiteral("document.activeElement.id"))
                         .toString(),
                     QStringLiteral("go-on"));
        FrontDoor::key(window, Qt::Key_Return);
        QVERIFY(waitLoaded(window, QStringLiteral("Secret")));
        QCOMPARE(probe.addressBox()->currentText(), server.address());
        QVERIFY(server.requests > 0);

        // For the rest of the run, that certificate is trusted there.
        frmBrowser* again = openWindow(server.address());
        QVERIFY(waitLoaded(again, QStringLiteral("Secret")));
    }

    // A script of the explanation's own page cannot take the step: only the
    // user's own click or key counts.
    void aPageCannotGoOnByItself() {
        UntrustedServer server;
        QVERIFY2(server.start(QStringLiteral("/CN=127.0.0.1"), QStringLiteral("IP:127.0.0.1")),
                 "needs openssl to make a certificate");
        frmBrowser* window = openWindow(server.address());
        QVERIFY(window);
        QVERIFY(waitLoaded(window, QStringLiteral("This connection is not private")));
        WebEnginePageTools::runScript(BrowserWindowProbe(window).engine(),
                                      QStringLiteral("document.getElementById('go-on').click()"));
        QVERIFY(waitLoaded(window, QStringLiteral("This connection is not private")));
        quietFor(Quiet::kEngineRoundTripMs, "no request follows a script's click");
        QCOMPARE(server.requests, 0);
    }
};

SKYLOFT_TEST_MAIN(CertificatesTest)
#include "tst_certificates.moc"
