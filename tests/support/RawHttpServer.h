#pragma once

#include "LoopbackHttp.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// A loopback HTTP server that writes exactly the bytes a test gives it, for
// what HttpServer keeps out on purpose: caching headers, cookies, replies
// cut off in the middle.
class RawHttpServer : public LoopbackHttp {
public:
    struct Reply {
        QByteArray bytes;        // status line, headers, blank line and body
        bool closeAfter = false; // drop the connection once written
    };

    explicit RawHttpServer(QObject* parent = nullptr) : LoopbackHttp(parent) {}

    // Answers `path` (without the query) with `reply`; others get a 404.
    void route(const QString& path, const Reply& reply) { m_routes.insert(path, reply); }
    // A complete reply with the given extra header lines ("Name: value\r\n").
    static QByteArray response(const QByteArray& contentType, const QByteArray& body,
                               const QByteArray& headers = {});

protected:
    void answer(QTcpSocket* socket, const QByteArray& request) override;

private:
    QHash<QString, Reply> m_routes;
};
