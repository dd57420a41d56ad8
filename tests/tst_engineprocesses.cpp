// Which renderer process shows which window, with the engine set up as the
// program sets it up: windows of one site share a renderer, windows of
// different sites never do.

#include "BrowserWindowProbe.h"
#include "HttpServer.h"
#include "PageFrame.h"
#include "TestProfile.h"
#include "WaitUntil.h"

#include "browser/EngineSetup.h"
#include "browser/WebEngine.h"
#include "shell/AppInfo.h"
#include "shell/ChildWindows.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QTest>

#include <memory>

class tst_engineprocesses : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<frmMain> m_frame;

    // Opens a window at the address, waits until its page has loaded, and
    // gives the id of the renderer process that shows it.
    static qint64 rendererOf(const QString& address, const QString& caption) {
        frmBrowser* window = ChildWindows::openPage(address);
        BrowserWindowProbe probe(window);
        auto* engine = qobject_cast<WebEngine*>(probe.engine());
        if (!engine || !waitUntil(
                           [&] {
                               return !probe.timer()->isActive() && probe.caption() == caption &&
                                      engine->rendererPid() > 0;
                           },
                           20000)) {
            qWarning("window at %s has caption %s", qPrintable(address),
                     qPrintable(probe.caption()));
            return -1;
        }
        return engine->rendererPid();
    }

    QString at(const char* host, const char* path) const {
        QUrl url = m_server->url(QLatin1String(path));
        url.setHost(QLatin1String(host));
        return url.toString();
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<HttpServer>();
        m_server->route(QStringLiteral("/a"),
                        QByteArray("<html><head><title>A</title></head><body>A</body></html>"));
        m_server->route(QStringLiteral("/b"),
                        QByteArray("<html><head><title>B</title></head><body>B</body></html>"));
        m_profile = std::make_unique<TestProfile>();
        m_frame = showPageFrame();
        QVERIFY(m_frame);
    }

    void cleanupTestCase() {
        m_frame.reset();
        m_profile.reset();
    }

    void windowsOfOneSiteShareARenderer() {
        const qint64 first = rendererOf(at("127.0.0.1", "/a"), QStringLiteral("A"));
        const qint64 second = rendererOf(at("127.0.0.1", "/b"), QStringLiteral("B"));
        const qint64 third = rendererOf(at("127.0.0.1", "/a"), QStringLiteral("A"));
        QVERIFY(first > 0);
        QCOMPARE(second, first);
        QCOMPARE(third, first);
        const qint64 home = rendererOf(AppInfo::homePageAddress(), QStringLiteral("Skyloft"));
        const qint64 homeAgain = rendererOf(AppInfo::homePageAddress(), QStringLiteral("Skyloft"));
        QVERIFY(home > 0);
        QCOMPARE(homeAgain, home);
    }

    void differentSitesNeverShare() {
        const qint64 numeric = rendererOf(at("127.0.0.1", "/a"), QStringLiteral("A"));
        const qint64 named = rendererOf(at("localhost", "/a"), QStringLiteral("A"));
        const qint64 home = rendererOf(AppInfo::homePageAddress(), QStringLiteral("Skyloft"));
        QVERIFY(numeric > 0 && named > 0 && home > 0);
        QVERIFY(named != numeric);
        QVERIFY(home != numeric);
        QVERIFY(home != named);
    }
};

int main(int argc, char* argv[]) {
    TestProfile::prepareProcess();
    registerEngineSchemes();
    // The engine as the program starts it. The test profile's engine flags
    // come by the environment, which would override every argument; they
    // go on the command line instead, before the program's own.
    QByteArrayList testFlags{"--webEngineArgs"};
    testFlags += qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::vector<char*> withFlags(argv, argv + argc);
    for (QByteArray& flag : testFlags)
        withFlags.push_back(flag.data());
    EngineArguments arguments(int(withFlags.size()), withFlags.data());
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setQuitOnLastWindowClosed(false);
    tst_engineprocesses test;
    // The test's own options only: the engine's settings follow them.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engineprocesses.moc"
