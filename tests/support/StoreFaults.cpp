/*
 * Brings the test profile's store into a state where writing to it fails, in two steps around the
 * test's own writes. The prepare step mounts a fresh tmpfs over the store's folder for the disk
 * faults, which hides whatever the folder held, so it has to come before anything is stored. The
 * begin step then turns the fault on while the store holds the test's data. On destruction the
 * permissions come back first, then the disk is unmounted with its owner.
 */
#include "StoreFaults.h"

#include "TestProfile.h"
#include "TestRoot.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

QString storePath() {
    return testRoot().settings().filePath();
}

QString storeFolder() {
    return QFileInfo(storePath()).absolutePath();
}

// A small tmpfs of our own on the store's folder: it fills up and turns
// read-only for real, which file permissions do not do for root.
class OwnDisk {
public:
    OwnDisk(const TestProfile& profile, const QString& folder)
        : m_profile(profile), m_folder(QFile::encodeName(folder)) {
        QDir().mkpath(folder);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=256k,mode=0700") == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~OwnDisk() {
        // The store object is replaced before its disk goes. MNT_DETACH takes the folder's mount
        // away at once, even if some file on it is still open.
        m_profile.reopenSettings();
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    bool makeReadOnly() {
        m_profile.reopenSettings();
        // Linux refuses to turn a mount read-only while a file on it is open for writing, hence
        // the new store object first.
        return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       "size=256k,mode=0700") == 0;
    }
    // Takes every byte left; the store's own file keeps what it has.
    bool fill() {
        m_profile.reopenSettings();
        QFile filler(QString::fromLocal8Bit(m_folder) + QStringLiteral("/filler"));
        // Unbuffered, so that a write meets the full disk itself and its result ends the loops
        // below.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // A whole block may not fit where some bytes still do; single bytes take that rest.
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

private:
    // Used by the destructor too, so the profile must outlive the disk.
    const TestProfile& m_profile;
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

FaultSetUp::FaultSetUp(const TestProfile& profile, Fault fault)
    : m_profile(profile), m_fault(fault) {}

bool FaultSetUp::begin(QString* why) {
    m_profile.reopenSettings();
    switch (m_fault) {
    case Fault::Folder:
        // The file has to go first, as mkpath cannot make a folder under a name that a file holds.
        QFile::remove(storePath());
        return QDir().mkpath(storePath());
    case Fault::ReadOnlyFile:
        if (::geteuid() == 0) {
            *why = QStringLiteral("permissions do not stop root; the read-only disk "
                                  "row covers this as root");
            return false;
        }
        QFile::setPermissions(storePath(), QFile::ReadOwner);
        // The folder loses its write permission as well, so that no new file can be made beside
        // the store or renamed over it. It keeps the execute permission, without which the file
        // could not be reached at all.
        QFile::setPermissions(storeFolder(), QFile::ReadOwner | QFile::ExeOwner);
        return true;
    case Fault::ReadOnlyDisk:
        // Without an earlier prepare there is no disk. The false then leaves the reason empty,
        // which SKYLOFT_BEGIN_FAULT reports as a failure, not as a skip.
        return m_disk && m_disk->makeReadOnly();
    case Fault::FullDisk:
        return m_disk && m_disk->fill();
    }
    return false;
}

bool FaultSetUp::prepare(QString* why) {
    if (m_fault != Fault::ReadOnlyDisk && m_fault != Fault::FullDisk)
        return true;
    m_disk = std::make_unique<OwnDisk>(m_profile, storeFolder());
    if (!m_disk->mounted()) {
        *why = QStringLiteral("cannot mount a tmpfs of our own (%1); run as root to "
                              "test a read-only or full disk")
                   .arg(m_disk->error());
        return false;
    }
    return true;
}

FaultSetUp::~FaultSetUp() {
    if (m_fault == Fault::ReadOnlyFile) {
        // Deleting a file needs write permission on its folder, so the profile's clean-up depends
        // on this.
        QFile::setPermissions(storeFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

void addFaultRows() {
    QTest::addColumn<Fault>("fault");
    QTest::newRow("store is a folder") << Fault::Folder;
    QTest::newRow("read-only disk") << Fault::ReadOnlyDisk;
    QTest::newRow("read-only file and folder") << Fault::ReadOnlyFile;
    QTest::newRow("full disk") << Fault::FullDisk;
}
