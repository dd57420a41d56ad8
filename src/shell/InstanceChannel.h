#pragma once

#include "shell/InstanceMessage.h"

#include <QString>

#include <memory>

// One running Skyloft per settings store. The first start holds an
// exclusive lock on a file beside the channel's socket for as long as it
// runs; every other start hands its message to it over that socket. Both
// live in a folder only the user can enter, under the XDG runtime folder,
// named from a hash of the store's path: another store is another Skyloft.
class InstanceChannel {
public:
    enum class Outcome {
        HandedOver,   // a running Skyloft took the message: end with 0
        NotAnswering, // one runs but does not answer: end with 1
        Serve,        // this process is the one: start, then listen()
        Unavailable   // no private place for the channel: start alone
    };

    explicit InstanceChannel(const QString& storePath);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Hands `message` to the running Skyloft, or takes the lock when none
    // runs. A start that is still on its way is waited for; an answer is
    // awaited `answerMs` once connected.
    Outcome claim(const InstanceMessage& message, int answerMs = 5000, int startWaitMs = 60000);

    // For NotAnswering: the process that holds the store; for
    // Unavailable: why there is no channel.
    qint64 runningPid() const { return m_runningPid; }
    QString problem() const { return m_problem; }

    QString socketPath() const { return m_socketPath; }

    // The folder the channel lives in, made private to the user if needed;
    // empty (and `problem` set) when it cannot be.
    static QString privateFolder(QString* problem);
    // The name both files share, from the store's path.
    static QString channelName(const QString& storePath);

private:
    bool tryLock();
    qint64 lockHolder() const;

    QString m_storePath;
    QString m_socketPath;
    QString m_lockPath;
    int m_lockFd = -1;
    qint64 m_runningPid = 0;
    QString m_problem;
};
