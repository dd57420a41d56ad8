/*
 * Turns a message into one length-prefixed frame and back. encode refuses what decode would reject
 * for size or count, and decode works on a growing buffer: the caller passes everything received
 * so far and calls again with more while the status is Incomplete.
 */
#include "shell/InstanceMessage.h"

#include <QtEndian>

namespace {

constexpr char kMagic[] = "SKYL";
constexpr qsizetype kMagicSize = 4;
constexpr qsizetype kHeaderSize = kMagicSize + 4;

} // namespace

QByteArray InstanceMessage::encode(const InstanceMessage& message) {
    if (message.addresses.size() > kMaxAddresses)
        return {};
    QByteArray payload;
    QStringList fields{message.activationToken};
    fields.append(message.addresses);
    for (const QString& field : fields) {
        if (field.contains(QChar(0)))
            return {};
        payload += field.toUtf8();
        payload += '\0';
        if (payload.size() > kMaxPayload)
            return {};
    }
    QByteArray frame(kMagic, kMagicSize);
    char length[4];
    // The length counts the payload alone: an empty token with no addresses is one zero byte, so
    // the length is 1 and the frame 9 bytes.
    qToBigEndian<quint32>(quint32(payload.size()), length);
    frame.append(length, 4);
    return frame + payload;
}

InstanceMessage::Parsed InstanceMessage::decode(const QByteArray& buffer) {
    Parsed parsed;
    // Compares only the bytes that have come: "SK" is still Incomplete, "SX" is Malformed at once.
    const qsizetype magicSeen = std::min(buffer.size(), kMagicSize);
    if (buffer.left(magicSeen) != QByteArray(kMagic, magicSeen)) {
        parsed.status = Status::Malformed;
        return parsed;
    }
    if (buffer.size() < kHeaderSize)
        return parsed;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + kMagicSize);
    // At least the token's end; never more than the bound, whatever has come.
    if (length < 1 || length > quint32(kMaxPayload)) {
        parsed.status = Status::Malformed;
        return parsed;
    }
    if (buffer.size() < kHeaderSize + qsizetype(length))
        return parsed;
    const QByteArray payload = buffer.mid(kHeaderSize, length);
    if (!payload.endsWith('\0')) {
        parsed.status = Status::Malformed;
        return parsed;
    }
    // The last zero is cut off first, or split would add an empty address: "t\0a\0" becomes
    // "t\0a", then "t" and "a".
    QList<QByteArray> fields = payload.chopped(1).split('\0');
    if (fields.size() - 1 > kMaxAddresses) {
        parsed.status = Status::Malformed;
        return parsed;
    }
    parsed.message.activationToken = QString::fromUtf8(fields.takeFirst());
    for (const QByteArray& field : std::as_const(fields))
        parsed.message.addresses.append(QString::fromUtf8(field));
    parsed.status = Status::Complete;
    parsed.used = kHeaderSize + length;
    return parsed;
}
