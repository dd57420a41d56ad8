#include "HttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

HttpServer::HttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

void HttpServer::route(const QString& path, const Response& response) {
    m_routes.insert(path, [response](const QByteArray&) { return response; });
}

void HttpServer::route(const QString& path,
                       std::function<Response(const QByteArray& request)> handler) {
    m_routes.insert(path, std::move(handler));
}

quint16 HttpServer::port() const { return m_server->serverPort(); }

QUrl HttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

int HttpServer::hits(const QString& path) const {
    int count = 0;
    for (const QString& r : m_requests)
        count += r.section(QLatin1Char('?'), 0, 0) == path;
    return count;
}

// Requests are read until the blank line that ends the headers; bodies of
// POST requests are not needed by any test.
void HttpServer::serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        qsizetype end;
        while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
            const QByteArray request = buffer->left(end + 4);
            buffer->remove(0, end + 4);
            answer(socket, request);
        }
    });
}

void HttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
    const QByteArray target = request.split(' ').value(1);
    const QString full = QString::fromLatin1(target);
    const QString path = full.section(QLatin1Char('?'), 0, 0);
    m_requests.append(full);
    emit requested(full);

    Response response{404, "text/html", "<html><head><title>Not Found</title></head></html>", 0, {}};
    if (auto it = m_routes.find(path); it != m_routes.end())
        response = (*it)(request);

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    reply += "Cache-Control: no-store\r\n";
    for (const auto& [name, value] : response.headers)
        reply += name + ": " + value + "\r\n";
    reply += "\r\n" + response.body;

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
