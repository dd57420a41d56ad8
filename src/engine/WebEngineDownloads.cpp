#include "engine/WebEngineDownloads.h"

#include "engine/EngineQuestions.h"
#include "engine/WebEngineDownloadWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// "name.ext", "name (1).ext", "name (2).ext", ...: the first that no file
// in `folder` has.
QString freeName(const QDir& folder, const QString& name) {
    if (!folder.exists(name))
        return name;
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!folder.exists(candidate))
            return candidate;
    }
}

} // namespace

WebEngineDownloads::WebEngineDownloads(QWebEngineProfile* profile,
                                       std::function<EngineQuestions*()> questions,
                                       std::function<WebEngineDownloadWindow*()> window,
                                       QObject* parent)
    : QObject(parent), m_profile(profile), m_questions(std::move(questions)),
      m_window(std::move(window)) {
    m_profile->setDownloadPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            &WebEngineDownloads::onDownloadRequested);
}

// The engine drops a download that is not accepted before this returns, so
// the question is asked here, modally.
void WebEngineDownloads::onDownloadRequested(QWebEngineDownloadRequest* download) {
    // The engine retries a download the network broke off on its own, and
    // hands each retry over as a new request of the same download.
    if (const auto known = m_targets.constFind(download->id()); known != m_targets.constEnd()) {
        const QFileInfo target(*known);
        download->setDownloadDirectory(target.absolutePath());
        download->setDownloadFileName(target.fileName());
        download->accept();
        m_window()->add(download);
        return;
    }
    const QDir folder(download->downloadDirectory());
    folder.mkpath(QStringLiteral("."));
    const QString fileName = download->downloadFileName().isEmpty() ? QStringLiteral("download")
                                                                    : download->downloadFileName();
    const QString suggested = folder.filePath(freeName(folder, fileName));
    QWidget* parent = download->page() ? QWebEngineView::forPage(download->page()) : nullptr;
    const QString chosen = m_questions()->saveFileName(parent, suggested);
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(chosen);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    m_targets.insert(download->id(), chosen);
    m_window()->add(download);
}
