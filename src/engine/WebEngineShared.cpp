/*
 * Builds the one profile and hangs the services on it: the scheme handler, the notifications and
 * the downloads. The profile must come first, since they are installed on it or take it. Questions
 * to the user go through two replaceable objects, which start as the real dialogs.
 */
#include "engine/WebEngineShared.h"

#include "browser/BrowserResources.h"
#include "engine/EngineQuestionDialogs.h"
#include "engine/FreedMemory.h"
#include "engine/PrintDialogs.h"
#include "engine/WebEngineDownloads.h"
#include "engine/WebEngineFullScreen.h"
#include "engine/WebEngineNotifications.h"
#include "engine/WebEngineQuestions.h"
#include "engine/WebEngineSchemeHandler.h"

#include <QWebEngineProfile>

WebEngineShared::WebEngineShared(std::function<WebEngineDownloadWindow*()> downloadWindow,
                                 QObject* parent)
    : QObject(parent), m_questions(std::make_unique<EngineQuestionDialogs>()),
      m_printQuestions(std::make_unique<PrintDialogs>()) {
    ensureBrowserResources();
    // A named profile keeps its data on disk; the default profile would
    // forget cookies and logins at every exit.
    m_profile = new QWebEngineProfile(QStringLiteral("Default"), this);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    auto* schemes = new WebEngineSchemeHandler(this);
    m_profile->installUrlSchemeHandler(QByteArrayLiteral("skyloft"), schemes);

    m_notifications = new WebEngineNotifications(m_profile, this);
    m_freedMemory = new FreedMemory(this);
    // The downloads ask for the questions through a call, not a kept pointer, so a later
    // setQuestions() reaches them too.
    m_downloads = new WebEngineDownloads(
        m_profile, [this] { return questions(); }, std::move(downloadWindow), this);
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
WebEngineShared::~WebEngineShared() = default;

// Null is ignored, so questions() keeps an object to return.
void WebEngineShared::setQuestions(std::unique_ptr<EngineQuestions> questions) {
    if (questions)
        m_questions = std::move(questions);
}

void WebEngineShared::setPrintQuestions(std::unique_ptr<PrintQuestions> questions) {
    if (questions)
        m_printQuestions = std::move(questions);
}

void WebEngineShared::forgetPermission(const QString& site, SitePermissions::Kind kind) {
    WebEngineQuestions::forget(m_profile, site, kind);
}
