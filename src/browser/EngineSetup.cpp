#include "browser/EngineSetup.h"

#include "browser/WebEngineSchemes.h"

void registerEngineSchemes() {
    WebEngineSchemes::registerSchemes();
}
