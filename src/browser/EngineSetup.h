#pragma once

// Must run before the application object exists: registers the program's own
// URL schemes (the built-in home and search pages, plug-in addresses) with
// the web engine.
void registerEngineSchemes();
