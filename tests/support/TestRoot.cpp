/*
 * Keeps a process-wide pointer to the root inside the living TestRoot, through which the test
 * helpers reach the shared store and windows.
 */
#include "TestRoot.h"
#include "ScriptedEngine.h"

#include "browser/realaudio1.h"
#include "shell/frmMain.h"

namespace {
AppRoot* current = nullptr;
} // namespace

TestRoot::TestRoot() {
    current = &m_root;
}

TestRoot::~TestRoot() {
    current = nullptr;
}

AppRoot& testRoot() {
    Q_ASSERT(current);
    return *current;
}

realaudio1* playInAudioWindow(const QString& address) {
    realaudio1* window = testRoot().audioWindow();
    window->play(address);
    return window;
}

std::unique_ptr<frmMain> showScriptedFrame(bool load) {
    // Set before loading opens the first window; it stays on the shared root afterwards.
    testRoot().setEngineFactory([](QWidget*) { return new ScriptedEngine; });
    auto frame = std::make_unique<frmMain>(testRoot());
    if (load)
        frame->MDIForm_Load();
    frame->show();
    return frame;
}
