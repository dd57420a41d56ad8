/*
 * Fetches an address and decides from its first bytes whether it is a list of addresses. Arriving
 * data goes through readAvailable(), which gives up early on binary or oversized content;
 * otherwise the end of the reply has the collected text parsed by entries(). Both ways end in
 * conclude(), and m_done keeps a second result from being reported.
 */
#include "browser/MetafileProbe.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// A server that accepts the connection but never answers must not keep the
// window waiting for ever.
constexpr int kTransferTimeoutMs = 15000;

bool isEntry(const QString& line, const QUrl& url) {
    // A one-letter scheme is a drive letter: "C:/a.ra" parses with the scheme "c".
    if (!url.isValid() || url.isRelative() || url.scheme().size() < 2)
        return false;
    for (QChar c : line) {
        if (c.isSpace())
            return false;
    }
    return true;
}

} // namespace

MetafileProbe::MetafileProbe(QNetworkAccessManager* network, const QUrl& address, QObject* parent)
    : QObject(parent), m_address(address) {
    QNetworkRequest request(address);
    request.setTransferTimeout(kTransferTimeoutMs);
    m_reply = network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &MetafileProbe::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (m_done)
            return;
        // Bytes may still be unread when the reply finishes; reading them can itself conclude the
        // probe, hence the second check.
        readAvailable();
        if (m_done)
            return;
        conclude(m_reply->error() == QNetworkReply::NoError ? entries(m_content, m_reply->url())
                                                            : QList<QUrl>());
    });
}

MetafileProbe::~MetafileProbe() {
    cancel();
}

void MetafileProbe::cancel() {
    // Set before abort(), which emits finished() at once: the handler must find the probe done.
    m_done = true;
    if (m_reply) {
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

bool MetafileProbe::canProbe(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("file"))
        return QFileInfo(address.toLocalFile()).isFile();
    return false;
}

bool MetafileProbe::looksLikeText(const QByteArray& bytes) {
    for (char ch : bytes) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            return false;
    }
    return true;
}

QList<QUrl> MetafileProbe::entries(const QByteArray& content, const QUrl& base) {
    if (!looksLikeText(content))
        return {};
    const bool localList = base.isLocalFile();
    QList<QUrl> found;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1String("--")))
            continue;
        const QUrl url(line);
        // Anything else, a page of HTML for instance, is not a list.
        if (!isEntry(line, url))
            return {};
        if (url.isLocalFile() && !localList)
            continue;
        found.append(url);
    }
    return found;
}

void MetafileProbe::readAvailable() {
    if (m_done || !m_reply)
        return;
    // Asks for one byte past the limit: content of exactly 65536 bytes still passes, and byte
    // 65537 ends the look.
    const QByteArray chunk = m_reply->read(sniffLimit + 1 - m_content.size());
    m_content += chunk;
    if (!looksLikeText(chunk) || m_content.size() > sniffLimit)
        conclude({});
}

void MetafileProbe::conclude(const QList<QUrl>& entries) {
    if (m_done)
        return;
    // Drops the reply first, so receivers are told only once no more data can come in.
    cancel();
    emit finished(entries);
}
