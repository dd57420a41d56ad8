#pragma once

#include <QHash>
#include <QObject>

class EngineQuestions;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

// Takes the profile's downloads: asks where each one goes (the user's
// download folder first, under a name that is not taken yet), saves it
// there and shows it in the downloads window. A download is never opened
// or run.
class WebEngineDownloads : public QObject {
    Q_OBJECT
public:
    WebEngineDownloads(QWebEngineProfile* profile, QObject* parent);

private:
    void onDownloadRequested(QWebEngineDownloadRequest* download);

    QWebEngineProfile* m_profile;
    QHash<quint32, QString> m_targets; // where each accepted download goes
};
