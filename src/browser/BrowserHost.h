#pragma once

#include "common/WindowHost.h"

class BrowserEngine;
class QWidget;
class SettingsStore;
class realaudio1;

// What a browser window needs beyond a place in the frame: its engine, the
// one audio window, the site list that completed navigations feed, and the
// settings that register plug-in programs.
class BrowserHost : public WindowHost {
public:
    // A new engine for a browser window, owned by `parent`.
    virtual BrowserEngine* createEngine(QWidget* parent) = 0;

    // The shared audio window; created (and shown) when it does not exist.
    virtual realaudio1* audioWindow() = 0;

    // Records the address of a completed navigation in the site list: it is
    // appended unless the list holds it already. The list's window appears
    // when the list was not in use yet.
    virtual void recordSite(const QString& text) = 0;

    // The user's settings store.
    virtual SettingsStore& settings() = 0;

    // Whether a plug-in download offer is open, in any window. The offer's
    // boxes are modal, but events go on inside them: a page that keeps
    // asking would stack one question on another.
    virtual bool pluginOfferOpen() const = 0;
    virtual void setPluginOfferOpen(bool open) = 0;
};
