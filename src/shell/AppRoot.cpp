/*
 * Creates the program's windows and shared objects on demand and ties each new engine to the
 * frame's timing rules. useChildArea must run before the first engine is made, since createEngine
 * registers an engine with the hidden-window watch and the first-page gate only if they exist by
 * then. The shared windows are held by pointers that turn null when the window is deleted, so null
 * is the signal to create one anew. The engine profile is built at its first use and taken down
 * after the windows.
 */
#include "shell/AppRoot.h"

#include "browser/frmBrowser.h"
#include "browser/realaudio1.h"
#include "common/AppInfo.h"
#include "engine/WebEngineDownloadWindow.h"
#include "engine/WebEngineFactory.h"
#include "engine/WebEngineShared.h"
#include "shell/AfterFirstPage.h"
#include "shell/HiddenWindowWatch.h"
#include "shell/StoreReports.h"
#include "shell/frmopen.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <memory>

AppRoot::AppRoot() = default;

// Whatever is still open goes before the engine's profile, which no page
// may outlive; the settings store, a member, is closed last of all.
AppRoot::~AppRoot() {
    for (const QPointer<frmBrowser>& browser : std::as_const(m_browsers)) {
        // Null for a window closed earlier, or deleted along with another one in this loop.
        if (!browser)
            continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
        // A window inside the frame is deleted through its sub-window, which takes the widget with
        // it; one outside is deleted directly.
        const std::unique_ptr<QWidget> gone(sub ? static_cast<QWidget*>(sub) : browser.data());
    }
    const QList<QWidget*> shared = {m_siteListWindow, m_audio, m_openPage, m_downloads};
    for (QWidget* window : shared) {
        if (!window)
            continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        const std::unique_ptr<QWidget> gone(sub ? sub : window);
    }
    m_engine.reset();
}

StoreReports& AppRoot::useChildArea(QMdiArea* area) {
    m_area = area;
    // The watch and the gate below are children of the area: they go with the frame, and the
    // pointers to them turn null.
    m_hiddenWatch = new HiddenWindowWatch(
        area,
        [this] {
            // Runs each time the watch asks for delays. A setting that is not there reads as an
            // empty text, which is no number, so the fallback applies.
            const auto read = [this](const char* key, int fallback) {
                return HiddenWindowWatch::delayFromText(
                    m_settings.readSetting(AppInfo::title(), QStringLiteral("Settings"),
                                           QLatin1String(key), QString()),
                    fallback);
            };
            return HiddenWindowWatch::Delays{
                read("HiddenFreezeSeconds", HiddenWindowWatch::kDefaultFreezeSeconds),
                read("HiddenDiscardSeconds", HiddenWindowWatch::kDefaultDiscardSeconds)};
        },
        area);
    // New with each frame: its own first page is the one waited for.
    m_afterFirstPage = new AfterFirstPage(area);
    // This destroys the previous frame's reports, so both handlers must be replaced below: they
    // hold the bare pointer. As a member declared before the store, the object is still alive
    // while the store closes.
    m_storeReports = std::make_unique<StoreReports>();
    StoreReports* reports = m_storeReports.get();
    m_settings.setProblemHandler(
        [reports](const SettingsProblem& problem) { emit reports->problem(problem); });
    m_settings.setRecoveryHandler(
        [reports](const SettingsRecovery& recovery) { emit reports->recovered(recovery); });
    return *reports;
}

// With no frame, or after it has gone, there is no gate to wait for, and the work runs from the
// event loop without delay.
void AppRoot::afterFirstPage(QObject* context, std::function<void()> work) {
    if (m_afterFirstPage)
        m_afterFirstPage->run(context, std::move(work));
    else
        QTimer::singleShot(0, context, std::move(work));
}

frmBrowser* AppRoot::newBrowserWindow() {
    auto* window = new frmBrowser(*this);
    // Drops the entries of windows deleted since the last call, so that the list does not grow for
    // the program's life.
    m_browsers.removeIf([](const QPointer<frmBrowser>& b) { return b.isNull(); });
    m_browsers.append(window);
    if (m_browserWatcher)
        m_browserWatcher(window);
    return window;
}

frmBrowser* AppRoot::openPage(const QString& address) {
    frmBrowser* window = newBrowserWindow();
    window->StartingAddress = address;
    window->showModeless();
    return window;
}

void AppRoot::openPageInNewWindow(const QString& address) {
    openPage(address);
}

void AppRoot::setEngineFactory(std::function<BrowserEngine*(QWidget*)> factory) {
    m_engineFactory = std::move(factory);
}

BrowserEngine* AppRoot::createEngine(QWidget* parent) {
    // A factory that was set replaces the web engine entirely; engineShared() is then not called
    // here, and no profile is built.
    BrowserEngine* engine =
        m_engineFactory ? m_engineFactory(parent) : createWebEngine(engineShared(), parent);
    if (m_hiddenWatch && parent)
        m_hiddenWatch->watch(parent, engine);
    if (m_afterFirstPage)
        m_afterFirstPage->watch(engine);
    return engine;
}

// Closing the child deletes the sub-window and the widget in it. With no area the widget stays a
// top-level window, deleted on close by its own flag, and the caller gets null.
QMdiSubWindow* AppRoot::adoptChild(QWidget* widget) {
    widget->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_area)
        return nullptr;
    QMdiSubWindow* sub = m_area->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

toolbar* AppRoot::siteListWindow(toolbar::Creation creation) {
    if (!m_siteListWindow) {
        m_siteListWindow = new toolbar(m_sites, *this);
        // Closed, the window is gone for every later use even before it is
        // deleted.
        QObject::connect(m_siteListWindow, &toolbar::unloaded, m_siteListWindow,
                         [this] { m_siteListWindow.clear(); });
        // Only a window made by this call is shown; an existing one is returned as it is, even
        // when Shown is asked for.
        if (creation == toolbar::Creation::Shown)
            m_siteListWindow->showWindow();
    }
    return m_siteListWindow;
}

// The list's window first shows with the first recorded address, and again
// with the first one after the user closed it: each time the list was not in
// use, and the new window reads it from the store.
void AppRoot::recordSite(const QString& text) {
    // Must come before the test for duplicates: a list not yet read from the store cannot tell
    // that it has the address already.
    if (!m_sites.isLoaded())
        siteListWindow();
    if (!m_sites.containsSite(text))
        m_sites.addSite(text);
}

// Like the site list window, a closed audio window is forgotten at once, so that one waiting for
// its deletion is not handed out again.
realaudio1* AppRoot::audioWindow() {
    if (!m_audio) {
        m_audio = new realaudio1(*this);
        QObject::connect(m_audio, &realaudio1::unloaded, m_audio, [this] { m_audio.clear(); });
    }
    return m_audio;
}

realaudio1* AppRoot::existingAudioWindow() const {
    return m_audio;
}

frmopen* AppRoot::existingOpenPage() const {
    return m_openPage;
}

frmopen* AppRoot::showOpenPage() {
    if (!m_openPage)
        m_openPage = new frmopen(*this);
    m_openPage->showDialog();
    return m_openPage;
}

WebEngineDownloadWindow* AppRoot::downloadWindow() {
    if (!m_downloads)
        m_downloads = new WebEngineDownloadWindow(*this);
    return m_downloads;
}

WebEngineShared& AppRoot::engineShared() {
    // The profile gets a function, not the window, so that the downloads window is not created
    // until it is asked for.
    if (!m_engine)
        m_engine = std::make_unique<WebEngineShared>([this] { return downloadWindow(); });
    return *m_engine;
}
