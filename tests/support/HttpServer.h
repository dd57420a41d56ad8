#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on a free loopback port, for tests that load real
// pages in the real engine. Each path answers with a fixed response; a
// response may be held back for a while to keep a load busy.
class HttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        int delayMs = 0;                       // wait before answering
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers
    };

    explicit HttpServer(QObject* parent = nullptr);

    // Answers `path` (the request target without the query) with `response`.
    void route(const QString& path, const Response& response);
    void route(const QString& path, const QByteArray& html) { route(path, Response{200, "text/html; charset=utf-8", html, 0, {}}); }
    // Answers from a function, for responses that depend on the request.
    void route(const QString& path, std::function<Response(const QByteArray& request)> handler);

    quint16 port() const;
    QUrl url(const QString& path) const;
    QString address(const QString& path) const { return url(path).toString(); }

    // Every request path received, in order (with the query).
    QStringList requests() const { return m_requests; }
    int hits(const QString& path) const;

signals:
    void requested(const QString& path);

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& request);

    QTcpServer* m_server;
    QHash<QString, std::function<Response(const QByteArray&)>> m_routes;
    QStringList m_requests;
};
