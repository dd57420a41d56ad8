/*
 * Tells each watched engine when its page comes into sight or goes out of it. Event filters and
 * the area's activation signal lead to schedule(), which queues one update(). That takes a
 * snapshot of the frame and its stack of child windows, asks WindowVisibility about each watched
 * window, and calls an engine only where the answer differs from the last one.
 */
#include "shell/HiddenWindowWatch.h"

#include "browser/BrowserEngine.h"
#include "shell/WindowVisibility.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>
#include <optional>

namespace {

// Longer than anyone keeps a window hidden; keeps milliseconds in range.
constexpr double kLongestDelaySeconds = 100.0 * 24 * 3600;

QWidget* frameOf(QMdiArea* area) {
    return area ? area->window() : nullptr;
}

} // namespace

// Rounds up, so that "0.2" gives 1 and only zero gives 0. "abc", "-5" and "inf" give the fallback;
// "1e9" is cut to 8640000, the 100 days above.
int HiddenWindowWatch::delayFromText(const QString& text, int fallback) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return fallback;
    return int(std::ceil(std::min(seconds, kLongestDelaySeconds)));
}

HiddenWindowWatch::HiddenWindowWatch(QMdiArea* area, std::function<Delays()> readDelays,
                                     QObject* parent)
    : QObject(parent), m_area(area), m_readDelays(std::move(readDelays)) {
    connect(area, &QMdiArea::subWindowActivated, this, &HiddenWindowWatch::schedule);
    // The area must already sit in its frame: the top-level window is looked up once, here.
    if (QWidget* frame = frameOf(area))
        frame->installEventFilter(this);
}

void HiddenWindowWatch::watch(QWidget* window, BrowserEngine* engine) {
    window->installEventFilter(this);
    // Starts as visible, so the engine hears nothing until its window is first found hidden.
    m_watched.append({window, engine, true});
    connect(window, &QObject::destroyed, this, &HiddenWindowWatch::schedule);
}

bool HiddenWindowWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Installing the filter on the same sub-window again does not double it; Qt removes the
    // earlier entry first.
    case QEvent::ParentChange:
        // A browser window comes into the frame inside a sub-window, whose
        // state (minimised, maximised, on top) is what counts.
        if (auto* window = qobject_cast<QWidget*>(watched))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                sub->installEventFilter(this);
        schedule();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::ZOrderChange:
        schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// States change several at a time (one window maximised means the one
// before is not); the pages hear the outcome once.
void HiddenWindowWatch::schedule() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &HiddenWindowWatch::update, Qt::QueuedConnection);
}

void HiddenWindowWatch::update() {
    // Cleared first, so that a change set off by the calls below queues another update.
    m_scheduled = false;
    m_watched.removeIf([](const Watched& w) { return !w.window || !w.engine; });
    if (!m_area)
        return;
    const QWidget* frameWindow = frameOf(m_area);
    const WindowVisibility::Frame frame{frameWindow && frameWindow->isVisible(),
                                        frameWindow && frameWindow->isMinimized()};
    // Bottom window first, topmost last. The stack built from it keeps the same indexes, which
    // lets indexOf() below point into it.
    const QList<QMdiSubWindow*> subs = m_area->subWindowList(QMdiArea::StackingOrder);
    QList<WindowVisibility::Child> stack;
    stack.reserve(subs.size());
    for (const QMdiSubWindow* sub : subs)
        stack.append({sub->isVisible(), sub->isMinimized(), sub->isMaximized()});

    std::optional<Delays> delays;
    for (Watched& w : m_watched) {
        // A window not yet in the frame is not drawn yet: nothing to tell.
        auto* sub = qobject_cast<QMdiSubWindow*>(w.window->parentWidget());
        if (!sub)
            continue;
        const bool visible = WindowVisibility::canBeSeen(frame, stack, subs.indexOf(sub));
        if (visible == w.visible)
            continue;
        w.visible = visible;
        if (!visible) {
            // Read at most once per update, and only when some window has just become hidden.
            if (!delays)
                delays = m_readDelays ? m_readDelays() : Delays{};
            // The delays go first, so that the engine has them when it learns that its page is
            // hidden.
            w.engine->setHiddenDelays(delays->freezeSeconds, delays->discardSeconds);
        }
        w.engine->setPageVisible(visible);
    }
}
