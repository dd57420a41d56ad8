#pragma once

#include <QString>

// The program's own address schemes as the engine sees them: "skyloft" for
// the built-in pages, "plugin" so that plug-in addresses reach the
// navigation hooks like any other address.
namespace WebEngineSchemes {

// Must run before the application object exists.
void registerSchemes();

// The built-in search page.
QString searchPageAddress();

} // namespace WebEngineSchemes
