#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class EngineQuestions;
class QWebEngineProfile;
class WebEngineDownloads;

// What every browser window's engine shares: one persistent profile (the
// engine's cookies, cache and local storage under the user's data and cache
// folders), the handler of the built-in pages, the downloads and the
// questions the engine asks the user. Created on first use, it lives as long
// as the application object.
class WebEngineShared : public QObject {
    Q_OBJECT
public:
    static WebEngineShared* instance();

    QWebEngineProfile* profile() const { return m_profile; }
    WebEngineDownloads* downloads() const { return m_downloads; }

    EngineQuestions* questions() const { return m_questions.get(); }
    // Replaces the dialogs, for tests that answer the questions themselves.
    void setQuestions(std::unique_ptr<EngineQuestions> questions);

private:
    explicit WebEngineShared(QObject* parent);
    ~WebEngineShared() override;

    QWebEngineProfile* m_profile = nullptr;
    WebEngineDownloads* m_downloads = nullptr;
    std::unique_ptr<EngineQuestions> m_questions;
};
