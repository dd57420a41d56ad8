#include "browser/BrowserResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBrowserResources() {
    Q_INIT_RESOURCE(browser);
}

void ensureBrowserResources() {
    static const bool registered = (initBrowserResources(), true);
    Q_UNUSED(registered);
}
