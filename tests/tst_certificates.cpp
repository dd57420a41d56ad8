#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "Quiet.h"
#include "UntrustedServer.h"
#include "WaitUntil.h"
#include "WebEnginePageTools.h"
#include "browser/frmBrowser.h"
#include "shell/frmMain.h"

#include <QComboBox>

#include <memory>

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

    // A site on 127.0.0.1 whose self-signed certificate the engine rejects,
    // opened in a new window, which then shows the explanation.
    bool openExplained(UntrustedServer& server, frmBrowser*& window) {
        if (!server.start(QStringLiteral("/CN=127.0.0.1"), QStringLiteral("IP:127.0.0.1"))) {
            qWarning("needs openssl to make a certificate");
            return false;
        }
        window = openWindow(server.address());
        return window && waitLoaded(window, QStringLiteral("This connection is not private"));
    }

private slots:
    void init() {
        startTest();
        QVERIFY(openFrame());
    }
    void cleanup() { endTest(); }

    void explainedAndPassedOnlyByTheUser() {
        UntrustedServer server;
        frmBrowser* window = nullptr;
        QVERIFY(openExplained(server, window));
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
        frmBrowser* window = nullptr;
        QVERIFY(openExplained(server, window));
        WebEnginePageTools::runScript(BrowserWindowProbe(window).engine(),
                                      QStringLiteral("document.getElementById('go-on').click()"));
        QVERIFY(waitLoaded(window, QStringLiteral("This connection is not private")));
        quietFor(Quiet::kEngineRoundTripMs, "no request follows a script's click");
        QCOMPARE(server.requests, 0);
    }
};

SKYLOFT_TEST_MAIN(CertificatesTest)
#include "tst_certificates.moc"
