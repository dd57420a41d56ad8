/*
 * Looks up the path of a request among the routes and writes the stored bytes unchanged, or an
 * empty 404 when there is no such route.
 */
#include "RawHttpServer.h"

#include <QTcpSocket>

QByteArray RawHttpServer::response(const QByteArray& contentType, const QByteArray& body,
                                   const QByteArray& headers) {
    // The blank line follows `headers` directly, so its last line must bring its own line end.
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers + "\r\n" +
           body;
}

void RawHttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
    const auto it = m_routes.constFind(path(request));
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
