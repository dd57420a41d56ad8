#pragma once

#include "browser/BrowserEngine.h"
#include "browser/frmBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>
#include <QToolBar>

// Reaches inside a browser window for tests: its controls and its state,
// as the window's own code sees them, and the busy timer's tick. Anything a
// user does goes through FrontDoor; anything the engine does, through the
// scripted engine's signals.
class BrowserWindowProbe {
public:
    explicit BrowserWindowProbe(frmBrowser* window) : w(window) {}

    BrowserEngine* engine() const { return w->m_engine; }
    QString caption() const { return w->windowTitle(); }
    QTimer* timer() const { return w->timTimer; }
    int busyFrame() const { return w->busyFrame; }
    bool updatingList() const { return w->updatingList; }
    QString pluginCommand() const { return w->m_dispatcher.plugins().pluginCommand; }
    PluginLauncher& plugins() const { return w->m_dispatcher.plugins(); }

    QToolBar* toolbar() const { return w->tbToolBar; }
    QWidget* addressBand() const { return w->picAddress; }
    QLabel* addressLabel() const { return w->lblAddress; }
    QComboBox* addressBox() const { return w->cboAddress; }
    QWidget* engineArea() const { return w->brwWebBrowser; }
    QLabel* picture(int index) const { return w->progpic.at(index); }
    QProgressBar* progressBar() const { return w->loadprog; }

    // The address box's list, entry 0 first.
    QStringList addressList() const {
        QStringList items;
        for (int i = 0; i < w->cboAddress->count(); ++i)
            items << w->cboAddress->itemText(i);
        return items;
    }

    QAction* button(const QString& key) const {
        for (QAction* a : w->tbToolBar->actions())
            if (a->data().toString() == key)
                return a;
        return nullptr;
    }
    // The activity picture shown (not hidden), -1 for none, -2 for more.
    int shownPicture() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (!w->progpic.at(i)->isHidden())
                shown = shown == -1 ? i : -2;
        return shown;
    }

    // The busy timer's tick, at the test's pace rather than every 5 ms.
    void tick(int times = 1) const {
        for (int i = 0; i < times; ++i)
            w->timTimer_Timer();
    }

private:
    frmBrowser* w;
};
