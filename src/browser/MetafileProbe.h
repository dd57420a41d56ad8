#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Tells a RealAudio metafile (a short text file listing the addresses to
// play, one a line) from audio itself by looking at what the address
// returns. Only the beginning is read: the first byte that is not text, or
// more than sniffLimit bytes, ends the look, so a live stream is never
// fetched whole.
class MetafileProbe : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 sniffLimit = 64 * 1024;

    // Starts looking at once; finished() follows exactly once.
    MetafileProbe(QNetworkAccessManager* network, const QUrl& address, QObject* parent = nullptr);
    ~MetafileProbe() override;

    // Whether the address can be looked at: web addresses and local
    // regular files (a pipe or a device could block the reader).
    static bool canProbe(const QUrl& address);

    // The addresses a metafile lists, in order; empty when `content` is not
    // a metafile. Lines starting with '#' are comments; RealPlayer's own
    // "--" directives are skipped. Local files are only taken from a local
    // metafile, so that a web page cannot point the player into the disk.
    static QList<QUrl> entries(const QByteArray& content, const QUrl& base);

    // Whether the bytes could be part of a text file.
    static bool looksLikeText(const QByteArray& bytes);

    // Stops looking; finished() will not follow.
    void cancel();

signals:
    // The listed addresses, or an empty list when the address is not a
    // metafile (or could not be read: the player then gives its own verdict).
    void finished(const QList<QUrl>& entries);

private:
    void readAvailable();
    void conclude(const QList<QUrl>& entries);

    QUrl m_address;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_content;
    bool m_done = false;
};
