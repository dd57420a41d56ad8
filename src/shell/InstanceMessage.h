#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a second start hands to the running Skyloft: the addresses to open
// (none: one window at the home page) and the desktop's activation token,
// if it gave one. On the wire: the magic "SKYL", the payload's length as a
// 32-bit big-endian number, then the payload: the token and each address in
// UTF-8, each ended by a zero byte. The answer is the one byte kAccepted.
struct InstanceMessage {
    QString activationToken;
    QStringList addresses;

    // Bounds a local client cannot pass: the payload's size, and the
    // number of addresses (each one a window).
    static constexpr qsizetype kMaxPayload = 1 << 20;
    static constexpr qsizetype kMaxAddresses = 100;
    static constexpr char kAccepted = 'K';

    enum class Status {
        Incomplete, // a good start: more bytes must come
        Complete,   // `message` holds it, `used` bytes of the buffer were it
        Malformed   // never a message: drop the sender
    };
    struct Parsed;

    // An empty QByteArray when the message passes a bound or holds a zero
    // character, which could not be told from the separators.
    static QByteArray encode(const InstanceMessage& message);
    // Reads one message from the beginning of `buffer`.
    static Parsed decode(const QByteArray& buffer);

    friend bool operator==(const InstanceMessage& a, const InstanceMessage& b) {
        return a.activationToken == b.activationToken && a.addresses == b.addresses;
    }
};

struct InstanceMessage::Parsed {
    Status status = Status::Incomplete;
    InstanceMessage message;
    qsizetype used = 0;
};
