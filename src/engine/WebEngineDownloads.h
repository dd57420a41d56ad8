#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class EngineQuestions;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class WebEngineDownloadWindow;

// Takes the profile's downloads: asks where each one goes (the user's
// download folder first, under a name that is not taken yet), saves it
// there and shows it in the downloads window. A download is never opened
// or run.
class WebEngineDownloads : public QObject {
    Q_OBJECT
public:
    // `questions` asks where a download goes; `window` gives the downloads
    // window, creating it when needed.
    WebEngineDownloads(QWebEngineProfile* profile, std::function<EngineQuestions*()> questions,
                       std::function<WebEngineDownloadWindow*()> window, QObject* parent);

private:
    void onDownloadRequested(QWebEngineDownloadRequest* download);

    QWebEngineProfile* m_profile;
    std::function<EngineQuestions*()> m_questions;
    std::function<WebEngineDownloadWindow*()> m_window;
    QHash<quint32, QString> m_targets; // where each accepted download goes
};
