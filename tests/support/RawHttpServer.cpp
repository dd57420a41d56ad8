#include "RawHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

RawHttpServer::RawHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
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
    });
}

QByteArray RawHttpServer::response(const QByteArray& contentType, const QByteArray& body,
                                   const QByteArray& headers) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers + "\r\n" +
           body;
}

QUrl RawHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

int RawHttpServer::hits(const QString& path) const {
    int count = 0;
    for (const QByteArray& request : m_requests) {
        const QString target = QString::fromLatin1(request.split(' ').value(1));
        count += target.section(QLatin1Char('?'), 0, 0) == path;
    }
    return count;
}

void RawHttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
    m_requests.append(request);
    const QString target = QString::fromLatin1(request.split(' ').value(1));
    const auto it = m_routes.constFind(target.section(QLatin1Char('?'), 0, 0));
    if (it == m_routes.constEnd()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    socket->write(it->bytes);
    if (it->closeAfter) {
        socket->flush();
        socket->disconnectFromHost();
    }
}
