#pragma once

#include "LoopbackHttp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A small HTTP/1.1 server on a free loopback port, for tests that load real
// pages in the real engine. Each path answers with a fixed response; a
// response may be held back for a while to keep a load busy.
class HttpServer : public LoopbackHttp {
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        int delayMs = 0;                              // wait before answering
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers
    };

    explicit HttpServer(QObject* parent = nullptr) : LoopbackHttp(parent) {}

    // Answers `path` (the request target without the query) with `response`.
    void route(const QString& path, const Response& response);
    void route(const QString& path, const QByteArray& html) {
        route(path, Response{200, "text/html; charset=utf-8", html, 0, {}});
    }
    // Answers from a function, for responses that depend on the request.
    void route(const QString& path, std::function<Response(const QByteArray& request)> handler);

    // Every request target received, in order (with the query).
    QStringList requests() const;

protected:
    void answer(QTcpSocket* socket, const QByteArray& request) override;

private:
    QHash<QString, std::function<Response(const QByteArray&)>> m_routes;
};
