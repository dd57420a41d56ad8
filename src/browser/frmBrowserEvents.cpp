// The browser window's answers to its engine, its toolbar and its address
// box: the busy caption, the traffic lights, the dispatch of media and
// plug-in addresses, and the record of every completed navigation.
#include "browser/frmBrowser.h"

#include "browser/AddressTests.h"
#include "browser/BrowserEngine.h"
#include "browser/BrowserHost.h"
#include "browser/NotRespondingBar.h"
#include "browser/PageQuestions.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

void frmBrowser::connectEngine() {
    BrowserEngine* e = m_engine;
    connect(e, &BrowserEngine::progressChange, this,
            [this](int progress, int max) { brwWebBrowser_ProgressChange(progress, max); });
    connect(e, &BrowserEngine::downloadComplete, this,
            [this] { brwWebBrowser_DownloadComplete(); });
    connect(e, &BrowserEngine::newWindow, this, [this](const QString& url, bool* processed) {
        brwWebBrowser_NewWindow(url, processed);
    });
    connect(e, &BrowserEngine::frameNewWindow, this, [this](const QString& url, bool* processed) {
        brwWebBrowser_FrameNewWindow(url, processed);
    });
    connect(e, &BrowserEngine::windowResize, this, [this] { brwWebBrowser_WindowResize(); });
    connect(e, &BrowserEngine::beforeNavigate, this,
            [this](const QString& url, bool* cancel, bool userGesture) {
                brwWebBrowser_BeforeNavigate(url, cancel, userGesture);
            });
    connect(e, &BrowserEngine::frameBeforeNavigate, this,
            [this](const QString& url, bool* cancel, bool userGesture) {
                brwWebBrowser_FrameBeforeNavigate(url, cancel, userGesture);
            });
    connect(e, &BrowserEngine::downloadBegin, this, [this] { brwWebBrowser_DownloadBegin(); });
    connect(e, &BrowserEngine::navigateComplete, this,
            [this](const QString& url) { brwWebBrowser_NavigateComplete(url); });
    connect(e, &BrowserEngine::respondingChanged, this,
            [this](bool responding) { showNotResponding(!responding); });
    m_questions = new PageQuestions(*e, m_host.settings(), brwWebBrowser,
                                    {progpic.begin(), progpic.end()}, this);
}

// Made on first use: most pages never stop responding.
void frmBrowser::showNotResponding(bool notResponding) {
    if (!m_notResponding && notResponding) {
        m_notResponding = new NotRespondingBar(brwWebBrowser, this);
        m_notResponding->keepClearOf({progpic.begin(), progpic.end()});
        connect(m_notResponding, &NotRespondingBar::endRequested, this,
                [this] { m_engine->endPage(); });
    }
    if (m_notResponding)
        m_notResponding->setVisible(notResponding);
}

void frmBrowser::tbToolBar_ButtonClick(QAction* button) {
    timTimer->start();
    const QString key = button->data().toString();
    if (key == QLatin1String("Back")) {
        m_engine->goBack();
    } else if (key == QLatin1String("Forward")) {
        m_engine->goForward();
    } else if (key == QLatin1String("Refresh")) {
        m_engine->refresh();
    } else if (key == QLatin1String("Home")) {
        m_engine->goHome();
    } else if (key == QLatin1String("Search")) {
        m_engine->goSearch();
    } else if (key == QLatin1String("Stop")) {
        timTimer->stop();
        m_engine->stop();
        const QString name = m_engine->locationName();
        if (!name.isNull())
            setCaption(name);
    }
}

void frmBrowser::timTimer_Timer() {
    if (m_engine->busy()) {
        setCaption(m_workingCaption);
        if (++busyFrame == 3)
            busyFrame = 0;
        return;
    }
    timTimer->stop();
    setCaption(captionByRule());
}

QString frmBrowser::captionByRule() const {
    const QString text = cboAddress->currentText();
    switch (addressKind(text)) {
    case AddressKind::Media:
        return tr("Real Audio");
    case AddressKind::Plugin:
        return tr("Plugin");
    case AddressKind::Engine:
        break;
    }
    const QString name = m_engine->locationName();
    return name.isNull() ? text : name;
}

void frmBrowser::brwWebBrowser_ProgressChange(int progress, int /*progressMax*/) {
    if (progress > 0) {
        for (int i = 2; i >= 0; --i)
            progpic[i]->hide();
        progpic[busyFrame]->show();
    } else {
        loadprog->hide();
        progpic[2]->show();
        progpic[1]->hide();
        progpic[0]->hide();
    }
    announceActivity(progress > 0);
}

void frmBrowser::brwWebBrowser_DownloadComplete() {
    const QString name = m_engine->locationName();
    if (!name.isNull())
        setCaption(name);
}

void frmBrowser::brwWebBrowser_NewWindow(const QString& url, bool* processed) {
    m_host.openPageInNewWindow(url);
    *processed = true;
}

void frmBrowser::brwWebBrowser_FrameNewWindow(const QString& url, bool* processed) {
    m_host.openPageInNewWindow(url);
    *processed = true;
}

// Enter or a choice from the list: a media address plays, a plug-in address
// starts its program, anything else is loaded by the engine.
void frmBrowser::cboAddress_Click() {
    // The list is being rebuilt after a completed navigation; its own
    // selection is no request of the user's.
    if (updatingList)
        return;
    timTimer->start();
    const QString text = cboAddress->currentText();
    if (!m_dispatcher.dispatch(text))
        m_engine->navigate(text);
}

void frmBrowser::cboAddress_KeyPress(int keyAscii) {
    if (keyAscii == 13)
        cboAddress_Click();
}

// The address a navigation is about to load is played or launched instead,
// and the engine does not load it. The player gets the navigation's own
// address: the box still shows the page that held the link. What a page
// reaches without the user's asking is cancelled all the same.
namespace {
AddressDispatcher::Asker asker(bool userGesture, bool inFrame) {
    if (userGesture)
        return AddressDispatcher::Asker::User;
    return inFrame ? AddressDispatcher::Asker::PageFrame : AddressDispatcher::Asker::Page;
}
} // namespace

void frmBrowser::brwWebBrowser_BeforeNavigate(const QString& url, bool* cancel, bool userGesture) {
    if (m_dispatcher.dispatch(url, asker(userGesture, false)))
        *cancel = true;
    m_admittedAddress = *cancel ? QString() : url;
}

void frmBrowser::brwWebBrowser_FrameBeforeNavigate(const QString& url, bool* cancel,
                                                   bool userGesture) {
    if (m_dispatcher.dispatch(url, asker(userGesture, true)))
        *cancel = true;
}

// Only the load of the very address the box shows dispatches it again; any
// other load (a link, a reload, the next page) must not replay a clip or
// restart a program left in the box.
void frmBrowser::brwWebBrowser_DownloadBegin() {
    // A slow server sends no progress until it answers; a screen reader
    // hears that the page is loading from the start all the same.
    announceActivity(true);
    const QString text = cboAddress->currentText();
    if (text == m_admittedAddress)
        m_dispatcher.dispatch(text);
}

// Records a completed navigation: the page's address goes to the top of the
// address list and into the box, and what the box held before joins the
// site list unless it is there already.
void frmBrowser::brwWebBrowser_NavigateComplete(const QString& /*url*/) {
    const QString name = m_engine->locationName();
    if (name.isNull())
        return;
    setCaption(name);
    const QString location = m_engine->locationURL();
    const QString typed = cboAddress->currentText();
    const int found = cboAddress->findText(location, Qt::MatchExactly | Qt::MatchCaseSensitive);

    updatingList = true;
    // However this ends, the box must go on answering Enter.
    const auto resetFlag = qScopeGuard([this] { updatingList = false; });
    if (found >= 0) {
        cboAddress->removeItem(found);
        // Removing the shown entry would change the box; it keeps its text
        // until the new address is selected below.
        cboAddress->setEditText(typed);
    }
    m_host.recordSite(typed);
    cboAddress->insertItem(0, location);
    cboAddress->setCurrentIndex(0);
    cboAddress->setEditText(location);
}
