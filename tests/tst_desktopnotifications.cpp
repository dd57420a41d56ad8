/*
 * Plays the desktop's notification service on a private session bus and checks what a web page's
 * notification becomes there and what comes back. A page served by the fixture creates the
 * notification, the program passes it over D-Bus to the service object, and that object records it
 * for the tests to compare. In the other direction the tests emit the service's signals, and the
 * page reports each answer by changing its title. The bus and the service object live for the
 * whole run, while the service's bus name is claimed anew before each test, so a test can give it
 * up to play a desktop without the service.
 */
#include "TestMain.h"

#include "BrowserFixture.h"
#include "BrowserWindowProbe.h"
#include "FrontDoor.h"
#include "WaitUntil.h"
#include "browser/frmBrowser.h"
#include "settings/SettingsStore.h"
#include "settings/SitePermissions.h"
#include "shell/frmMain.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

// The desktop's notification service as a test plays it, on a private
// session bus: it writes down every notification it is asked to show.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // What is kept of one Notify call. The picture stays an empty size unless the call brought
    // complete pixel data.
    struct Shown {
        QString application;
        QString title;
        QString body;
        QStringList actions;
        QSize picture;
    };
    // In order of arrival; an entry's id is its position counted from 1, so clearing the list also
    // restarts the ids.
    QList<Shown> shown;
    QList<uint> closedByProgram;

public slots:
    // The parameter types make up the D-Bus signature by which the call finds this slot, so the
    // unnamed ones must stay although their values are ignored.
    uint Notify(const QString& application, uint, const QString&, const QString& title,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        QSize picture;
        if (hints.contains(QStringLiteral("image-data"))) {
            // A D-Bus structure inside a variant map arrives still marshalled, so its fields have
            // to be read out by hand, in exactly the order in which they were sent.
            const QDBusArgument argument =
                hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
            int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
            bool alpha = false;
            QByteArray pixels;
            argument.beginStructure();
            argument >> width >> height >> stride >> alpha >> bits >> channels >> pixels;
            argument.endStructure();
            // A size counts only if the pixels for it came too: 16 rows with a stride of 64 need
            // at least 1024 bytes. The product is computed in qsizetype so that large values do
            // not overflow an int.
            if (pixels.size() >= qsizetype(stride) * height)
                picture = QSize(width, height);
        }
        shown.append({application, title, body, actions, picture});
        // Taken after the append, so the first notification gets 1; the protocol does not allow 0
        // as an id.
        return uint(shown.size());
    }
    void CloseNotification(uint id) { closedByProgram.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
};

// A site's notifications on the desktop: what the service is asked to
// show, and what the user's acts there do to the window and the page.
class DesktopNotificationsTest : public QObject, public BrowserFixture {
    Q_OBJECT

private:
    QProcess m_bus;
    std::unique_ptr<NotificationService> m_service;
    // QtDBus keeps the test's own connection under this name; every QDBusConnection built from it
    // is the same connection, apart from the program's session bus connection.
    const QString m_connection = QStringLiteral("the desktop");

    // Sends one of the service's signals to whoever listens on the bus. Path and interface must be
    // those of the notification service, or no subscription to it would match.
    void signal(const QString& name, const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), name);
        message.setArguments(arguments);
        QVERIFY(QDBusConnection(m_connection).send(message));
    }

    // The page's own title, through which its script tells which answer reached it.
    static QString title(frmBrowser* window) {
        return BrowserWindowProbe(window).engine()->locationName();
    }

    // Opens the notifying page and returns its window once the service has recorded a
    // notification, or null if none comes in time. The permission is stored first because the page
    // asks as soon as it loads.
    frmBrowser* openNotifying() {
        // The site was allowed before: no question.
        SitePermissions(testRoot().settings())
            .remember(SitePermissions::siteOf(server().url(QStringLiteral("/"))),
                      SitePermissions::Kind::Notifications, true);
        frmBrowser* window = openLoaded(QStringLiteral("/notify"), QStringLiteral("asking"));
        if (!waitUntil([this] { return !m_service->shown.isEmpty(); }, loadTimeout))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Skipping here skips every test of the class.
        if (daemon.isEmpty())
            QSKIP("needs dbus-daemon for a private session bus");
        // Kept in the foreground, the daemon stays a child that cleanupTestCase can kill; it
        // prints its address on standard output, where the next steps read it.
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address")});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 20000);
        const QByteArray address = m_bus.readLine().trimmed();
        // The program finds the session bus where the desktop says it is.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection desktop =
            QDBusConnection::connectToBus(QString::fromUtf8(address), m_connection);
        QVERIFY(desktop.isConnected());
        m_service = std::make_unique<NotificationService>();
        QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                       m_service.get(), QDBusConnection::ExportAllSlots));

        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        picture.save(&png, "PNG");
        server().route(QStringLiteral("/picture.png"),
                       HttpServer::Response{200, "image/png", png.data(), 0, {}});
        // The title starts as "asking" and changes only when the notification is clicked or
        // closed.
        server().route(
            QStringLiteral("/notify"),
            QByteArray("<title>asking</title><script>"
                       "Notification.requestPermission().then(function() {"
                       " var n = new Notification('Hello', {body: 'from the page', "
                       " icon: '/picture.png'});"
                       " n.onclick = function() { document.title = 'clicked'; };"
                       " n.onclose = function() { document.title = 'closed'; }; });</script>"));
        server().route(QStringLiteral("/other"), QByteArray("<title>Other</title>"));
    }

    // The service object outlives each test, so its record is emptied before the name is claimed
    // and calls can arrive again.
    void init() {
        startTest();
        QVERIFY(openFrame());
        m_service->shown.clear();
        QVERIFY(QDBusConnection(m_connection)
                    .registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void cleanup() {
        endTest();
        QDBusConnection(m_connection)
            .unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(m_connection);
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void shownWithTitleBodyAndPicture() {
        frmBrowser* window = openNotifying();
        QVERIFY(window);
        QCOMPARE(m_service->shown.size(), 1);
        const NotificationService::Shown shown = m_service->shown.first();
        QCOMPARE(shown.application, QStringLiteral("Skyloft"));
        QCOMPARE(shown.title, QStringLiteral("Hello"));
        QCOMPARE(shown.body, QStringLiteral("from the page"));
        QVERIFY(shown.actions.contains(QStringLiteral("default")));
        // Only complete pixel data gives a size, so this shows that the page's icon was fetched,
        // decoded and sent along.
        QVERIFY2(!shown.picture.isEmpty(), "no picture");
    }

    // The user's click on the notification brings its window to the front
    // and reaches the page; closing it there reaches the page too.
    void theDesktopAnswersReachTheWindow_data() {
        QTest::addColumn<QString>("signalName");
        QTest::addColumn<QString>("pageSays");
        QTest::addColumn<bool>("forward");
        QTest::newRow("activated") << "ActionInvoked"
                                   << "clicked" << true;
        QTest::newRow("closed") << "NotificationClosed"
                                << "closed" << false;
    }
    void theDesktopAnswersReachTheWindow() {
        QFETCH(QString, signalName);
        QFETCH(QString, pageSays);
        QFETCH(bool, forward);
        frmBrowser* window = openNotifying();
        QVERIFY(window);
        // Another site's window, in front.
        QUrl elsewhere = server().url(QStringLiteral("/other"));
        // The same server under another host name counts as a different site.
        elsewhere.setHost(QStringLiteral("localhost"));
        frmBrowser* other = openLoaded(elsewhere.toString(), QStringLiteral("Other"));
        QVERIFY(other);
        QMdiArea* area = window->parentWidget()
                             ? qobject_cast<QMdiSubWindow*>(window->parentWidget())->mdiArea()
                             : nullptr;
        QVERIFY(area);
        // Without this wait the notifying window might still be the active one, and the check for
        // coming to the front would prove nothing.
        QTRY_VERIFY(area->activeSubWindow() && area->activeSubWindow()->widget() == other);

        // The id that Notify returned for the latest notification, 1 when there was a single one.
        const uint id = uint(m_service->shown.size());
        if (signalName == QLatin1String("ActionInvoked"))
            signal(signalName, {id, QStringLiteral("default")});
        else
            signal(signalName, {id, uint(2)});
        // The page's answer is awaited first; the active window is then compared at once, and
        // after a mere closing it must still be the other one.
        QTRY_COMPARE_WITH_TIMEOUT(title(window), pageSays, loadTimeout);
        QCOMPARE(area->activeSubWindow()->widget() == window, forward);
    }

    // Without a notification service, the page goes on as before.
    void withoutTheServiceNothingBreaks() {
        // Gives up the name that init claimed, so calls to the service find no owner.
        QDBusConnection(m_connection)
            .unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        SitePermissions(testRoot().settings())
            .remember(SitePermissions::siteOf(server().url(QStringLiteral("/"))),
                      SitePermissions::Kind::Notifications, true);
        frmBrowser* window = openLoaded(QStringLiteral("/notify"), QStringLiteral("asking"));
        QVERIFY(window);
        QVERIFY(m_service->shown.isEmpty());
        // Loading another page from the address box shows that the window still works after the
        // failed notification.
        FrontDoor::typeAddress(BrowserWindowProbe(window).addressBox(),
                               address(QStringLiteral("/other")));
        FrontDoor::key(window, Qt::Key_Return);
        QVERIFY(waitLoaded(window, QStringLiteral("Other")));
    }
};

SKYLOFT_TEST_MAIN(DesktopNotificationsTest)
#include "tst_desktopnotifications.moc"
