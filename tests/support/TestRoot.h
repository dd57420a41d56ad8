#pragma once

#include "shell/AppRoot.h"

#include <memory>

class frmMain;
class realaudio1;

// The composition root of a test process, made in main as the program's
// start-up makes its own; the shared windows and the engine profile go with
// it at the end of the run.
class TestRoot {
public:
    TestRoot();
    ~TestRoot();
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

private:
    AppRoot m_root;
};

// The root of the running test process.
AppRoot& testRoot();

// Plays `address` in the shared audio window, as a browser window does.
realaudio1* playInAudioWindow(const QString& address);

// A frame of the test root, shown, whose browser windows get scripted
// engines: for tests of the frame's own work, not of pages. Loaded as the
// start-up loads it (placement restored, first window open) unless `load`
// is false.
std::unique_ptr<frmMain> showScriptedFrame(bool load = true);
