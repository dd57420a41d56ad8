#include "shell/FrameActivation.h"

#include <QGuiApplication>
#include <QWidget>

QString FrameActivation::tokenFromEnvironment() {
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : wayland;
}

void FrameActivation::bringToFront(QWidget* window, const QString& token) {
    if (!window)
        return;
    // The platform takes the token from the environment when the window
    // asks to be activated, and uses it once.
    if (!token.isEmpty()) {
        if (QGuiApplication::platformName() == QLatin1String("wayland"))
            qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        else
            qputenv("DESKTOP_STARTUP_ID", token.toUtf8());
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}
