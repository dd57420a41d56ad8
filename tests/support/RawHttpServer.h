#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A loopback HTTP server that writes exactly the bytes a test gives it, for
// what HttpServer keeps out on purpose: caching headers, cookies, replies
// cut off in the middle.
class RawHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QByteArray bytes;        // status line, headers, blank line and body
        bool closeAfter = false; // drop the connection once written
    };

    explicit RawHttpServer(QObject* parent = nullptr);

    // Answers `path` (without the query) with `reply`; others get a 404.
    void route(const QString& path, const Reply& reply) { m_routes.insert(path, reply); }
    // A complete reply with the given extra header lines ("Name: value\r\n").
    static QByteArray response(const QByteArray& contentType, const QByteArray& body,
                               const QByteArray& headers = {});

    QUrl url(const QString& path) const;
    int hits(const QString& path) const;
    // The whole head of every request received, in order.
    QList<QByteArray> requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket, const QByteArray& request);

    QTcpServer* m_server;
    QHash<QString, Reply> m_routes;
    QList<QByteArray> m_requests;
};
