/*
 * Saves a browser engine's history as bytes, feeds it to another engine and checks where Back and
 * Forward then lead. A small server with three titled pages lets the tests recognise a page by its
 * title and count how often it was fetched. Each test gets a new host widget and makes its engines
 * in it, while the server and its hit counts last for the whole run. The refusal test takes its
 * input from a table of malformed byte strings and ends by loading a page normally.
 */
#include "TestMain.h"
#include "WaitUntil.h"

#include "HttpServer.h"
#include "WebEnginePageTools.h"
#include "browser/BrowserEngine.h"

#include <QDataStream>
#include <QIODevice>

#include <memory>

using namespace WebEnginePageTools;

// What a browser window keeps of its page between runs, on the real
// engine: the history state brings Back and Forward back in a new engine,
// and a damaged or hostile state is refused without loading anything.
class tst_enginehistory : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<QWidget> m_host;

    BrowserEngine* newEngine() {
        BrowserEngine* engine = testRoot().createEngine(m_host.get());
        engine->widget()->setGeometry(0, 0, 400, 300);
        return engine;
    }
    QString title(BrowserEngine* engine) const { return engine->locationName(); }

private slots:
    void initTestCase() {
        m_server = std::make_unique<HttpServer>();
        // Both %1 markers are filled by one arg() call, so "a" gives the route /a with the title
        // "Page A" and the body "A".
        for (const char* name : {"a", "b", "c"})
            m_server->route(QStringLiteral("/%1").arg(QLatin1String(name)),
                            QStringLiteral("<title>Page %1</title>%1")
                                .arg(QString::fromLatin1(name).toUpper())
                                .toUtf8());
    }
    void init() {
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 300);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup() { m_host.reset(); }

    void historyComesBackInANewEngine();
    void damagedStateIsRefused_data();
    void damagedStateIsRefused();
};

// Three pages, one step back: the new engine shows B with A behind it and
// C ahead, and the zoom is the engine's to set and tell.
void tst_enginehistory::historyComesBackInANewEngine() {
    BrowserEngine* first = newEngine();
    QVERIFY(loadTitled(first, m_server->address(QStringLiteral("/a")), QStringLiteral("Page A")));
    QVERIFY(loadTitled(first, m_server->address(QStringLiteral("/b")), QStringLiteral("Page B")));
    QVERIFY(loadTitled(first, m_server->address(QStringLiteral("/c")), QStringLiteral("Page C")));
    first->goBack();
    // Both conditions are needed: right after goBack() the engine may still be idle on C, and the
    // title can change before the load has ended.
    QVERIFY(waitUntil([&] { return !first->busy() && title(first) == QLatin1String("Page B"); },
                      20000));
    const QByteArray state = first->historyState();
    QVERIFY(!state.isEmpty());

    BrowserEngine* second = newEngine();
    // Read before restoring, so that the check below sees exactly one new request for B.
    const int hitsB = m_server->hits(QStringLiteral("/b"));
    QVERIFY(second->restoreHistory(state));
    // The load has begun by the time restoreHistory() returns.
    QVERIFY(second->busy());
    QVERIFY(waitUntil([&] { return !second->busy() && title(second) == QLatin1String("Page B"); },
                      20000));
    QCOMPARE(second->locationURL(), m_server->address(QStringLiteral("/b")));
    QCOMPARE(m_server->hits(QStringLiteral("/b")), hitsB + 1);
    second->goBack();
    QVERIFY(waitUntil([&] { return !second->busy() && title(second) == QLatin1String("Page A"); },
                      20000));
    // From A, two steps should reach C, but the second call may have no effect while the first
    // step is loading. The wait below therefore steps forward again whenever the engine has
    // settled on B; once on C it leaves the engine alone.
    second->goForward();
    second->goForward();
    QVERIFY(waitUntil(
        [&] {
            if (!second->busy() && title(second) == QLatin1String("Page B"))
                second->goForward();
            return !second->busy() && title(second) == QLatin1String("Page C");
        },
        20000));

    second->setZoomFactor(1.5);
    QCOMPARE(second->zoomFactor(), 1.5);
}

void tst_enginehistory::damagedStateIsRefused_data() {
    QTest::addColumn<QByteArray>("state");
    // Builds three big-endian 32-bit numbers, 12 bytes in all, followed by `rest` as raw bytes
    // without a length of its own.
    auto head = [](qint32 version, qint32 count, qint32 current, const QByteArray& rest = {}) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << version << count << current;
        return bytes + rest;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a history at all");
    // Seven bytes hold the version and three of the four bytes of the count.
    QTest::newRow("head cut short") << head(3, 1, 0).left(7);
    // 0x7fffffff is 2147483647, the largest qint32, with no entry data behind it. A reader that
    // reserved memory by this count would ask for far too much.
    QTest::newRow("two thousand million entries") << head(3, 0x7fffffff, 0);
    QTest::newRow("negative count") << head(3, -5, 0);
    // Two entries have the indexes 0 and 1, so 2 is the first one out of range.
    QTest::newRow("current beyond the entries") << head(3, 2, 2);
    QTest::newRow("negative current") << head(3, 2, -1);
    QTest::newRow("unknown version") << head(99, 1, 0, QByteArray(64, 'x'));
    // The size 8 is given because the literal starts with zero bytes, where a plain C string would
    // end. Its first four bytes read as 16, yet just four more follow.
    QTest::newRow("entries cut short") << head(3, 2, 1, QByteArray("\0\0\0\x10http", 8));
    QTest::newRow("entries of noise") << head(3, 3, 0, QByteArray(4096, '\xff'));
}

void tst_enginehistory::damagedStateIsRefused() {
    QFETCH(QByteArray, state);
    BrowserEngine* engine = newEngine();
    // On failure the message shows which address the engine went to.
    QVERIFY2(!engine->restoreHistory(state), qPrintable(engine->locationURL()));
    QVERIFY(!engine->busy());
    // The engine is still whole: it loads a page as ever.
    QVERIFY(loadTitled(engine, m_server->address(QStringLiteral("/a")), QStringLiteral("Page A")));
}

SKYLOFT_TEST_MAIN(tst_enginehistory)
#include "tst_enginehistory.moc"
