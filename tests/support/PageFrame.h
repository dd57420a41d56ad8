#pragma once

#include "TestRoot.h"
#include "WaitUntil.h"
#include "shell/frmMain.h"

#include <QTest>

#include <memory>

// A frame shown on the screen and big enough for the pages a test clicks
// in. Fails the calling test (and returns null) when it cannot be shown.
inline std::unique_ptr<frmMain> showPageFrame() {
    auto frame = std::make_unique<frmMain>(testRoot());
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get()))
        return nullptr;
    // The frame places itself in a queued call once shown; the pages want
    // room, so that call goes first.
    QCoreApplication::processEvents();
    frame->setGeometry(0, 0, 1000, 800);
    if (!waitUntil([&] { return frame->size() == QSize(1000, 800); }, 5000))
        return nullptr;
    return frame;
}
