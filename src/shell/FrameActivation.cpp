#include "shell/FrameActivation.h"

#include "shell/X11Startup.h"

#include <QGuiApplication>
#include <QWidget>

QString FrameActivation::tokenFromEnvironment() {
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : wayland;
}

void FrameActivation::bringToFront(QWidget* window, const QString& token) {
    if (!window)
        return;
    // On Wayland the platform takes the token from the environment when
    // the window asks to be activated, and uses it once.
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    if (wayland && !token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        X11Startup::activate(window, token.toUtf8());
}
