#pragma once

#include <QString>

class QProcess;

// How the roads run the programs they start: the X server or the Wayland
// compositor, skyloft and skyloft-settings, and the tools that drive and
// read the desktop (xdotool, xprop, wtype, swaymsg, grim).
namespace ChildProcess {

// A start, or a short command to its end, on a loaded machine.
inline constexpr int kShortCommandMs = 10000;

// The built program named by this environment variable (CTest sets it),
// or else `fallback` from the PATH.
QString program(const char* variable, const char* fallback);

// A process the test starts dies with the test, even when the test itself
// is killed (a crash, ctest's timeout) and no destructor runs. Call before
// the process is started.
void dieWithParent(QProcess& process);

// Runs a short command to its end while the test's own servers go on
// answering; returns whether it ended normally with status 0.
bool runToEnd(QProcess& process, int timeoutMs = kShortCommandMs);

} // namespace ChildProcess
