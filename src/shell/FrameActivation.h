#pragma once

#include <QString>

class QWidget;

// Brings a running program's window to the front for a later start, with
// the desktop's activation token (XDG_ACTIVATION_TOKEN on Wayland, the
// startup notification id DESKTOP_STARTUP_ID on X11) when that start was
// given one: desktops that prevent focus stealing raise a window only for
// the token of the launch the user asked for.
namespace FrameActivation {

// The token this process was started with, if any.
QString tokenFromEnvironment();

void bringToFront(QWidget* window, const QString& token);

} // namespace FrameActivation
