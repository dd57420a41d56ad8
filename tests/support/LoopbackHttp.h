#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// What the loopback HTTP servers of the tests share, whatever they answer:
// a free port on 127.0.0.1, requests framed at the blank line that ends
// their head (no test sends a body), and every request head kept in order.
class LoopbackHttp : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttp(QObject* parent = nullptr);

    quint16 port() const;
    QUrl url(const QString& path) const;
    QString address(const QString& path) const { return url(path).toString(); }

    // Requests for `path`, whatever their query.
    int hits(const QString& path) const;
    // The whole head of every request received, in order.
    QList<QByteArray> requestHeads() const { return m_requests; }
    // The heads of the requests for `path` (whatever their query), in order:
    // the engine asks for other things (an icon, a script) whenever it likes,
    // so a request is found by what it asks for, never by its place.
    QList<QByteArray> requestHeads(const QString& path) const;

    // Takes in, at once, every connection and request already waiting in
    // the system for the server, so that a request sent earlier is not
    // read only later, when the event loop next gets round to it.
    void drain();

    // An address on a loopback port that nothing listens on.
    static QString closedPortAddress();

    // The target of a request head: its path with the query.
    static QString target(const QByteArray& request);
    // The target without the query.
    static QString path(const QByteArray& request);

protected:
    // Answers one request; `request` is its whole head.
    virtual void answer(QTcpSocket* socket, const QByteArray& request) = 0;

private:
    void serve(QTcpSocket* socket);

    QTcpServer* m_server;
    QList<QByteArray> m_requests;
};
