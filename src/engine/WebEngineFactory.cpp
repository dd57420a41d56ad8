/*
 * Builds the concrete WebEngine and returns it as a BrowserEngine.
 */
#include "engine/WebEngineFactory.h"

#include "engine/WebEngine.h"

BrowserEngine* createWebEngine(WebEngineShared& shared, QWidget* parent) {
    return new WebEngine(shared, parent);
}
