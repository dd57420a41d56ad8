#include "engine/WebEngineSchemes.h"

#include <QUrl>
#include <QWebEngineUrlScheme>

namespace WebEngineSchemes {

void registerSchemes() {
    // The built-in pages are local: a page from the web can neither link to
    // them nor load them in a frame, as with any browser's own pages.
    QWebEngineUrlScheme skyloft("skyloft");
    skyloft.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    skyloft.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(skyloft);

    // "plugin" stays unknown to the engine on purpose. A known scheme
    // reaches the navigation hooks from anything a page does (a frame's
    // source, a script, a refresh, a redirect), with nothing to tell these
    // from the user's click. An unknown one is handed out only when the
    // navigation carries a user gesture (the page's unknown-scheme policy),
    // and is dropped in silence otherwise.
}

QString searchPageAddress() {
    return QStringLiteral("skyloft://search/");
}

bool isPluginScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("plugin");
}

} // namespace WebEngineSchemes
