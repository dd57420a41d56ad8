#pragma once

#include "browser/BrowserHost.h"
#include "settings/SettingsStore.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class AfterFirstPage;
class HiddenWindowWatch;
class WebEngineDownloadWindow;
class WebEngineShared;
class frmBrowser;
class QMdiArea;
class StoreReports;
class frmopen;

// The composition root: made by the start-up procedure and kept for the
// program's life, it owns what the program has once (the settings store, the
// site list and its window, the audio window, the Open Page dialog, the
// downloads window, the engine's shared profile) and hands each window what
// it needs. Every
// browser window is created here. A shared window is created the first time
// it is asked for and again after the user closed it.
class AppRoot : public BrowserHost {
public:
    AppRoot();
    ~AppRoot() override;
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    // The area that holds the child windows from now on, given by the frame
    // as it is made. Makes the store the program's store (a damaged file is
    // kept aside and recovered) and returns where its problems and recovery
    // are told: new for each area, so only the latest frame hears them.
    StoreReports& useChildArea(QMdiArea* area);

    // Runs `work` once the frame's first page has loaded (or could not), from
    // the event loop, unless `context` is gone by then: work of the start-up
    // that need not hold that page up.
    void afterFirstPage(QObject* context, std::function<void()> work);

    // The one way to create a browser window; the caller sets its
    // StartingAddress and shows it.
    frmBrowser* newBrowserWindow();
    // Opens a page in a new window: a new browser window at `address`,
    // shown modeless.
    frmBrowser* openPage(const QString& address);
    // Told of every browser window as it is created, before it is shown.
    void setBrowserWatcher(std::function<void(frmBrowser*)> watcher) {
        m_browserWatcher = std::move(watcher);
    }
    // How new browser windows get their engine; tests give scripted ones.
    void setEngineFactory(std::function<BrowserEngine*(QWidget* parent)> factory);

    SiteList& siteList() { return m_sites; }
    // The site list window; created when it does not exist, shown unless
    // Hidden is asked for.
    toolbar* siteListWindow(toolbar::Creation creation = toolbar::Creation::Shown);
    toolbar* existingSiteListWindow() const { return m_siteListWindow; }

    realaudio1* existingAudioWindow() const;

    // Shows the Open Page dialog, creating it when needed; an open dialog is
    // brought to the front with its text unchanged.
    frmopen* showOpenPage();
    frmopen* existingOpenPage() const;

    WebEngineDownloadWindow* downloadWindow();
    WebEngineShared& engineShared();

    // BrowserHost
    void openPageInNewWindow(const QString& address) override;
    QMdiSubWindow* adoptChild(QWidget* widget) override;
    BrowserEngine* createEngine(QWidget* parent) override;
    realaudio1* audioWindow() override;
    void recordSite(const QString& text) override;
    SettingsStore& settings() override { return m_settings; }
    bool pluginOfferOpen() const override { return m_pluginOfferOpen; }
    void setPluginOfferOpen(bool open) override { m_pluginOfferOpen = open; }

private:
    QPointer<QMdiArea> m_area;
    QPointer<HiddenWindowWatch> m_hiddenWatch;
    QPointer<AfterFirstPage> m_afterFirstPage;
    std::unique_ptr<StoreReports> m_storeReports;
    // First in, last out: everything below may use it to the end.
    SettingsStore m_settings;
    SiteList m_sites{m_settings};
    QPointer<toolbar> m_siteListWindow;
    QPointer<realaudio1> m_audio;
    QPointer<frmopen> m_openPage;
    QPointer<WebEngineDownloadWindow> m_downloads;
    std::unique_ptr<WebEngineShared> m_engine;
    std::function<BrowserEngine*(QWidget*)> m_engineFactory;
    std::function<void(frmBrowser*)> m_browserWatcher;
    // Only so that no page outlives the engine profile at the end.
    QList<QPointer<frmBrowser>> m_browsers;
    bool m_pluginOfferOpen = false;
};
