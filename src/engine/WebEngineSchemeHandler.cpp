/*
 * Answers a "skyloft" request with the built-in page its host names, or fails the job. Each path
 * ends in one reply or one failure.
 */
#include "engine/WebEngineSchemeHandler.h"

#include "engine/BuiltInPages.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

void WebEngineSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.scheme() != QLatin1String("skyloft")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = url.path();
    const QByteArray page = path.isEmpty() || path == QLatin1String("/")
                                ? BuiltInPages::page(url.host())
                                : QByteArray();
    if (page.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the buffer and reads it after this returns.
    auto* buffer = new QBuffer(job);
    buffer->setData(page);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
}
