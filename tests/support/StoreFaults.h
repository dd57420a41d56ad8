#pragma once

#include <QMetaType>
#include <QString>
#include <QTest>

#include <memory>

class OwnDisk;
class TestProfile;

// A store that cannot keep what is written: a folder in the file's place, a
// read-only disk, a read-only file and folder, a full disk.
enum class Fault { Folder, ReadOnlyDisk, ReadOnlyFile, FullDisk };
Q_DECLARE_METATYPE(Fault)

// The test profile's store file and the folder it is in.
QString storePath();
QString storeFolder();

// Brings the store into the fault. Skips when this machine cannot make it.
class FaultSetUp {
public:
    FaultSetUp(const TestProfile& profile, Fault fault);
    ~FaultSetUp();
    FaultSetUp(const FaultSetUp&) = delete;
    FaultSetUp& operator=(const FaultSetUp&) = delete;

    // Call with the store holding what the test needs; false means skip.
    bool begin(QString* why);
    // Call before anything is stored: the disk faults need their own disk.
    bool prepare(QString* why);

private:
    const TestProfile& m_profile;
    Fault m_fault;
    std::unique_ptr<OwnDisk> m_disk;
};

// The "fault" column with a row for each fault.
void addFaultRows();

#define SKYLOFT_PREPARE_FAULT(setUp)                                                               \
    do {                                                                                           \
        QString why;                                                                               \
        if (!(setUp).prepare(&why))                                                                \
            QSKIP(qPrintable(why));                                                                \
    } while (false)

#define SKYLOFT_BEGIN_FAULT(setUp)                                                                 \
    do {                                                                                           \
        QString why;                                                                               \
        if (!(setUp).begin(&why)) {                                                                \
            if (why.isEmpty())                                                                     \
                QFAIL("the fault could not be made");                                              \
            QSKIP(qPrintable(why));                                                                \
        }                                                                                          \
    } while (false)
