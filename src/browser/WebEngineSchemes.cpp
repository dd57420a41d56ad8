#include "browser/WebEngineSchemes.h"

#include <QWebEngineUrlScheme>

namespace WebEngineSchemes {

void registerSchemes() {
    // The built-in pages are local: a page from the web can neither link to
    // them nor load them in a frame, as with any browser's own pages.
    QWebEngineUrlScheme skyloft("skyloft");
    skyloft.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    skyloft.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(skyloft);

    // An unknown scheme never reaches the navigation hooks, so "plugin" is
    // made known. Both "plugin:abc" and "plugin://abc" must parse, hence the
    // plain path syntax. Pages may link to it.
    QWebEngineUrlScheme plugin("plugin");
    plugin.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(plugin);
}

QString searchPageAddress() {
    return QStringLiteral("skyloft://search/");
}

} // namespace WebEngineSchemes
