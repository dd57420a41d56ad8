/*
 * Turns key presses inside the container into page actions. Shortcuts for history, reload and stop
 * call the engine, while find and zoom act on the view here. Esc is the one shortcut switched on
 * and off as things change: the loading state and the host flag are stored, and updateEscape()
 * combines them. The find bar sends its searches to find(), which passes the results back to it
 * asynchronously.
 */
#include "engine/WebEngineControls.h"

#include "browser/BrowserEngine.h"
#include "engine/FindBar.h"

#include <QLayout>
#include <QShortcut>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The zoom steps of the zoom keys, around 100 %.
constexpr double kZoomLevels[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                  1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};

} // namespace

WebEngineControls::WebEngineControls(BrowserEngine& engine, QWidget* container,
                                     QWebEngineView* view)
    : QObject(&engine), m_engine(engine), m_container(container), m_view(view) {
    installKeys();
}

void WebEngineControls::installKeys() {
    // Each shortcut fires only while the focus is in the container or a child of it, and is kept
    // in m_keys so leaveKeysToHost() can reach it.
    auto key = [this](const QKeySequence& sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, m_container);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
        m_keys.append(shortcut);
        return shortcut;
    };
    key(QKeySequence::Find, [this] { openFind(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_engine.goBack(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { m_engine.goForward(); });
    key(QKeySequence(Qt::Key_F5), [this] { m_engine.refresh(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoom(+1); });
    // On many layouts plus is the shifted equals key, so Ctrl and that key zoom in without Shift
    // as well.
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoom(+1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoom(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoom(0); });
    // The find bar takes its own Esc.
    m_escape = key(QKeySequence(Qt::Key_Escape), [this] { m_engine.stop(); });
    // An enabled shortcut would take Esc away from the page, so it stays off until
    // setLoading(true).
    m_escape->setEnabled(false);
}

void WebEngineControls::setLoading(bool loading) {
    m_loading = loading;
    updateEscape();
}

// Esc belongs to the page unless there is a load to stop.
void WebEngineControls::updateEscape() {
    m_escape->setEnabled(!m_keysLeftToHost && m_loading);
}

void WebEngineControls::leaveKeysToHost() {
    // The flag has to outlast the loop below: without it the next setLoading(true) would enable
    // Esc again through updateEscape().
    m_keysLeftToHost = true;
    for (QShortcut* shortcut : std::as_const(m_keys))
        shortcut->setEnabled(false);
}

// Made on first use: most windows never search.
void WebEngineControls::openFind() {
    if (!m_findBar) {
        m_findBar = new FindBar(m_container);
        m_container->layout()->addWidget(m_findBar);
        connect(m_findBar, &FindBar::findRequested, this, &WebEngineControls::find);
        connect(m_findBar, &FindBar::closed, this, [this] {
            find(QString(), false);
            if (m_view)
                m_view->setFocus();
            updateEscape();
        });
    }
    m_findBar->open();
    updateEscape();
}

// Null until openFind() has run once.
FindBar* WebEngineControls::findBar() const {
    return m_findBar;
}

void WebEngineControls::find(const QString& text, bool backward) {
    if (!m_view)
        return;
    // The result arrives later, when the bar may already be deleted, so the callback holds a
    // guarded pointer.
    QPointer<FindBar> bar = m_findBar;
    m_view->page()->findText(text,
                             backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                             [bar](const QWebEngineFindTextResult& result) {
                                 if (bar)
                                     bar->showResult(result.activeMatch(),
                                                     result.numberOfMatches());
                             });
}

// Only the sign of `steps` counts: one call moves one level, so from 1.0 it goes to 1.1 or 0.9. At
// 5.0 or 0.25 no further level matches and the factor stays.
void WebEngineControls::zoom(int steps) {
    if (!m_view)
        return;
    if (steps == 0) {
        m_view->setZoomFactor(1.0);
        emit m_engine.zoomChanged();
        return;
    }
    // The factor read back may differ slightly from the level that was set; the 0.001 margin keeps
    // that level from counting as the next one.
    const double current = m_view->zoomFactor();
    double next = current;
    if (steps > 0) {
        for (double level : kZoomLevels)
            if (level > current + 0.001) {
                next = level;
                break;
            }
    } else {
        // The levels ascend, so the last match is the nearest one below; hence no break here.
        for (double level : kZoomLevels)
            if (level < current - 0.001)
                next = level;
    }
    m_view->setZoomFactor(next);
    emit m_engine.zoomChanged();
}
