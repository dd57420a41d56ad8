/*
 * Loads pages from a local HTTP server, and one from a local TLS server, that make the engine
 * raise a question or refuse to go on, then checks what was asked and what the page's title says
 * afterwards. Routes are set once for the whole run, while the host widget, its engine and the
 * scripted questions are made anew before each test and data row. Log-in answers lie ready before
 * the load starts; a permission question arrives as a signal, and the test answers it by a call.
 * The titles carry the results back, since the pages' scripts write their outcome there.
 */
#include "TestMain.h"

#include "HttpServer.h"
#include "Quiet.h"
#include "ScriptedQuestions.h"
#include "WebEnginePageTools.h"
#include "browser/BrowserEngine.h"
#include "engine/WebEngineShared.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// Lets a Kind travel through the data table: addColumn() and QFETCH work by meta type and do not
// compile for an undeclared one.
Q_DECLARE_METATYPE(SitePermissions::Kind)

// What a page may ask of the engine beyond a page: a log-in, trust in a
// bad certificate, and permissions for devices and notifications.
class tst_enginerequests : public QObject {
    Q_OBJECT

private:
    HttpServer m_server;
    std::unique_ptr<QWidget> m_host;
    BrowserEngine* m_engine = nullptr;
    // Borrowed: init() gives the object away to the shared engine, so this pointer only sets
    // answers and reads questions back until the next init() replaces it.
    ScriptedQuestions* m_questions = nullptr;

private slots:
    void initTestCase() {
        // The first request carries no credentials and gets the 401, whose challenge makes the
        // engine ask; the repeated request with the right pair gets the page titled Inside. The
        // line breaks around the header make the match cover its whole value.
        m_server.route(QStringLiteral("/vault"), [](const QByteArray& request) {
            // user:secret
            if (request.contains("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"))
                return HttpServer::Response{200, "text/html", "<title>Inside</title>", 0, {}};
            return HttpServer::Response{401,
                                        "text/html",
                                        "<title>Locked</title>",
                                        0,
                                        {{"WWW-Authenticate", "Basic realm=\"The Vault\""}}};
        });
        // Takes no log-in at all, not even the one the engine remembers.
        m_server.route(QStringLiteral("/sealed"),
                       HttpServer::Response{401,
                                            "text/html",
                                            "<title>Sealed</title>",
                                            0,
                                            {{"WWW-Authenticate", "Basic realm=\"The Seal\""}}});
        // Code 1 is the Geolocation API's "permission denied", so a refusal ends as "refused 1". A
        // position that merely could not be found would give code 2 and so a different title.
        m_server.route(
            QStringLiteral("/geolocation"),
            QByteArray("<title>asking</title><script>navigator.geolocation.getCurrentPosition("
                       "function() { document.title = 'granted'; },"
                       "function(e) { document.title = 'refused ' + e.code; });</script>"));
        m_server.route(QStringLiteral("/notifications"),
                       QByteArray("<title>asking</title><script>Notification.requestPermission()"
                                  ".then(function(p) { document.title = p; });</script>"));
    }

    void init() {
        auto questions = std::make_unique<ScriptedQuestions>();
        // Has to be taken before the move below, which leaves the unique_ptr empty.
        m_questions = questions.get();
        testRoot().engineShared().setQuestions(std::move(questions));
        m_host = std::make_unique<QWidget>();
        m_engine = testRoot().createEngine(m_host.get());
        m_host->show();
    }

    // Qt Test calls this after a failed test too, so the old host is gone before init() makes the
    // next one.
    void cleanup() { m_host.reset(); }

    void logInWhenTheSiteAsks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("realm");
        QTest::addColumn<QString>("title");
        QTest::newRow("user logs in") << "/vault" << true << "The Vault"
                                      << "Inside";
        QTest::newRow("user declines") << "/sealed" << false << "The Seal"
                                       << "Sealed";
    }
    void logInWhenTheSiteAsks() {
        QFETCH(QString, path);
        QFETCH(bool, answer);
        QFETCH(QString, realm);
        QFETCH(QString, title);
        // The answers must be set before the load, because the question comes up while
        // loadTitled() is still waiting for the title.
        m_questions->logIn = answer;
        m_questions->user = QStringLiteral("user");
        m_questions->password = QStringLiteral("secret");
        QVERIFY(WebEnginePageTools::loadTitled(m_engine, m_server.address(path), title));
        // Exactly one question in both rows: accepted credentials are not asked for again, and
        // declining shows the body of the 401 instead of asking once more.
        QCOMPARE(m_questions->logInQuestions.size(), 1);
        QCOMPARE(m_questions->logInQuestions.first().site, QStringLiteral("127.0.0.1"));
        QCOMPARE(m_questions->logInQuestions.first().realm, realm);
        QVERIFY(m_questions->logInQuestions.first().plainText);
    }

    void badCertificateIsRefused() {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            QSKIP("needs openssl to make a certificate");
        QTemporaryDir dir;
        QProcess make;
        // A self-signed certificate whose name and dates both fit the server, so the missing
        // trusted issuer is what makes it bad. "-nodes" leaves the key unencrypted, as it is read
        // below without a passphrase.
        make.start(openssl,
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                    QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                    QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem"))});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        // value(0) gives a null certificate when the file holds none, which the check below
        // catches before the server starts.
        tls.setLocalCertificate(
            QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem"))).value(0));
        QVERIFY(!tls.localCertificate().isNull());

        QSslServer server;
        server.setSslConfiguration(tls);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        int handshakes = 0;
        int requests = 0;
        connect(&server, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
        // QSslServer queues a connection here only once its handshake is done, so an engine that
        // refuses the certificate may never get this far. The reply is there to make a wrongly
        // accepted one visible.
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [&requests, socket] {
                    socket->readAll();
                    ++requests;
                    // The length must match the body: 7 for the opening tag, 6 for "Secret" and 8
                    // for the closing tag make 21.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Content-Length: 21\r\n\r\n<title>Secret</title>");
                });
            }
        });

        m_engine->navigate(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort()));
        // The handshake is awaited first; otherwise an engine that had not begun to load would
        // pass the busy() check at once.
        QTRY_VERIFY_WITH_TIMEOUT(handshakes > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->busy(), 20000);
        // A request that must not come gives nothing to wait for, so the test allows it time to
        // arrive before counting.
        quietFor(Quiet::kEngineRoundTripMs, "no request follows the refused handshake");
        QCOMPARE(requests, 0);
        QVERIFY(m_engine->locationName() != QLatin1String("Secret"));
    }

    // The page waits for the window's answer and reads it.
    void permissionsWaitForTheAnswer_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<SitePermissions::Kind>("kind");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("title");
        QTest::newRow("location refused")
            << "/geolocation" << SitePermissions::Kind::Location << false << "refused 1";
        QTest::newRow("notifications refused")
            << "/notifications" << SitePermissions::Kind::Notifications << false << "denied";
        QTest::newRow("notifications granted")
            << "/notifications" << SitePermissions::Kind::Notifications << true << "granted";
    }
    void permissionsWaitForTheAnswer() {
        QFETCH(QString, path);
        QFETCH(SitePermissions::Kind, kind);
        QFETCH(bool, allow);
        QFETCH(QString, title);
        QStringList asked;
        // Connected before the load, because the page's script asks as soon as it runs. A QCOMPARE
        // that fails in here leaves only the lambda, but still marks the test as failed.
        connect(m_engine, &BrowserEngine::permissionQuestion, this,
                [&](const QString& site, SitePermissions::Kind askedKind) {
                    asked << site;
                    QCOMPARE(askedKind, kind);
                });
        QVERIFY(WebEnginePageTools::loadTitled(m_engine, m_server.address(path),
                                               QStringLiteral("asking")));
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 20000);
        QCOMPARE(asked.first(), SitePermissions::siteOf(m_server.url(QStringLiteral("/"))));
        // With the question raised but unanswered, the title must be unchanged; a default answer
        // given by the engine would already have replaced it.
        QCOMPARE(m_engine->locationName(), QStringLiteral("asking"));
        m_engine->answerPermission(asked.first(), kind, allow);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->locationName(), title, 20000);
        // The next run's engine has kept nothing of this one.
        testRoot().engineShared().forgetPermission(asked.first(), kind);
    }
};

SKYLOFT_TEST_MAIN(tst_enginerequests)
#include "tst_enginerequests.moc"
