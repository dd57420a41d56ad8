// Which renderer process shows which window, with the engine set up as the
// program sets it up: every window has a renderer of its own, whether it
// shows the same site as another or not, so that a page that hangs takes
// no other window with it.

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "TestRoot.h"
#include "WaitUntil.h"

#include "common/AppInfo.h"
#include "engine/EngineSetup.h"
#include "engine/WebEngine.h"

#include <QApplication>
#include <QTest>

class tst_engineprocesses : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    // Opens a window at the address, waits until its page has loaded, and
    // gives the id of the renderer process that shows it.
    qint64 rendererOf(const QString& address, const QString& caption) {
        frmBrowser* window = openWindow(address);
        auto* engine = qobject_cast<WebEngine*>(BrowserWindowProbe(window).engine());
        if (!engine || !waitLoaded(window, caption) ||
            !waitUntil([&] { return engine->rendererPid() > 0; }, loadTimeout)) {
            qWarning("window at %s has caption %s", qPrintable(address),
                     qPrintable(BrowserWindowProbe(window).caption()));
            return -1;
        }
        return engine->rendererPid();
    }

    QString at(const char* host, const char* path) const {
        QUrl url = server().url(QLatin1String(path));
        url.setHost(QLatin1String(host));
        return url.toString();
    }

private slots:
    void initTestCase() {
        server().route(QStringLiteral("/a"),
                       QByteArray("<html><head><title>A</title></head><body>A</body></html>"));
        server().route(QStringLiteral("/b"),
                       QByteArray("<html><head><title>B</title></head><body>B</body></html>"));
        startTest();
        QVERIFY(openFrame());
    }

    void cleanupTestCase() { endTest(); }

    void windowsOfOneSiteDoNotShare() {
        const qint64 first = rendererOf(at("127.0.0.1", "/a"), QStringLiteral("A"));
        const qint64 second = rendererOf(at("127.0.0.1", "/b"), QStringLiteral("B"));
        const qint64 third = rendererOf(at("127.0.0.1", "/a"), QStringLiteral("A"));
        QVERIFY(first > 0 && second > 0 && third > 0);
        QVERIFY(second != first);
        QVERIFY(third != first);
        QVERIFY(third != second);
        const qint64 home = rendererOf(AppInfo::homePageAddress(), QStringLiteral("Skyloft"));
        const qint64 homeAgain = rendererOf(AppInfo::homePageAddress(), QStringLiteral("Skyloft"));
        QVERIFY(home > 0 && homeAgain > 0);
        QVERIFY(homeAgain != home);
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
    TestRoot root;
    tst_engineprocesses test;
    // The test's own options only: the engine's settings follow them.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engineprocesses.moc"
