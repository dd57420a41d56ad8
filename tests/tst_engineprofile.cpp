#include "TestMain.h"

#include "RawHttpServer.h"
#include "browser/BrowserEngine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

// The engine's profile is kept on disk: what a page stored in one run of
// the program is there in the next. Each run is a process of its own, this
// same test program running only childSession().
class tst_engineprofile : public QObject {
    Q_OBJECT

private:
    // Runs one session in a new process; the server keeps answering while
    // it runs.
    static bool runSession(const QString& profileDir, const QUrl& url, const QString& title) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKYLOFT_TEST_SESSION_PROFILE"), profileDir);
        env.insert(QStringLiteral("SKYLOFT_TEST_SESSION_URL"), url.toString());
        env.insert(QStringLiteral("SKYLOFT_TEST_SESSION_TITLE"), title);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childSession")});
        if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 90000)) {
            child.kill();
            child.waitForFinished();
            return false;
        }
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

private slots:
    void cookiesCacheAndStorageSurviveARestart() {
        RawHttpServer server;
        const QByteArray noStore = "Cache-Control: no-store\r\n";
        server.route(
            QStringLiteral("/write"),
            {RawHttpServer::response("text/html",
                                     "<script src='/cached.js'></script><script>"
                                     "localStorage.setItem('kept', 'stored');"
                                     "document.title = 'written ' + window.cachedValue;</script>",
                                     noStore + "Set-Cookie: kept=yes; Max-Age=86400; Path=/\r\n")});
        server.route(QStringLiteral("/cached.js"),
                     {RawHttpServer::response("text/javascript", "window.cachedValue = 'cached';",
                                              "Cache-Control: max-age=86400\r\n")});
        server.route(QStringLiteral("/read"),
                     {RawHttpServer::response(
                         "text/html",
                         "<script src='/cached.js'></script><script>"
                         "document.title = 'read ' + localStorage.getItem('kept') + ' ' +"
                         " window.cachedValue;</script>",
                         noStore)});
        QTemporaryDir profile;

        QVERIFY(runSession(profile.path(), server.url(QStringLiteral("/write")),
                           QStringLiteral("written cached")));
        QCOMPARE(server.hits(QStringLiteral("/cached.js")), 1);

        QVERIFY(runSession(profile.path(), server.url(QStringLiteral("/read")),
                           QStringLiteral("read stored cached")));
        // The script came from the disk cache, and the cookie went along.
        QCOMPARE(server.hits(QStringLiteral("/cached.js")), 1);
        const QList<QByteArray> reads = server.requestHeads(QStringLiteral("/read"));
        QCOMPARE(reads.size(), 1);
        QVERIFY2(reads.first().contains("Cookie: kept=yes"), reads.first().constData());
    }

    // One run of the program: loads a page and waits for its title.
    void childSession() {
        const QString profile = qEnvironmentVariable("SKYLOFT_TEST_SESSION_PROFILE");
        if (profile.isEmpty())
            QSKIP("runs only as a session of cookiesCacheAndStorageSurviveARestart");
        // The engine reads the user's folders when its profile is first made,
        // which is below.
        qputenv("XDG_DATA_HOME", (profile + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (profile + QStringLiteral("/cache")).toLocal8Bit());
        auto host = std::make_unique<QWidget>();
        BrowserEngine* engine = testRoot().createEngine(host.get());
        host->show();
        engine->navigate(qEnvironmentVariable("SKYLOFT_TEST_SESSION_URL"));
        QTRY_COMPARE_WITH_TIMEOUT(engine->locationName(),
                                  qEnvironmentVariable("SKYLOFT_TEST_SESSION_TITLE"), 20000);
    }
};

SKYLOFT_TEST_MAIN(tst_engineprofile)
#include "tst_engineprofile.moc"
