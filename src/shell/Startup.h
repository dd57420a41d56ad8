#pragma once

#include <functional>

class AppRoot;
class frmMain;

// What a caller may watch of the program's start-up; main() watches
// nothing, the start-up and memory benchmarks time and drive it.
struct StartupHooks {
    // Called as each start-up step ends, with the step's name.
    std::function<void(const char* step)> stepDone;
    // Called with the shown frame, holding its first window, and the root
    // that owns the shared windows, before the event loop.
    std::function<void(frmMain* frame, AppRoot& root)> started;
    // The engine's own switches (strict site isolation); off only to
    // measure what they cost.
    bool engineSwitches = true;
};

// The whole program: the engine's switches and URL schemes, the application
// object, the start-up procedure (splash, frame, first window), then the
// event loop until the program ends. Returns the exit code.
int runSkyloft(int argc, char* argv[], const StartupHooks& hooks = {});
