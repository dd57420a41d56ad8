#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "WaitUntil.h"
#include "browser/frmBrowser.h"

#include <QComboBox>
#include <QPointer>

// Whatever lands in the address box, Enter must leave the window usable: no
// crash, no load that never ends, and the next ordinary address still loads.
class BadAddressesTest : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    QPointer<frmBrowser> m_window;

    static bool settled(frmBrowser* window) {
        return waitUntil([window] { return idle(window); }, 30000);
    }

    // Pasted, not typed: some of these texts are megabytes long, and some
    // hold characters no key gives. The site list window that the first
    // page showed has taken the activation; the user comes back first.
    void enter(const QString& text) {
        QVERIFY(FrontDoor::activate(m_window));
        QVERIFY(FrontDoor::pasteAddress(BrowserWindowProbe(m_window).addressBox(), text));
        FrontDoor::key(m_window, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        server().route(QStringLiteral("/ok"),
                       QByteArray("<html><head><title>Fine</title></head><body>ok</body></html>"));
        startTest();
        m_window = openWindow(QStringLiteral("/ok"));
        QVERIFY(settled(m_window));
    }

    void cleanupTestCase() { endTest(); }

    void enterLeavesTheWindowUsable_data() {
        QTest::addColumn<QString>("text");
        const QString base = address(QStringLiteral("/"));
        QTest::newRow("3 MB address") << base + QString(3 * 1024 * 1024, QLatin1Char('a'));
        QTest::newRow("1 MB media address")
            << base + QString(1024 * 1024, QLatin1Char('b')) + QStringLiteral(".ram");
        QTest::newRow("control characters") << base + QStringLiteral("a\tb\nc\r\x01\x7f");
        QTest::newRow("nul character")
            << base + QStringLiteral("x") + QChar(0) + QStringLiteral("y");
        QTest::newRow("lone surrogate") << base + QChar(0xD800) + QStringLiteral("z");
        QTest::newRow("only spaces") << QStringLiteral("   ");
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("unknown scheme") << QStringLiteral("gopher://127.0.0.1:1/");
        QTest::newRow("no host") << QStringLiteral("http://");
        QTest::newRow("closed port") << QStringLiteral("http://127.0.0.1:1/");
        QTest::newRow("international name") << QStringLiteral("http://bücher.invalid/");
        QTest::newRow("percent junk") << base + QStringLiteral("%%%zz%");
    }

    void enterLeavesTheWindowUsable() {
        QFETCH(QString, text);
        QVERIFY(m_window);
        enter(text);
        QVERIFY2(settled(m_window), "the window never stopped being busy");
        QVERIFY(!BrowserWindowProbe(m_window).updatingList());

        // Still a working browser afterwards.
        enter(address(QStringLiteral("/ok")));
        QVERIFY(settled(m_window));
        QTRY_COMPARE_WITH_TIMEOUT(BrowserWindowProbe(m_window).caption(), QStringLiteral("Fine"),
                                  20000);
        QCOMPARE(BrowserWindowProbe(m_window).addressBox()->currentText(),
                 address(QStringLiteral("/ok")));
    }
};

SKYLOFT_TEST_MAIN(BadAddressesTest)
#include "tst_badaddresses.moc"
