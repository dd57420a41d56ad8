#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "engine/EngineDebugAddresses.h"
#include "engine/WebEngine.h"

#include <QPointer>
#include <QUrl>

#include <signal.h>

// Chromium's debug addresses crash, hang or kill the engine's processes,
// some of them the program's own. Whichever road one comes by, the engine
// must never act on it: the window stays as it was and goes on loading.
class DebugAddressesTest : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    QPointer<frmBrowser> m_window;

    static bool settled(frmBrowser* window) {
        return waitUntil([window] { return idle(window); }, loadTimeout);
    }

    WebEngine* engine() const {
        return qobject_cast<WebEngine*>(BrowserWindowProbe(m_window).engine());
    }

    // The text comes from the clipboard: some spellings hold characters no
    // key gives. The site list window that the first page showed has taken
    // the activation; the user comes back first.
    void enter(const QString& text) {
        QVERIFY(FrontDoor::activate(m_window));
        QVERIFY(FrontDoor::pasteAddress(BrowserWindowProbe(m_window).addressBox(), text));
        FrontDoor::key(m_window, Qt::Key_Return);
    }

    // A page of the loopback site that sends the window to `text` by the
    // road: a link the user clicks, or a script that sets its location.
    QString pageFor(const QString& road, const QString& text) const {
        return address(QLatin1Char('/') + road + QStringLiteral("?to=") +
                       QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding)));
    }

    static HttpServer::Response pageAnswer(const QByteArray& request, bool script) {
        const QByteArray target = request.split(' ').value(1);
        const QByteArray to = QByteArray::fromBase64(target.mid(target.indexOf("?to=") + 4),
                                                     QByteArray::Base64UrlEncoding);
        // The address goes into the page as a script string, every
        // character escaped.
        QByteArray literal = "'";
        for (QChar c : QString::fromUtf8(to))
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
        literal += "'";
        QByteArray body = "<html><head><title>Road</title></head>"
                          "<body style='margin-left:260px'>"
                          "<a id=l href='#' style='font-size:60px'>go</a><script>"
                          "document.getElementById('l').href = " +
                          literal + ";";
        if (script)
            body += "addEventListener('load', function() { setTimeout(function() {"
                    " location = " +
                    literal + "; }, 0); });";
        body += "</script></body></html>";
        return HttpServer::Response{200, "text/html; charset=utf-8", body, 0, {}};
    }

private slots:
    void initTestCase() {
        server().route(QStringLiteral("/ok"),
                       QByteArray("<html><head><title>Fine</title></head><body>ok</body></html>"));
        server().route(QStringLiteral("/link"),
                       [](const QByteArray& request) { return pageAnswer(request, false); });
        server().route(QStringLiteral("/script"),
                       [](const QByteArray& request) { return pageAnswer(request, true); });
        startTest();
        m_window = openWindow(QStringLiteral("/ok"));
        QVERIFY(waitLoaded(m_window, QStringLiteral("Fine")));
    }

    void cleanupTestCase() { endTest(); }

    void knowsEverySpelling_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("debug");
        const char* const debug[] = {
            "chrome://gpucrash",
            "chrome://gpuhang",
            "chrome://gpuclean",
            "chrome://inducebrowsercrashforrealz",
            "chrome://crash",
            "chrome://kill",
            "chrome://hang",
            "chrome://shorthang",
            "chrome://memory-exhaust",
            "chrome://quit",
            "chrome://restart",
            "chrome://uithreadhang",
            "CHROME://GPUCRASH",
            "chrome://GpuCrash/",
            "chrome://gpucrash//",
            "chrome:gpucrash",
            "chrome:///gpucrash",
            "chrome://gpu%63rash",
            "chrome://gpucrash:80/",
            "chrome://user@gpucrash/",
            "chrome://gpucrash/?x#y",
            "chrome://crash/use-after-free",
            "  chrome://kill  ",
            "about:gpucrash",
            "ABOUT:KILL",
            "about:crash/",
            "view-source:chrome://gpucrash",
            "VIEW-SOURCE:view-source:about:kill",
        };
        for (const char* text : debug)
            QTest::newRow(text) << QString::fromUtf8(text) << true;
        QTest::newRow("full-width letters")
            << QStringLiteral("chrome://\uff47\uff50\uff55\uff43\uff52\uff41\uff53\uff48") << true;

        const char* const pages[] = {
            "http://127.0.0.1/crash",
            "http://crash/",
            "https://kill.example/",
            "crash",
            "chrome://gpu",
            "chrome://version",
            "chrome://crashes",
            "chrome://killer",
            "chrome://gpucrash-report",
            "about:blank",
            "view-source:http://127.0.0.1/gpucrash",
            "javascript:location='chrome://crash'",
            "file:///chrome://crash",
            "skyloft://home/",
            "",
        };
        for (const char* text : pages)
            QTest::newRow(text) << QString::fromUtf8(text) << false;
    }

    // The addresses go through the same completion as a typed address.
    void knowsEverySpelling() {
        QFETCH(QString, text);
        QFETCH(bool, debug);
        QCOMPARE(isEngineDebugAddress(QUrl::fromUserInput(text)), debug);
    }

    void neverReachesTheEngine_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("text");
        const char* const texts[] = {
            "chrome://gpucrash",       "chrome://inducebrowsercrashforrealz",
            "chrome://gpuhang",        "chrome://crash",
            "chrome://kill",           "chrome://hang",
            "chrome://memory-exhaust", "chrome://quit",
            "CHROME://KILL/",          "chrome:kill",
            "chrome://%6Bill",         "view-source:chrome://kill",
        };
        for (const char* road : {"typed", "link", "script"})
            for (const char* text : texts)
                QTest::addRow("%s %s", road, text)
                    << QString::fromLatin1(road) << QString::fromLatin1(text);
        // A page cannot even ask for these: Chromium puts its page for
        // blocked addresses in place of an "about:" address that a page
        // opens, before any hook hears of it.
        QTest::newRow("typed about:kill")
            << QStringLiteral("typed") << QStringLiteral("about:kill");
        QTest::newRow("typed full-width kill")
            << QStringLiteral("typed") << QStringLiteral("chrome://\uff4b\uff49\uff4c\uff4c");
    }

    // The program is still running when each case ends; the renderer that
    // showed the page goes on showing it.
    void neverReachesTheEngine() {
        QFETCH(QString, road);
        QFETCH(QString, text);
        QVERIFY(m_window);
        const bool typed = road == QLatin1String("typed");
        const QString title = typed ? QStringLiteral("Fine") : QStringLiteral("Road");
        enter(typed ? address(QStringLiteral("/ok")) : pageFor(road, text));
        QVERIFY(waitLoaded(m_window, title));
        const qint64 renderer = engine()->rendererPid();
        QVERIFY(renderer > 0);

        if (typed)
            enter(text);
        else if (road == QLatin1String("link"))
            QVERIFY(WebEnginePageTools::click(engine(), QStringLiteral("#l")));
        // A navigation the click or the script started, if any, has had the
        // time to start by the time a script run after it answers.
        QCOMPARE(
            WebEnginePageTools::runScript(engine(), QStringLiteral("document.title")).toString(),
            title);
        QVERIFY(settled(m_window));
        QCOMPARE(BrowserWindowProbe(m_window).caption(), title);
        QCOMPARE(engine()->rendererPid(), renderer);
        QCOMPARE(::kill(pid_t(renderer), 0), 0);

        enter(address(QStringLiteral("/ok")));
        QVERIFY(waitLoaded(m_window, QStringLiteral("Fine")));
    }
};

SKYLOFT_TEST_MAIN_AS_PROGRAM(DebugAddressesTest)
#include "tst_debugaddresses.moc"
