#include "engine/WebEnginePermissions.h"

#include <QWebEnginePage>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

// Qt WebEngine 6.8 moved permission requests to QWebEnginePermission and
// deprecated the page's feature signal; each version gets the form it has,
// with the same outcome. The refusal is the same for every kind of
// permission, so the kinds 6.8 added (clipboard, local fonts) are refused
// as well.
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>

void WebEnginePermissions::refuseAll(QWebEnginePage* page) {
    QObject::connect(page, &QWebEnginePage::permissionRequested, page,
                     [](QWebEnginePermission permission) { permission.deny(); });
}
#else
void WebEnginePermissions::refuseAll(QWebEnginePage* page) {
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                         page->setFeaturePermission(origin, feature,
                                                    QWebEnginePage::PermissionDeniedByUser);
                     });
}
#endif
