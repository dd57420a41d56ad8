#pragma once

#include "BrowserWindowProbe.h"
#include "ScriptedEngine.h"
#include "TestRoot.h"
#include "browser/frmBrowser.h"

#include <QPointer>
#include <QTest>

// A browser window on a scripted engine, shown (and so loaded) unless asked
// otherwise, and gone with this object unless the test closed it first.
class ScriptedWindow {
public:
    explicit ScriptedWindow(const QString& startingAddress, bool show = true)
        : engine(new ScriptedEngine), window(new frmBrowser(testRoot(), engine)), probe(window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->StartingAddress = startingAddress;
        if (show) {
            window->show();
            if (!QTest::qWaitForWindowExposed(window))
                qWarning("the scripted browser window was never shown");
        }
    }
    ~ScriptedWindow() { delete window.data(); }
    ScriptedWindow(const ScriptedWindow&) = delete;
    ScriptedWindow& operator=(const ScriptedWindow&) = delete;

    ScriptedEngine* engine;
    QPointer<frmBrowser> window;
    BrowserWindowProbe probe;
};
