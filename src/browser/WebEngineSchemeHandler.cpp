/*
 * Answers requests for the built-in pages from HTML held in the program's resources, picked by the
 * host name. Each request ends in one reply or one failure: denied for another scheme, not found
 * for an unknown host, a longer path or a resource that does not open.
 */
#include "browser/WebEngineSchemeHandler.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>

namespace {

QString resourceFor(const QUrl& url) {
    const QString host = url.host();
    const QString path = url.path();
    // Only the bare host or a single "/" names a page; "/x" gives an empty name, which the caller
    // reports as not found.
    if (path != QLatin1String("/") && !path.isEmpty())
        return {};
    if (host == QLatin1String("home"))
        return QStringLiteral(":/browser/home.html");
    if (host == QLatin1String("search"))
        return QStringLiteral(":/browser/search.html");
    return {};
}

} // namespace

void WebEngineSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.scheme() != QLatin1String("skyloft")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString resource = resourceFor(url);
    QFile file(resource);
    if (resource.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the buffer and reads it after this returns.
    auto* buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
}
