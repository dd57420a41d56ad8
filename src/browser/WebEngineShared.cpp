#include "browser/WebEngineShared.h"

#include "browser/BrowserResources.h"
#include "browser/EngineQuestionDialogs.h"
#include "browser/WebEngineDownloads.h"
#include "browser/WebEngineSchemeHandler.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

WebEngineShared* WebEngineShared::instance() {
    // Owned by the application object, so it goes only after every window
    // (and with it every page) is gone.
    static QPointer<WebEngineShared> shared;
    if (!shared)
        shared = new WebEngineShared(QCoreApplication::instance());
    return shared;
}

WebEngineShared::WebEngineShared(QObject* parent)
    : QObject(parent), m_questions(std::make_unique<EngineQuestionDialogs>()) {
    ensureBrowserResources();
    // A named profile keeps its data on disk; the default profile would
    // forget cookies and logins at every exit.
    m_profile = new QWebEngineProfile(QStringLiteral("Default"), this);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    auto* schemes = new WebEngineSchemeHandler(this);
    m_profile->installUrlSchemeHandler(QByteArrayLiteral("skyloft"), schemes);

    m_downloads = new WebEngineDownloads(m_profile, this);
}

WebEngineShared::~WebEngineShared() = default;

void WebEngineShared::setQuestions(std::unique_ptr<EngineQuestions> questions) {
    if (questions)
        m_questions = std::move(questions);
}
