#include "shell/SessionKeeper.h"

#include "browser/BrowserEngine.h"
#include "browser/frmBrowser.h"
#include "shell/AppRoot.h"
#include "shell/RestoreOffer.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

SessionKeeper::SessionKeeper(AppRoot& root, frmMain& frame) : m_root(root), m_frame(frame) {
    SettingsStore& store = m_root.settings();
    m_last = SessionState::read(store);
    m_reopenAtStart = SessionState::reopensAtStart(store);
    m_closed = m_last.state.closed;

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kGatherMs);
    connect(m_timer, &QTimer::timeout, this, [this] { writeNow(true); });

    m_root.setBrowserWatcher([this](frmBrowser* window) { watch(window); });
    connect(m_frame.mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (m_restoring || !sub)
            return;
        m_activeSub = sub;
        m_activeMaximized = sub->isMaximized();
        if (auto* window = qobject_cast<frmBrowser*>(sub->widget()))
            startWindow(window);
        scheduleWrite();
    });
    // Before any window closes: what is kept is what the user left open.
    connect(&m_frame, &frmMain::unloaded, this, &SessionKeeper::exitSequence);

    m_frame.mnuViewReopenAtStart->setChecked(m_reopenAtStart);
    connect(m_frame.mnuViewReopenAtStart, &QAction::toggled, this, [this](bool on) {
        m_reopenAtStart = on;
        SessionState::setReopensAtStart(m_root.settings(), on);
    });
    connect(m_frame.mnuFileReopenClosed, &QAction::triggered, this, &SessionKeeper::reopenClosed);
    updateReopenAction();
}

SessionKeeper::~SessionKeeper() {
    m_root.setBrowserWatcher({});
}

bool SessionKeeper::restoresAtStart() const {
    return m_reopenAtStart && !m_last.unfinishedRun && !m_last.state.windows.isEmpty();
}

void SessionKeeper::start() {
    if (restoresAtStart())
        restore(m_last.state, m_last.leftOut);
    else if (m_last.unfinishedRun && !m_last.state.windows.isEmpty())
        showOffer(int(m_last.state.windows.size()));
    else if (m_last.unfinishedRun && !m_last.leftOut.isEmpty())
        showLeftOut(m_last.leftOut);
    // After the first page: the mark waits on the disk.
    m_root.afterFirstPage(this, [this] {
        if (!m_ended)
            SessionState::markRunning(m_root.settings(), true);
    });
}

void SessionKeeper::watch(frmBrowser* window) {
    window->installEventFilter(this);
    BrowserEngine& engine = window->engine();
    connect(&engine, &BrowserEngine::navigateComplete, this, &SessionKeeper::scheduleWrite);
    connect(&engine, &BrowserEngine::zoomChanged, this, &SessionKeeper::scheduleWrite);
    connect(window, &QObject::destroyed, this, [this, window] {
        m_unstarted.remove(window);
        scheduleWrite();
    });
    scheduleWrite();
}

bool SessionKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        if (auto* window = qobject_cast<frmBrowser*>(watched))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
                sub->installEventFilter(this);
                connect(sub, &QObject::destroyed, this,
                        [this, sub] { m_normalPlaces.remove(sub); });
            }
        break;
    case QEvent::Close:
        if (auto* window = qobject_cast<frmBrowser*>(watched); window && !m_ended) {
            if (const std::optional<KeptWindow> closed = kept(window)) {
                m_closed.prepend(*closed);
                while (m_closed.size() > SessionState::kMaxClosed)
                    m_closed.removeLast();
                updateReopenAction();
            }
            scheduleWrite();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // The place itself is read when the state is written: while a
        // window is being maximized, it is moved before it says so.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
            // Tiled or cascaded, a window not loaded yet comes into view.
            if (!m_restoring && inView(sub))
                if (auto* window = qobject_cast<frmBrowser*>(sub->widget()))
                    startWindow(window);
            scheduleWrite();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// A running timer is not restarted: a stream of changes still gets written
// once a second, not only when it stops.
void SessionKeeper::scheduleWrite() {
    if (!m_ended && !m_timer->isActive())
        m_timer->start();
}

void SessionKeeper::writeNow(bool running) {
    for (QMdiSubWindow* sub : m_frame.mdiArea()->subWindowList())
        if (sub->windowState() == Qt::WindowNoState && sub->isVisible())
            m_normalPlaces.insert(sub, sub->geometry());
    snapshot().write(m_root.settings(), running);
}

void SessionKeeper::exitSequence() {
    if (m_ended)
        return;
    m_timer->stop();
    writeNow(false);
    m_ended = true;
}

std::optional<KeptWindow> SessionKeeper::kept(frmBrowser* window) const {
    KeptWindow result;
    if (const auto found = m_unstarted.constFind(window); found != m_unstarted.constEnd()) {
        result = *found;
    } else {
        const BrowserEngine& engine = window->engine();
        result.address = engine.locationURL();
        result.title = engine.locationName();
        result.history = engine.historyState();
        result.zoom = engine.zoomFactor();
    }
    if (!SessionState::keepsAddress(result.address))
        return std::nullopt;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        result.show = sub->isMinimized()   ? KeptWindow::Show::Minimized
                      : sub->isMaximized() ? KeptWindow::Show::Maximized
                                           : KeptWindow::Show::Normal;
        result.place =
            result.show == KeptWindow::Show::Normal ? sub->geometry() : m_normalPlaces.value(sub);
    }
    return result;
}

// The frame's browser windows from the bottom of its stack to the top.
SessionState SessionKeeper::snapshot() const {
    SessionState state;
    // Kept windows not opened yet lie below the open ones.
    state.windows = m_toOpen;
    QMdiArea* area = m_frame.mdiArea();
    const QMdiSubWindow* current = area->currentSubWindow();
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
        auto* window = qobject_cast<frmBrowser*>(sub->widget());
        if (!window)
            continue;
        if (std::optional<KeptWindow> each = kept(window)) {
            if (sub == current)
                state.active = int(state.windows.size());
            state.windows.append(*each);
        }
    }
    state.closed = m_closed;
    return state;
}

// The active window comes first and loads at once. The others follow once
// its page has loaded (or has taken too long), one at each turn of the
// event loop, below it; each loads when the user first goes to it.
void SessionKeeper::restore(const SessionState& state, const QStringList& leftOut) {
    if (!leftOut.isEmpty())
        showLeftOut(leftOut);
    if (state.windows.isEmpty())
        return;
    const int last = int(state.windows.size()) - 1;
    const int activeIndex = state.active >= 0 && state.active <= last ? state.active : last;
    m_restoring = true;
    frmBrowser* active = open(state.windows.at(activeIndex));
    m_restoring = false;
    m_activeSub = qobject_cast<QMdiSubWindow*>(active->parentWidget());
    m_activeMaximized = state.windows.at(activeIndex).show == KeptWindow::Show::Maximized;
    if (m_activeSub)
        m_frame.mdiArea()->setActiveSubWindow(m_activeSub);
    startWindow(active);

    m_toOpen = state.windows;
    m_toOpen.removeAt(activeIndex);
    auto loaded = std::make_shared<QMetaObject::Connection>();
    *loaded = connect(&active->engine(), &BrowserEngine::progressChange, this,
                      [this, loaded](int progress, int) {
                          if (progress > 0)
                              return;
                          QObject::disconnect(*loaded);
                          openRest();
                      });
    QTimer::singleShot(kOpenRestAfterMs, this, &SessionKeeper::openRest);
    scheduleWrite();
}

void SessionKeeper::openRest() {
    if (m_openingRest || m_toOpen.isEmpty())
        return;
    m_openingRest = true;
    openNext();
}

void SessionKeeper::openNext() {
    if (m_toOpen.isEmpty() || m_ended) {
        m_openingRest = false;
        return;
    }
    m_restoring = true;
    frmBrowser* window = open(m_toOpen.takeFirst());
    // The user stays where the restore put them, or wherever they went
    // since.
    if (m_activeSub) {
        m_frame.mdiArea()->setActiveSubWindow(m_activeSub);
        if (m_activeMaximized && !m_activeSub->isMaximized())
            m_activeSub->showMaximized();
    }
    m_restoring = false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && inView(sub))
        startWindow(window);
    QTimer::singleShot(0, this, &SessionKeeper::openNext);
}

frmBrowser* SessionKeeper::open(const KeptWindow& kept) {
    frmBrowser* window = m_root.newBrowserWindow();
    window->StartingAddress = kept.address;
    m_unstarted.insert(window, kept);
    window->showKept(kept.title);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub)
        return window;
    // In its place first, so that a maximized or minimized window goes
    // back there when the user restores it.
    sub->showNormal();
    if (kept.place.isValid()) {
        sub->setGeometry(kept.place);
        m_normalPlaces.insert(sub, kept.place);
    }
    if (kept.show == KeptWindow::Show::Maximized)
        sub->showMaximized();
    else if (kept.show == KeptWindow::Show::Minimized)
        sub->showMinimized();
    return window;
}

// A window the user can see: not minimized, and not under a maximized one.
bool SessionKeeper::inView(const QMdiSubWindow* sub) const {
    const QMdiSubWindow* active = m_frame.mdiArea()->currentSubWindow();
    return sub->isVisible() && !sub->isMinimized() &&
           (sub == active || !active || !active->isMaximized());
}

void SessionKeeper::startWindow(frmBrowser* window) {
    const auto found = m_unstarted.constFind(window);
    if (found == m_unstarted.constEnd())
        return;
    const KeptWindow kept = *found;
    m_unstarted.erase(found);
    // The page's own zoom comes with its first load; the kept one goes
    // over it then.
    if (kept.zoom != 1.0) {
        BrowserEngine* engine = &window->engine();
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(engine, &BrowserEngine::navigateComplete, this, [engine, once, kept] {
            QObject::disconnect(*once);
            engine->setZoomFactor(kept.zoom);
        });
    }
    window->startKept(kept.history);
}

void SessionKeeper::reopenClosed() {
    if (m_closed.isEmpty())
        return;
    const KeptWindow kept = m_closed.takeFirst();
    updateReopenAction();
    frmBrowser* window = open(kept);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        m_frame.mdiArea()->setActiveSubWindow(sub);
    startWindow(window);
    scheduleWrite();
}

void SessionKeeper::updateReopenAction() {
    m_frame.mnuFileReopenClosed->setEnabled(!m_closed.isEmpty());
}

// A strip of its own along the top of the frame, above the child windows.
void SessionKeeper::makeStrip() {
    closeStrip();
    m_strip = new QToolBar(&m_frame);
    m_strip->setMovable(false);
    m_strip->setFloatable(false);
    m_strip->toggleViewAction()->setVisible(false);
    m_strip->setContextMenuPolicy(Qt::PreventContextMenu);
    m_offer = new RestoreOffer(m_strip);
    m_strip->addWidget(m_offer);
    m_strip->setAccessibleName(m_offer->accessibleName());
    m_frame.addToolBar(Qt::TopToolBarArea, m_strip);
}

void SessionKeeper::showOffer(int windows) {
    makeStrip();
    m_offer->offer(windows);
    // Offered once: whatever the answer, this run keeps its own windows.
    connect(m_offer, &RestoreOffer::restoreChosen, this, [this] {
        const SessionState state = m_last.state;
        const QStringList leftOut = m_last.leftOut;
        closeStrip();
        restore(state, leftOut);
    });
    connect(m_offer, &RestoreOffer::declined, this, &SessionKeeper::closeStrip);
}

void SessionKeeper::showLeftOut(const QStringList& leftOut) {
    makeStrip();
    m_offer->tellLeftOut(leftOut);
    connect(m_offer, &RestoreOffer::done, this, &SessionKeeper::closeStrip);
}

void SessionKeeper::closeStrip() {
    if (m_strip) {
        m_strip->hide();
        m_strip->deleteLater();
    }
    m_strip.clear();
    m_offer.clear();
}
