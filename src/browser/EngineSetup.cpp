#include "browser/EngineSetup.h"

void registerEngineSchemes() {}
