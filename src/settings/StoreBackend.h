#pragma once

#include "settings/SettingsPlace.h"
#include "settings/SettingsProblem.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QThread;

// The file that holds the settings, as the store sees it. Its one
// implementation (src/store) is SQLite through Qt SQL, and lives in a
// plug-in of its own: the program loads it while the engine starts, so that
// neither Qt SQL nor the driver is among the libraries loaded before `main`.
//
// Reading opens the file read-only and creates nothing; the first write opens
// it for writing, creating the folder and the file when they are missing.
// Whatever fails is kept as a one-line, plain reason (problem()).
class StoreBackend {
public:
    struct Row {
        QString section;
        QString key;
        QString value;
    };

    virtual ~StoreBackend() = default;

    // Names are compared as given: callers pass them case-folded.
    enum class Found { Value, Nothing, Failed };
    virtual Found read(const QString& app, const QString& section, const QString& key,
                       QString* value) = 0;
    // Every row of the application, or of one folded section; nothing on
    // failure.
    virtual std::optional<QList<Row>> list(const QString& app, const QString& section) = 0;

    // Each write is its own transaction unless begin() opened one; a true
    // result outside a transaction means the value is on the disk.
    virtual bool write(const SettingsPlace& place, const QString& value) = 0;
    virtual bool writeMany(const QString& app, const QString& section, const QString& appName,
                           const QString& sectionName,
                           const QList<std::pair<QString, QString>>& keyValues) = 0;
    virtual bool begin() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Whether a change can reach the disk now: a real, empty transaction,
    // which a full disk or a read-only file refuses.
    virtual bool probeWrite() = 0;

    // Why the last read or write failed.
    virtual QString problem() const = 0;
    virtual SettingsCause problemCause() const = 0;

    // With a handler, a damaged file is replaced on the first opening, reads
    // included; without one, on the first write.
    virtual void setRecoveryHandler(std::function<void(const SettingsRecovery&)> handler) = 0;
    // The damaged file this object replaced, if it did.
    virtual std::optional<SettingsRecovery> recovery() const = 0;

    // Opens, before its first use and on another thread, a store that
    // exists, can be written and passes its check, then gives the
    // connection to `owner`, the thread that uses it from then on. For
    // anything else it returns false, having changed nothing on the disk:
    // the first use then opens the file as ever, and says what is wrong.
    virtual bool openAhead(QThread* owner) = 0;
};

// The plug-in that holds the back end, found one folder up from the
// program's own, in lib/skyloft (SKYLOFT_STORE_PLUGIN).
namespace StoreModule {

// Loads the plug-in and, through it, the database driver, once per process,
// opening no file. Safe on any thread; a caller on another thread waits for
// a load under way.
void load();

// A back end for the file at `path`: the one opened ahead for it, if any,
// else a new one. When the plug-in cannot be loaded, one that reads nothing
// and stores nothing, and says why. On the thread that uses it.
std::unique_ptr<StoreBackend> open(const QString& path);

// Opens the store at `path` on the calling thread, ahead of its first use
// on the application's main thread, which takes it with open(path).
void openAhead(const QString& path);
// Lets go of a store opened ahead that no open() took. On the main thread,
// once nothing will take it.
void dropAhead();

} // namespace StoreModule

// What the plug-in exports, by these names, with C linkage.
#define SKYLOFT_STORE_OPEN "skyloft_store_open_v1"
#define SKYLOFT_STORE_LOAD_DRIVER "skyloft_store_load_driver_v1"
using StoreOpenFunction = StoreBackend* (*)(const QString& path);
using StoreLoadDriverFunction = void (*)();
