#include "TestRoot.h"

#include "browser/realaudio1.h"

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
