#pragma once

#include <QByteArray>

class QWidget;

// The X11 side of a launch's startup notification, for a window that is
// already on the screen when a later launch's id arrives (Qt only does it
// for the first window of a process started with DESKTOP_STARTUP_ID): the
// window is marked with the id, activation is asked for at the launch's
// time, and the launcher is told the launch is complete.
namespace X11Startup {

// "remove: ID=..." with the value quoted as freedesktop.org's startup
// notification protocol asks, ended by the zero byte the message carries.
QByteArray removeMessage(const QByteArray& startupId);
// The X server time at the end of an id ("..._TIME<number>"), 0 if none.
quint32 launchTime(const QByteArray& startupId);

// Does nothing on another platform.
void activate(QWidget* window, const QByteArray& startupId);

} // namespace X11Startup
