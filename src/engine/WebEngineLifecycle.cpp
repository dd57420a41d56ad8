#include "engine/WebEngineLifecycle.h"

#include "engine/FreedMemory.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <limits>

namespace {

using State = QWebEnginePage::LifecycleState;

// True when a text field of the page holds something other than what the
// page put there: the user's unsent text. Choices (boxes, lists) are left
// out; they are quickly made again.
const QString kUnsentText =
    QStringLiteral("(function () {"
                   " const skipped = ['hidden', 'submit', 'button', 'reset', 'image', 'file',"
                   " 'checkbox', 'radio', 'range', 'color'];"
                   " for (const field of document.querySelectorAll('input, textarea')) {"
                   "  if (field.disabled || field.readOnly) continue;"
                   "  if (field.localName === 'input' && skipped.includes(field.type)) continue;"
                   "  if (field.value !== field.defaultValue) return true;"
                   " }"
                   " return false;"
                   "})()");

int depth(State state) {
    switch (state) {
    case State::Active:
        return 0;
    case State::Frozen:
        return 1;
    case State::Discarded:
        return 2;
    }
    return 0;
}

} // namespace

WebEngineLifecycle::WebEngineLifecycle(QWebEngineView* view, QWebEnginePage* page,
                                       FreedMemory& freed, std::function<bool()> held,
                                       QObject* parent)
    : QObject(parent), m_view(view), m_page(page), m_held(std::move(held)) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &WebEngineLifecycle::step);
    m_view->installEventFilter(this);
    connect(m_page, &QWebEnginePage::lifecycleStateChanged, this, [&freed](State state) {
        if (state == State::Discarded)
            freed.pageLetGo();
    });
}

void WebEngineLifecycle::setDelays(int freezeSeconds, int discardSeconds) {
    m_freezeMs = std::max(0, freezeSeconds) * qint64(1000);
    m_discardMs = std::max(0, discardSeconds) * qint64(1000);
}

void WebEngineLifecycle::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_timer->stop();
    if (visible) {
        m_hiddenSince.invalidate();
        // A discarded page loads again as it becomes active.
        if (m_page && m_page->lifecycleState() != State::Active)
            m_page->setLifecycleState(State::Active);
    } else {
        m_hiddenSince.start();
        lookForUnsentText();
    }
    applyVisibility();
    if (!visible)
        step();
}

// Asked as the page is hidden, while it still runs scripts: a frozen page
// answers nothing, and nobody types into a page they cannot see. Only a
// discard loses the text, so without one there is nothing to ask.
void WebEngineLifecycle::lookForUnsentText() {
    m_unsent = Unsent::Unknown;
    if (!m_page || m_discardMs == 0 || m_page->lifecycleState() != State::Active)
        return;
    QPointer<WebEngineLifecycle> self(this);
    m_page->runJavaScript(kUnsentText, QWebEngineScript::MainWorld, [self](const QVariant& answer) {
        if (self && !self->m_visible)
            self->m_unsent = answer.toBool() ? Unsent::Some : Unsent::None;
    });
}

bool WebEngineLifecycle::eventFilter(QObject* watched, QEvent* event) {
    // The view shows its page whenever the widget shows; a covered window
    // keeps its page hidden. Queued, so that it comes after the view's own.
    if (watched == m_view && event->type() == QEvent::Show && !m_visible)
        QMetaObject::invokeMethod(this, &WebEngineLifecycle::applyVisibility, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void WebEngineLifecycle::applyVisibility() {
    if (!m_page || !m_view)
        return;
    // A page shown full screen is in a view of its own, which is seen
    // whatever covers the page's window.
    if (QWebEngineView::forPage(m_page) != m_view)
        return;
    if (!m_visible)
        m_page->setVisible(false);
    else if (m_view->isVisible())
        m_page->setVisible(true);
}

// A question about the page (a log-in, a script's alert) waits for the
// user, and its page with it. Questions of the frame or of another window
// hold nothing here.
bool WebEngineLifecycle::questionOpen() const {
    const QWidget* question = QApplication::activeModalWidget();
    if (!question)
        return false;
    // The page's window: the view's outermost ancestor inside the frame's
    // child window, or the view's own window outside a frame.
    const QWidget* window = m_view;
    while (window->parentWidget() && !window->isWindow() &&
           !qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        window = window->parentWidget();
    for (const QWidget* w = question->parentWidget(); w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

bool WebEngineLifecycle::mustStayActive() const {
    if (m_page->recentlyAudible() || m_page->isLoading())
        return true;
    return questionOpen() || (m_held && m_held());
}

// Takes the hidden page as far as its time hidden allows, no further than
// the engine recommends, and comes back when the next step is due or when
// what held the page may have let go.
void WebEngineLifecycle::step() {
    if (m_visible || !m_page || !m_view || !m_hiddenSince.isValid())
        return;
    const qint64 hidden = m_hiddenSince.elapsed();
    State due = State::Active;
    qint64 next = -1;
    if (m_discardMs > 0 && hidden >= m_discardMs)
        due = State::Discarded;
    else if (m_freezeMs > 0 && hidden >= m_freezeMs &&
             (m_discardMs == 0 || m_freezeMs < m_discardMs))
        due = State::Frozen;
    if (due != State::Discarded) {
        if (m_freezeMs > 0 && hidden < m_freezeMs)
            next = m_freezeMs - hidden;
        else if (m_discardMs > 0)
            next = m_discardMs - hidden;
    }
    if (due != State::Active) {
        const State recommended = m_page->recommendedState();
        State target = depth(recommended) < depth(due) ? recommended : due;
        // Until the page has said it holds no unsent text, it may only
        // sleep; once it has said it does, nothing changes while hidden.
        bool mayChange = true;
        if (target == State::Discarded && m_unsent != Unsent::None) {
            target = State::Frozen;
            mayChange = m_unsent == Unsent::Unknown;
        }
        if (mustStayActive()) {
            target = State::Active;
            mayChange = true;
        }
        if (depth(target) < depth(due) && mayChange)
            next = next < 0 ? kRecheckMs : std::min<qint64>(next, kRecheckMs);
        // A frozen page that must run again is woken; a discarded one stays
        // until it is seen.
        if (target != m_page->lifecycleState() && m_page->lifecycleState() != State::Discarded)
            m_page->setLifecycleState(target);
    }
    if (next >= 0)
        m_timer->start(int(std::min<qint64>(next, std::numeric_limits<int>::max())));
}
