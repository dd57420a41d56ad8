// The roads a user takes through Skyloft, end to end: the built program on
// a private X server, its own throw-away profile, pages from a loopback
// server started here, keys and clicks only through the X server's input,
// and nothing judged but what the desktop shows (window names, which
// windows exist, the screen), what the server received and what
// skyloft-settings reads back once the program has ended.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "userroads/XDesktop.h"

#include <QApplication>
#include <QTest>

#include <csignal>

namespace {

// Bounds for the waits; none of them is a speed target.
constexpr int kLoadMs = 30000;
constexpr int kExitMs = 30000;

QByteArray page(const QString& title, const QString& body = QString()) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

QString inFrame(const QString& caption) {
    return QStringLiteral("Skyloft - [%1]").arg(caption);
}

// The texts of the site list as skyloft-settings lists them: section, key
// and value a line, the entries under the keys 1, 2, ...
QStringList storedSites(SkyloftRun& run) {
    QString listing;
    run.settings({QStringLiteral("list"), QStringLiteral("toolbar")}, &listing);
    QStringList sites;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool number = false;
        if (fields.size() == 3 && (fields[1].toInt(&number), number))
            sites.append(fields[2]);
    }
    return sites;
}

// What a failure message needs to be understood afterwards.
QByteArray evidence(SkyloftRun& run, const QStringList& titles = {}) {
    const QString shot = run.saveScreenshot(
        QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
        QString::fromLatin1(QTest::currentDataTag())
            .replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_")));
    QStringList names;
    for (const XWindow& w : run.windows())
        names.append(QLatin1Char('"') + w.name + QLatin1Char('"'));
    return QStringLiteral("titles seen: %1; windows now: %2; screenshot: %3")
        .arg(titles.join(QLatin1String(" | ")), names.join(QLatin1String(", ")), shot)
        .toLocal8Bit();
}

} // namespace

class TestUserRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typedAddressLoads_data();
    void typedAddressLoads();

private:
    XServer m_x;
    HttpServer m_server;
};

void TestUserRoads::initTestCase() {
    QVERIFY2(m_x.start(), qPrintable(m_x.error()));
}

void TestUserRoads::cleanupTestCase() {
    m_x.stop();
}

// Alt+A, the address typed, Enter: the caption says "Working..." while the
// server holds the page back, then the page's name; the server is asked
// once; after File > Exit the site list holds the text as it was typed.
void TestUserRoads::typedAddressLoads_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withScheme");
    QTest::addColumn<QString>("enterKey");
    QTest::newRow("Enter") << "/typed-enter" << true << "Return";
    QTest::newRow("keypad Enter") << "/typed-keypad" << true << "KP_Enter";
    QTest::newRow("no scheme") << "/typed-bare" << false << "Return";
}

void TestUserRoads::typedAddressLoads() {
    QFETCH(QString, path);
    QFETCH(bool, withScheme);
    QFETCH(QString, enterKey);
    const QString title = QStringLiteral("Typed %1").arg(path.mid(7));
    HttpServer::Response slow;
    slow.body = page(title);
    slow.delayMs = 1500;
    m_server.route(path, slow);
    const QString typed = withScheme
                              ? m_server.address(path)
                              : QStringLiteral("127.0.0.1:%1%2").arg(m_server.port()).arg(path);

    SkyloftRun run(m_x);
    QVERIFY2(run.start(), qPrintable(run.log()));
    QVERIFY(run.key(QStringLiteral("alt+a ctrl+a")));
    QVERIFY(run.type(typed));
    QCOMPARE(m_server.hits(path), 0);
    QVERIFY(run.key(enterKey));

    QStringList seen;
    QVERIFY2(run.waitForFrameTitle(inFrame(title), kLoadMs, &seen), evidence(run, seen));
    QVERIFY2(seen.contains(inFrame(QStringLiteral("Working..."))), evidence(run, seen));
    QCOMPARE(m_server.hits(path), 1);

    QVERIFY(run.key(QStringLiteral("alt+f x")));
    QVERIFY2(run.waitForExit(kExitMs), qPrintable(run.log()));
    QVERIFY2(storedSites(run).contains(typed), qPrintable(storedSites(run).join(QLatin1Char(' '))));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestUserRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads.moc"
