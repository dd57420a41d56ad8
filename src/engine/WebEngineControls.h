#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class BrowserEngine;
class FindBar;
class QShortcut;
class QWebEngineView;
class QWidget;

// The user's controls of a page around the navigation itself: the keys a
// browser window answers (Ctrl+F, zoom, Alt+Left/Right, F5, Esc), the find
// bar under the page and the zoom steps. The keys that navigate go back to
// the engine, whose state decides what they do.
class WebEngineControls : public QObject {
    Q_OBJECT
public:
    // The keys act within `container`, which shows `view` and, once made,
    // the find bar.
    WebEngineControls(BrowserEngine& engine, QWidget* container, QWebEngineView* view);

    // Whether a load is under way, which is when Esc stops it.
    void setLoading(bool loading);
    void leaveKeysToHost();
    void openFind();
    // One step up or down the zoom levels; 0 goes back to 100 %.
    void zoom(int steps);
    FindBar* findBar() const;

private:
    void installKeys();
    void updateEscape();
    void find(const QString& text, bool backward);

    BrowserEngine& m_engine;
    QPointer<QWidget> m_container;
    QPointer<QWebEngineView> m_view;
    QPointer<FindBar> m_findBar;
    QShortcut* m_escape = nullptr;
    QList<QShortcut*> m_keys;
    bool m_keysLeftToHost = false;
    bool m_loading = false;
};
