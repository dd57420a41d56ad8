#pragma once

#include "settings/SitePermissions.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class EngineQuestions;
class FreedMemory;
class PrintQuestions;
class QWebEngineProfile;
class WebEngineDownloadWindow;
class WebEngineDownloads;
class WebEngineFullScreen;
class WebEngineNotifications;

// What every browser window's engine shares: one persistent profile (the
// engine's cookies, cache and local storage under the user's data and cache
// folders), the handler of the built-in pages, the downloads and the
// questions the engine asks the user. No page may outlive it.
class WebEngineShared : public QObject {
    Q_OBJECT
public:
    // `downloadWindow` gives the window that shows the downloads, creating
    // it when needed.
    explicit WebEngineShared(std::function<WebEngineDownloadWindow*()> downloadWindow,
                             QObject* parent = nullptr);
    ~WebEngineShared() override;

    QWebEngineProfile* profile() const { return m_profile; }
    WebEngineDownloads* downloads() const { return m_downloads; }
    WebEngineNotifications* notifications() const { return m_notifications; }
    FreedMemory& freedMemory() const { return *m_freedMemory; }

    EngineQuestions* questions() const { return m_questions.get(); }
    // Replaces the dialogs, for tests that answer the questions themselves.
    void setQuestions(std::unique_ptr<EngineQuestions> questions);

    PrintQuestions* printQuestions() const { return m_printQuestions.get(); }
    // Replaces the print dialogs, for tests that answer them themselves.
    void setPrintQuestions(std::unique_ptr<PrintQuestions> questions);

    // The page that is full screen, if one is: only one at a time.
    QPointer<WebEngineFullScreen>& fullScreenPage() { return m_fullScreenPage; }
    // The engine stops giving the answer it was given for the site and kind
    // in this run: the site's next request is a question again.
    void forgetPermission(const QString& site, SitePermissions::Kind kind);

    // The bad certificates the user chose to go on with, for this run only.
    QSet<QByteArray>& trustedCertificates() { return m_trustedCertificates; }

private:
    QWebEngineProfile* m_profile = nullptr;
    WebEngineDownloads* m_downloads = nullptr;
    WebEngineNotifications* m_notifications = nullptr;
    FreedMemory* m_freedMemory = nullptr;
    std::unique_ptr<EngineQuestions> m_questions;
    std::unique_ptr<PrintQuestions> m_printQuestions;
    QPointer<WebEngineFullScreen> m_fullScreenPage;
    QSet<QByteArray> m_trustedCertificates;
};
