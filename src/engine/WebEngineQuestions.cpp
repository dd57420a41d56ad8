#include "engine/WebEngineQuestions.h"

#include "browser/BrowserEngine.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

#include <algorithm>
#include <optional>

// Qt WebEngine 6.8 moved permission requests to QWebEnginePermission and
// deprecated the page's feature signal; each version gets the form it has,
// with the same outcome.
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>

using Kind = SitePermissions::Kind;
using Type = QWebEnginePermission::PermissionType;

struct WebEngineQuestions::Pending {
    QString site;
    Kind kind;
    QWebEnginePermission request;
    // The user's answer, while it waits to be given to the engine.
    std::optional<bool> answer;
};

namespace {

std::optional<Kind> kindOf(Type type) {
    switch (type) {
    case Type::Geolocation:
        return Kind::Location;
    case Type::Notifications:
        return Kind::Notifications;
    case Type::MediaVideoCapture:
        return Kind::Camera;
    case Type::MediaAudioCapture:
        return Kind::Microphone;
    case Type::MediaAudioVideoCapture:
        return Kind::CameraAndMicrophone;
    case Type::DesktopVideoCapture:
    case Type::DesktopAudioVideoCapture:
        return Kind::ScreenSharing;
    case Type::MouseLock:
        return Kind::PointerLock;
    case Type::ClipboardReadWrite:
        return Kind::Clipboard;
    default:
        return std::nullopt;
    }
}

} // namespace

WebEngineQuestions::WebEngineQuestions(QWebEnginePage* page, BrowserEngine* engine)
    : QObject(engine), m_page(page), m_engine(engine) {
    // The answers the user keeps are the settings store's; the engine keeps
    // the others for this run only, as the 6.4 engine does.
    page->profile()->setPersistentPermissionsPolicy(
        QWebEngineProfile::PersistentPermissionsPolicy::StoreInMemory);
    connect(page, &QWebEnginePage::permissionRequested, this,
            [this](QWebEnginePermission permission) {
                const std::optional<Kind> kind = kindOf(permission.permissionType());
                const QString site = SitePermissions::siteOf(permission.origin());
                if (!kind || site.isEmpty()) {
                    permission.deny();
                    return;
                }
                ask({site, *kind, permission, std::nullopt});
            });
}

// The 6.8 engine settles every waiting request of a site whose answers it
// keeps (location, notifications, the clipboard) with the first answer it is
// given for any one of them, whatever they asked for: an Allow for the
// location would allow notifications the user has not yet answered, or has
// blocked. So a site's kept kinds go to the engine together, once the user
// has answered each of them, and a Block first: when the answers differ the
// page hears Block for all of them, and the engine keeps each answer as
// given for the next request.
void WebEngineQuestions::answer(const QString& site, SitePermissions::Kind kind, bool allow) {
    for (Pending& pending : m_pending)
        if (pending.site == site && pending.kind == kind)
            pending.answer = allow;
    const auto kept = [&site](const Pending& pending) {
        return pending.site == site &&
               QWebEnginePermission::isPersistent(pending.request.permissionType());
    };
    const bool siteAnswered =
        std::none_of(m_pending.cbegin(), m_pending.cend(),
                     [&](const Pending& pending) { return kept(pending) && !pending.answer; });
    QList<Pending> answered;
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i)
        if (m_pending[i].answer && (siteAnswered || !kept(m_pending[i])))
            answered.prepend(m_pending.takeAt(i));
    std::stable_partition(answered.begin(), answered.end(),
                          [](const Pending& pending) { return !*pending.answer; });
    for (Pending& pending : answered)
        *pending.answer ? pending.request.grant() : pending.request.deny();
}

void WebEngineQuestions::forget(QWebEngineProfile* profile, const QString& site, Kind kind) {
    for (const Type type :
         {Type::Geolocation, Type::Notifications, Type::MediaVideoCapture, Type::MediaAudioCapture,
          Type::MediaAudioVideoCapture, Type::DesktopVideoCapture, Type::DesktopAudioVideoCapture,
          Type::MouseLock, Type::ClipboardReadWrite})
        if (kindOf(type) == kind)
            profile->queryPermission(QUrl(site), type).reset();
}

#else

using Kind = SitePermissions::Kind;
using Feature = QWebEnginePage::Feature;

struct WebEngineQuestions::Pending {
    QString site;
    Kind kind;
    QUrl origin;
    Feature feature;
};

namespace {

std::optional<Kind> kindOf(Feature feature) {
    switch (feature) {
    case QWebEnginePage::Geolocation:
        return Kind::Location;
    case QWebEnginePage::Notifications:
        return Kind::Notifications;
    case QWebEnginePage::MediaVideoCapture:
        return Kind::Camera;
    case QWebEnginePage::MediaAudioCapture:
        return Kind::Microphone;
    case QWebEnginePage::MediaAudioVideoCapture:
        return Kind::CameraAndMicrophone;
    case QWebEnginePage::DesktopVideoCapture:
    case QWebEnginePage::DesktopAudioVideoCapture:
        return Kind::ScreenSharing;
    case QWebEnginePage::MouseLock:
        return Kind::PointerLock;
    default:
        return std::nullopt;
    }
}

} // namespace

WebEngineQuestions::WebEngineQuestions(QWebEnginePage* page, BrowserEngine* engine)
    : QObject(engine), m_page(page), m_engine(engine) {
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                const std::optional<Kind> kind = kindOf(feature);
                const QString site = SitePermissions::siteOf(origin);
                if (!kind || site.isEmpty()) {
                    m_page->setFeaturePermission(origin, feature,
                                                 QWebEnginePage::PermissionDeniedByUser);
                    return;
                }
                ask({site, *kind, origin, feature});
            });
    // The page went away from the question (a navigation): nothing to answer.
    connect(page, &QWebEnginePage::featurePermissionRequestCanceled, this,
            [this](const QUrl& origin, Feature feature) {
                m_pending.removeIf([&](const Pending& pending) {
                    return pending.origin == origin && pending.feature == feature;
                });
            });
}

void WebEngineQuestions::answer(const QString& site, SitePermissions::Kind kind, bool allow) {
    QList<Pending> answered;
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i)
        if (m_pending[i].site == site && m_pending[i].kind == kind)
            answered.append(m_pending.takeAt(i));
    if (!m_page)
        return;
    for (const Pending& pending : answered)
        m_page->setFeaturePermission(pending.origin, pending.feature,
                                     allow ? QWebEnginePage::PermissionGrantedByUser
                                           : QWebEnginePage::PermissionDeniedByUser);
}

// Only the location and notifications are kept by the 6.4 engine; the
// others are asked each time. Telling a page "unknown" is how it forgets,
// and any page of the profile will do.
void WebEngineQuestions::forget(QWebEngineProfile* profile, const QString& site, Kind kind) {
    QWebEnginePage page(profile);
    for (const Feature feature : {QWebEnginePage::Geolocation, QWebEnginePage::Notifications})
        if (kindOf(feature) == kind)
            page.setFeaturePermission(QUrl(site), feature, QWebEnginePage::PermissionUnknown);
}

#endif

WebEngineQuestions::~WebEngineQuestions() = default;

// The window hears the question after the engine's signal has returned: it
// may show a bar, and answer it from the store at once.
void WebEngineQuestions::ask(Pending pending) {
    const QString site = pending.site;
    const Kind kind = pending.kind;
    m_pending.append(std::move(pending));
    QMetaObject::invokeMethod(
        this, [this, site, kind] { emit m_engine->permissionQuestion(site, kind); },
        Qt::QueuedConnection);
}

bool WebEngineQuestions::waiting() const {
    return !m_pending.isEmpty();
}
