/*
 * Passes web notifications from a profile to the desktop's notification service and carries clicks
 * and closings back to the page. Each one goes out as an asynchronous Notify call, and the number
 * in the reply becomes its key in m_shown. From then on the service's signals and the page's own
 * closing both look it up there, and whichever side closes it first removes the entry, so the
 * other finds nothing. The list of watched pages supplies a fallback picture and the window to
 * bring forward.
 */
#include "engine/WebEngineNotifications.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWebEngineNotification>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a notification service runs when the notification itself is
// clicked.
const QString kDefaultAction = QStringLiteral("default");

// A site's origin as the page's address gives it.
QUrl originOf(const QUrl& url) {
    // Scheme, host and port remain, so the same host on two ports counts as two sites.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                        QUrl::RemoveUserInfo);
}

} // namespace

// How a notification service takes a picture without a file: its pixels in
// the hint "image-data", of D-Bus type (iiibiiay).
struct NotificationImage {
    QImage image;
};
Q_DECLARE_METATYPE(NotificationImage)

QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& data) {
    // Fixes the layout at four bytes a pixel in the order red, green, blue, alpha, which the
    // constants 8 and 4 below announce.
    const QImage image = data.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    // The order of these values is the wire format. An image of 64 by 64 pixels gives a row length
    // of 256 and 16384 bytes of data.
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                           qsizetype(image.sizeInBytes()));
    argument.endStructure();
    return argument;
}

// Only sent, never read back.
const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage&) {
    // qDBusRegisterMetaType() needs both operators, so this one exists and leaves the argument
    // unread.
    return argument;
}

WebEngineNotifications::WebEngineNotifications(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent) {
    // Must come before the first Notify call: Qt D-Bus cannot send the picture inside a variant
    // until its type is registered.
    qDBusRegisterMetaType<NotificationImage>();
    profile->setNotificationPresenter([this](std::unique_ptr<QWebEngineNotification> notification) {
        present(std::move(notification));
    });
    // Qt D-Bus connects a bus signal to a slot by its name: there is no
    // member-pointer form.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The slot signatures are plain text, so a renamed slot or changed parameter still compiles
    // but no longer connects.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onClosed(uint, uint)));
}

WebEngineNotifications::~WebEngineNotifications() = default;

void WebEngineNotifications::watch(QWebEnginePage* page) {
    // Pages destroyed since the last call read as null and are dropped here; appending keeps the
    // list oldest first.
    m_pages.removeAll(nullptr);
    m_pages.append(page);
}

QWebEnginePage* WebEngineNotifications::pageOf(const QWebEngineNotification& notification) const {
    // The latest window of the site: the one the user most likely means.
    const QUrl origin = originOf(notification.origin());
    // A page destroyed since the last watch() is still listed as null, hence the check. The
    // address compared is the current one, so a page that has moved to another site no longer
    // matches.
    for (auto page = m_pages.crbegin(); page != m_pages.crend(); ++page)
        if (*page && originOf((*page)->url()) == origin)
            return *page;
    return nullptr;
}

void WebEngineNotifications::present(std::unique_ptr<QWebEngineNotification> notification) {
    // Shared because the reply handler outlives this function and then hands it to m_shown; if the
    // call fails, the notification goes with the handler.
    std::shared_ptr<QWebEngineNotification> shown(std::move(notification));
    QVariantMap hints;
    QImage picture = shown->icon();
    if (picture.isNull())
        if (QWebEnginePage* page = pageOf(*shown))
            picture = page->icon().pixmap(64, 64).toImage();
    if (!picture.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(NotificationImage{picture}));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the time on screen
    // to the service.
    call << tr("Skyloft") << uint(0) << QString() << shown->title() << shown->message()
         << QStringList{kDefaultAction, tr("Open")} << hints << int(-1);
    // Never waited for: a missing or slow service must not hold anything up.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, shown] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            return;
        const uint id = reply.value();
        m_shown.insert(id, shown);
        shown->show();
        // The page closed it itself (its close(), or the page went away).
        connect(shown.get(), &QWebEngineNotification::closed, this, [this, id] {
            // False when onClosed() has already taken the entry, so a closing that came from the
            // service is not sent back to it.
            if (!m_shown.remove(id))
                return;
            QDBusMessage close = QDBusMessage::createMethodCall(
                kService, kPath, kInterface, QStringLiteral("CloseNotification"));
            close << id;
            QDBusConnection::sessionBus().asyncCall(close);
        });
    });
}

void WebEngineNotifications::onActionInvoked(uint id, const QString& action) {
    // This copy keeps the notification alive through the click even if its entry is removed
    // meanwhile. An unknown number gives null.
    const std::shared_ptr<QWebEngineNotification> shown = m_shown.value(id);
    if (!shown || action != kDefaultAction)
        return;
    bringForward(*shown);
    shown->click();
}

void WebEngineNotifications::onClosed(uint id, uint) {
    if (const std::shared_ptr<QWebEngineNotification> shown = m_shown.take(id))
        shown->close();
}

void WebEngineNotifications::bringForward(const QWebEngineNotification& notification) {
    QWebEnginePage* page = pageOf(notification);
    QWidget* view = page ? QWebEngineView::forPage(page) : nullptr;
    // Without a view nothing is raised, but onActionInvoked() still reports the click to the page.
    if (!view)
        return;
    // Climbs from the view to the nearest MDI child window; a view outside an MDI area finds none,
    // and only its top-level window is raised.
    for (QWidget* widget = view; widget; widget = widget->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) {
            if (sub->isMinimized())
                sub->showNormal();
            if (sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    QWidget* top = view->window();
    top->raise();
    top->activateWindow();
}
