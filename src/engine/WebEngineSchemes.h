#pragma once

#include <QString>

class QUrl;

// The program's own address schemes as the engine sees them: "skyloft" for
// the built-in pages, and "plugin", which the engine is deliberately left not
// knowing (see registerSchemes()).
namespace WebEngineSchemes {

// Must run before the application object exists.
void registerSchemes();

// The built-in search page.
QString searchPageAddress();

// A plug-in address as the engine parses it: one it never loads, and that
// reaches the navigation hooks from a page only after a user gesture.
bool isPluginScheme(const QUrl& url);

} // namespace WebEngineSchemes
