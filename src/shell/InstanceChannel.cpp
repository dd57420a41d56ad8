#include "shell/InstanceChannel.h"

#include "shell/InstanceClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRetryMs = 30;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

InstanceChannel::InstanceChannel(const QString& storePath) : m_storePath(storePath) {}

// The lock goes with the process; closing it early would let another start
// take the store while this one still writes to it.
InstanceChannel::~InstanceChannel() {
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

// The same store reached through a link or a relative path is the same,
// also before its folder exists: the deepest folder that exists stands for
// itself through its canonical path, the rest of the path as written.
QString InstanceChannel::channelName(const QString& storePath) {
    QString rest;
    QString existing = QDir::cleanPath(QFileInfo(storePath).absoluteFilePath());
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest = existing.mid(slash) + rest;
        existing = slash > 0 ? existing.left(slash) : QStringLiteral("/");
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString path = (canonical.isEmpty() ? existing : canonical) + rest;
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256)
            .toHex()
            .left(24));
}

// Anyone who could enter the folder could pose as the running Skyloft or
// take its lock: it must be the user's own and closed to everyone else.
QString InstanceChannel::privateFolder(QString* problem) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        *problem = QCoreApplication::translate("InstanceChannel", "no runtime folder");
        return {};
    }
    const QString folder = runtime + QStringLiteral("/skyloft");
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = folder + QStringLiteral(": ") + systemError();
        return {};
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        *problem =
            QCoreApplication::translate("InstanceChannel", "%1: not a folder of this user's own")
                .arg(folder);
        return {};
    }
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        *problem = folder + QStringLiteral(": ") + systemError();
        return {};
    }
    return folder;
}

bool InstanceChannel::tryLock() {
    if (m_lockFd < 0) {
        m_lockFd = ::open(QFile::encodeName(m_lockPath).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lockFd < 0)
            return false;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Who holds the store, for a start that finds it not answering.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(m_lockFd, 0) == 0)
        (void)!::pwrite(m_lockFd, pid.constData(), size_t(pid.size()), 0);
    return true;
}

qint64 InstanceChannel::lockHolder() const {
    QFile file(m_lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.read(32).trimmed().toLongLong();
}

InstanceChannel::Outcome InstanceChannel::claim(const InstanceMessage& message, int answerMs,
                                                int startWaitMs) {
    const QString folder = privateFolder(&m_problem);
    if (folder.isEmpty())
        return Outcome::Unavailable;
    const QString name = channelName(m_storePath);
    m_socketPath = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
    m_lockPath = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    const QByteArray frame = InstanceMessage::encode(message);
    const QDeadlineTimer startDeadline(startWaitMs);
    for (;;) {
        const InstanceClient::Result result =
            InstanceClient::handOver(m_socketPath, frame, InstanceMessage::kAccepted, answerMs);
        if (result.reply == InstanceClient::Reply::Accepted)
            return Outcome::HandedOver;
        if (result.reply == InstanceClient::Reply::Silent) {
            m_runningPid = result.serverPid;
            return Outcome::NotAnswering;
        }
        if (tryLock())
            return Outcome::Serve;
        if (m_lockFd < 0) {
            m_problem = m_lockPath + QStringLiteral(": ") + systemError();
            m_socketPath.clear();
            return Outcome::Unavailable;
        }
        // The holder is starting (it listens once its first page has loaded) or
        // ending (it no longer listens): either way the wait is short.
        if (startDeadline.hasExpired()) {
            m_runningPid = lockHolder();
            return Outcome::NotAnswering;
        }
        QThread::msleep(kRetryMs);
    }
}
