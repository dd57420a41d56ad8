/*
 * Answers requests from a table that maps a path to a function. The base class calls answer() for
 * each complete request head, and answer() looks up the path, runs the function and writes the
 * reply at once or after a delay. Paths without an entry get a 404.
 */
#include "HttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// A fixed response is wrapped in a function, so answer() handles one kind of entry. Routing a path
// again replaces its earlier entry.
void HttpServer::route(const QString& path, const Response& response) {
    m_routes.insert(path, [response](const QByteArray&) { return response; });
}

void HttpServer::route(const QString& path,
                       std::function<Response(const QByteArray& request)> handler) {
    m_routes.insert(path, std::move(handler));
}

QStringList HttpServer::requests() const {
    QStringList targets;
    for (const QByteArray& request : requestHeads())
        targets.append(target(request));
    return targets;
}

void HttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
    Response response{
        404, "text/html", "<html><head><title>Not Found</title></head></html>", 0, {}};
    if (auto it = m_routes.find(path(request)); it != m_routes.end())
        response = (*it)(request);

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    reply += "Cache-Control: no-store\r\n";
    for (const auto& [name, value] : response.headers)
        reply += name + ": " + value + "\r\n";
    reply += "\r\n" + response.body;

    // The socket may be deleted while a delayed reply waits. The handler has already run by then;
    // only the write is held back.
    QPointer<QTcpSocket> guard = socket;
    auto send = [guard, reply] {
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            guard->write(reply);
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}
