#pragma once

#include "shell/AppRoot.h"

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
