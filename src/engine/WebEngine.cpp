#include "engine/WebEngine.h"

#include "common/AppInfo.h"
#include "engine/EngineDebugAddresses.h"
#include "engine/WebEngineControls.h"
#include "engine/WebEngineFeatures.h"
#include "engine/WebEngineFullScreen.h"
#include "engine/WebEngineHangWatch.h"
#include "engine/WebEngineLifecycle.h"
#include "engine/WebEnginePage.h"
#include "engine/WebEnginePrinting.h"
#include "engine/WebEngineQuestions.h"
#include "engine/WebEngineSchemes.h"
#include "engine/WebEngineShared.h"

#include <QDataStream>
#include <QEvent>
#include <QIODevice>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// How long a requested navigation may go without the engine starting it
// before it is taken to have been dropped (a script address, a history step
// that is no longer there). Checked again while the engine says it loads.
constexpr int kUnansweredRequestMs = 1000;

// How long a key or mouse press in the page counts as the user's asking for
// the navigation that follows it: the engine's own lifespan of a user
// activation.
constexpr qint64 kUserActivationMs = 5000;

// Progress of the final report of a load: the load has ended.
constexpr int kEndOfLoad = -1;

} // namespace

WebEngine::WebEngine(WebEngineShared& shared, QWidget* parent) : BrowserEngine(parent) {
    m_container = new QWidget(parent);
    auto* layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new QWebEngineView(m_container);
    m_page = new WebEnginePage(shared, m_view);
    m_view->setPage(m_page);
    layout->addWidget(m_view, 1);
    m_container->setFocusProxy(m_view);

    // Pop-ups need a user gesture; a page that opens windows from a timer or
    // a loop opens none.
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Plug-in addresses rely on this: a scheme the engine does not know is
    // handed out only after a user gesture (this is also the engine's
    // default).
    m_page->settings()->setUnknownUrlSchemePolicy(
        QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    enablePageFeatures(m_page);

    m_watchdog = new QTimer(this);
    m_watchdog->setSingleShot(true);
    m_watchdog->setInterval(kUnansweredRequestMs);
    connect(m_watchdog, &QTimer::timeout, this, &WebEngine::onRequestUnanswered);

    m_hangWatch = new WebEngineHangWatch(
        m_page, [this] { return busy(); }, this);
    connect(m_hangWatch, &WebEngineHangWatch::respondingChanged, this,
            &BrowserEngine::respondingChanged);

    m_questions = new WebEngineQuestions(m_page, this);
    // A page stays running while its window waits on it or on the user, and
    // while it fills the screen.
    m_lifecycle = new WebEngineLifecycle(
        m_view, m_page, shared.freedMemory(),
        [this] {
            return busy() || !m_hangWatch->responding() || m_questions->waiting() ||
                   (m_fullScreen && m_fullScreen->active());
        },
        this);

    m_controls = new WebEngineControls(*this, m_container, m_view);
    watchInput(m_view);
    m_fullScreen = new WebEngineFullScreen(m_page, m_view, shared.fullScreenPage(), this);
    connect(m_fullScreen, &WebEngineFullScreen::entered, this,
            [this](QWebEngineView* view) { watchInput(view); });
    m_printing = new WebEnginePrinting(
        m_page, [this] { return m_fullScreen->currentView(); },
        [&shared] { return shared.printQuestions(); }, this);
    m_page->setNavigationHook(
        [this](const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
            return onNavigationRequest(url, type, isMainFrame);
        });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngine::onLoadingChanged);
    connect(m_page, &QWebEnginePage::loadProgress, this, &WebEngine::onLoadProgress);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebEngine::onUrlChanged);
    connect(m_page, &QWebEnginePage::newWindowRequested, this, &WebEngine::onNewWindowRequested);
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this,
            [this] { emit windowResize(); });
    connect(m_page, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { emit linkHovered(url); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // A dead renderer sends no end of its load; the window must not
        // stay busy for ever. Refresh starts a new renderer.
        m_watchdog->stop();
        setPhase(Phase::Idle);
        endLoad(false);
    });
}

WebEngine::~WebEngine() {
    m_printing->letPrintFinish();
    // The page may outlive this object for a moment (it belongs to the
    // view, or to a print still under way); it must not call back into it.
    if (m_page) {
        m_page->setNavigationHook({});
        m_page->disconnect(this);
    }
}

QWidget* WebEngine::widget() const {
    return m_container;
}

void WebEngine::setPhase(Phase phase) {
    m_phase = phase;
    if (m_phase != Phase::Idle && m_hangWatch)
        m_hangWatch->watchLoad();
    m_controls->setLoading(m_phase != Phase::Idle);
}

void WebEngine::request() {
    if (m_phase == Phase::Idle) {
        setPhase(Phase::Requested);
        m_watchdog->start();
    }
}

void WebEngine::leaveKeysToHost() {
    m_controls->leaveKeysToHost();
}

void WebEngine::openFind() {
    m_controls->openFind();
}

void WebEngine::zoom(int steps) {
    m_controls->zoom(steps);
}

void WebEngine::navigate(const QString& address) {
    if (!m_page)
        return;
    const QUrl url = QUrl::fromUserInput(address);
    // Chromium acts on its debug addresses before any navigation starts:
    // some end the whole program. They load nothing, as a dropped address.
    if (isEngineDebugAddress(url))
        return;
    // The engine would drop a plug-in address that comes without a gesture,
    // and this one the window asked for, so the hook hears of it from here;
    // later, as from the engine, so that the caller is done before the hook
    // may ask the user.
    if (WebEngineSchemes::isPluginScheme(url)) {
        request();
        QMetaObject::invokeMethod(
            this, [this, url] { requestPluginAddress(url); }, Qt::QueuedConnection);
        return;
    }
    // A script address runs in the current page and loads nothing.
    if (url.scheme() != QLatin1String("javascript"))
        request();
    m_page->load(url);
}

QByteArray WebEngine::historyState() const {
    QByteArray state;
    if (!m_page)
        return state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << *m_page->history();
    return state;
}

// The engine trusts its history stream: a count it reads is space it
// reserves at once, and a damaged entry is found only after that. The
// stream's head (version, entry count, current entry) is checked first, so
// that a damaged or hostile state is refused instead of taking the program
// down.
bool WebEngine::restoreHistory(const QByteArray& state) {
    if (!m_page || state.isEmpty())
        return false;
    {
        QDataStream head(state);
        qint32 version = 0, count = 0, current = 0;
        head >> version >> count >> current;
        constexpr qint32 kMaxEntries = 1000;
        if (head.status() != QDataStream::Ok || count < 1 || count > kMaxEntries || current < 0 ||
            current >= count)
            return false;
    }
    QDataStream in(state);
    request();
    in >> *m_page->history();
    // Noise can read as entries of blank pages; a kept page is always one
    // from the web or a file, and a history that shows none is no history:
    // its entries must not stay behind the next page.
    QWebEngineHistory* history = m_page->history();
    const QString scheme = history->currentItem().url().scheme();
    if (in.status() == QDataStream::Ok && history->count() > 0 &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("file")))
        return true;
    history->clear();
    // Nothing was loaded, so no load will end.
    if (m_phase == Phase::Requested) {
        m_watchdog->stop();
        setPhase(Phase::Idle);
    }
    return false;
}

double WebEngine::zoomFactor() const {
    return m_view ? m_view->zoomFactor() : 1.0;
}

void WebEngine::setZoomFactor(double factor) {
    if (m_view)
        m_view->setZoomFactor(factor);
}

void WebEngine::goBack() {
    if (!m_page || !m_page->history()->canGoBack())
        return;
    request();
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngine::goForward() {
    if (!m_page || !m_page->history()->canGoForward())
        return;
    request();
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEngine::goHome() {
    navigate(AppInfo::homePageAddress());
}

void WebEngine::goSearch() {
    navigate(WebEngineSchemes::searchPageAddress());
}

void WebEngine::refresh() {
    if (!m_page)
        return;
    request();
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebEngine::stop() {
    m_watchdog->stop();
    setPhase(Phase::Idle);
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
    // The engine still ends the stopped load with its own report; that is
    // the final progress report.
}

bool WebEngine::busy() const {
    return m_phase != Phase::Idle;
}

QString WebEngine::locationName() const {
    if (!m_page)
        return {};
    // A page without a title has its address as its name.
    const QString title = m_page->title();
    return title.isEmpty() ? locationURL() : title;
}

QString WebEngine::locationURL() const {
    if (!m_page)
        return {};
    const QString url = m_page->shownUrl().toString();
    return url.isNull() ? QString(QLatin1String("")) : url;
}

void WebEngine::endPage() {
    m_hangWatch->endPage();
}

void WebEngine::print() {
    m_printing->print();
}

void WebEngine::printPreview() {
    m_printing->preview();
}

void WebEngine::setPageVisible(bool visible) {
    m_lifecycle->setVisible(visible);
}

void WebEngine::setHiddenDelays(int freezeSeconds, int discardSeconds) {
    m_lifecycle->setDelays(freezeSeconds, discardSeconds);
}

void WebEngine::answerPermission(const QString& site, SitePermissions::Kind kind, bool allow) {
    m_questions->answer(site, kind, allow);
}

QWebEngineView* WebEngine::view() const {
    return m_view;
}

FindBar* WebEngine::findBar() const {
    return m_controls->findBar();
}

qint64 WebEngine::rendererPid() const {
    return m_page ? m_page->renderProcessPid() : 0;
}

void WebEngine::requestPluginAddress(const QUrl& url) {
    bool cancel = false;
    QPointer<WebEngine> self(this);
    ++m_hooksRunning;
    emit beforeNavigate(url.toString(), &cancel, true);
    if (!self)
        return;
    --m_hooksRunning;
    if (!cancel && m_page) {
        m_page->load(url);
        return;
    }
    // Nothing was loaded, so no load will end.
    if (m_phase == Phase::Requested) {
        m_watchdog->stop();
        setPhase(Phase::Idle);
    }
}

// Input reaches the page through a widget the view makes (and makes again
// for a new renderer), so every child of the view is watched as it comes.
void WebEngine::watchInput(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watchInput(child);
}

bool WebEngine::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watchInput(child);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        m_sinceUserInput.start();
        m_hangWatch->watchInput();
        m_printing->userActed();
        break;
    default:
        break;
    }
    return BrowserEngine::eventFilter(watched, event);
}

// Whether the user asked for this navigation. Qt WebEngine does not say so
// for addresses it loads, only what kind of navigation it is; a script that
// sets a frame's location looks like a clicked link. So a clicked link or a
// submitted form counts only right after the user's own press in the page,
// and that press answers for one navigation only. Anything else the page
// does by itself (a frame's source, a refresh, a redirect, a reload) never
// counts.
bool WebEngine::takeUserGesture(const QUrl& url, QWebEnginePage::NavigationType type) {
    // The engine hands a plug-in address out after a user gesture only.
    if (WebEngineSchemes::isPluginScheme(url))
        return true;
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        // Only loads that the window asks for are typed.
        return true;
    case QWebEnginePage::NavigationTypeLinkClicked:
    case QWebEnginePage::NavigationTypeFormSubmitted: {
        const bool recent =
            m_sinceUserInput.isValid() && m_sinceUserInput.elapsed() < kUserActivationMs;
        m_sinceUserInput.invalidate();
        return recent;
    }
    default:
        return false;
    }
}

bool WebEngine::onNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
                                    bool isMainFrame) {
    if (isEngineDebugAddress(url))
        return false;
    bool cancel = false;
    QPointer<WebEngine> self(this);
    const bool userGesture = takeUserGesture(url, type);
    ++m_hooksRunning;
    if (isMainFrame)
        emit beforeNavigate(url.toString(), &cancel, userGesture);
    else
        emit frameBeforeNavigate(url.toString(), &cancel, userGesture);
    // A hook may ask the user, and the window may be gone by the answer.
    if (!self)
        return false;
    --m_hooksRunning;
    return !cancel;
}

void WebEngine::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_watchdog->stop();
        // A load that never reported its end is over now.
        endLoad(false);
        setPhase(Phase::Loading);
        m_loadReported = true;
        emit downloadBegin();
        return;
    }
    // Something is on screen for the address unless the load was stopped
    // or cancelled: the page, the server's error page or the engine's own.
    const bool committed =
        info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
        (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
         (info.isErrorPage() || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain));
    if (m_phase == Phase::Loading)
        setPhase(Phase::Idle);
    endLoad(committed);
}

void WebEngine::endLoad(bool committed) {
    if (!m_loadReported)
        return;
    m_loadReported = false;
    QPointer<WebEngine> self(this);
    if (committed)
        emit navigateComplete(locationURL());
    if (self)
        emit progressChange(kEndOfLoad, 100);
    if (self)
        emit downloadComplete();
}

void WebEngine::onLoadProgress(int progress) {
    // The start of every load reports 0; only the end may say "no progress".
    if (m_loadReported && progress > 0)
        emit progressChange(progress, 100);
}

void WebEngine::onUrlChanged(const QUrl& url) {
    // Outside a load the address changes only within the document (an
    // anchor, a history step between anchors, a script's pushState): that
    // navigation is complete at once.
    if (m_phase == Phase::Loading || m_loadReported)
        return;
    m_watchdog->stop();
    setPhase(Phase::Idle);
    emit navigateComplete(url.toString());
}

void WebEngine::onNewWindowRequested(QWebEngineNewWindowRequest& request) {
    if (!request.isUserInitiated() || isEngineDebugAddress(request.requestedUrl()))
        return;
    // Qt WebEngine does not tell which frame asked, so every request comes
    // as the page's. Whatever the handlers do, the request stays
    // unanswered, so the engine itself opens nothing.
    bool processed = false;
    emit newWindow(request.requestedUrl().toString(), &processed);
}

void WebEngine::onRequestUnanswered() {
    if (m_phase != Phase::Requested)
        return;
    if (m_hooksRunning > 0 || (m_page && m_page->isLoading()))
        m_watchdog->start();
    else
        setPhase(Phase::Idle);
}
