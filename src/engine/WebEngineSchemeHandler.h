#pragma once

#include <QWebEngineUrlSchemeHandler>

// Serves the built-in pages under "skyloft://" from the program's resources,
// so they work without a network. Any other scheme it is installed for is
// refused.
class WebEngineSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
