#pragma once

#include <QWebEngineUrlSchemeHandler>

// Serves the built-in pages under "skyloft://" from the program's resources,
// so they work without a network, and refuses every "plugin" address: those
// are for the plug-in dispatch, never for the engine to load.
class WebEngineSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
