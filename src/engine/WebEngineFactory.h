#pragma once

class BrowserEngine;
class QWidget;
class WebEngineShared;

// A new engine for a browser window, on the shared profile. Kept apart from
// WebEngineShared so that the engine's own objects, which reach the shared
// profile, never depend on what makes them.
BrowserEngine* createWebEngine(WebEngineShared& shared, QWidget* parent);
