#include "settings/StoreBackend.h"

#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace {

struct Plugin {
    StoreOpenFunction open = nullptr;
    QString problem;
};

Plugin loadPlugin() {
    Plugin plugin;
    // The library stays loaded for the rest of the process: its back ends
    // may live as long as the stores that hold them.
    // Loaded on the warm-up thread: the path comes from the kernel.
    QLibrary library(besideProgram(QStringLiteral(SKYLOFT_STORE_PLUGIN)));
    const auto open = reinterpret_cast<StoreOpenFunction>(library.resolve(SKYLOFT_STORE_OPEN));
    const auto loadDriver =
        reinterpret_cast<StoreLoadDriverFunction>(library.resolve(SKYLOFT_STORE_LOAD_DRIVER));
    if (!open || !loadDriver) {
        plugin.problem = library.errorString();
        return plugin;
    }
    loadDriver();
    plugin.open = open;
    return plugin;
}

// Once per process; a second thread waits for the first's load.
const Plugin& plugin() {
    static const Plugin loaded = loadPlugin();
    return loaded;
}

// In place of the file when the plug-in is missing: nothing is read, no
// write succeeds, and each says why in the loader's words, which name the
// plug-in's file as the store's other reasons name theirs.
class MissingBackend final : public StoreBackend {
public:
    explicit MissingBackend(QString problem) : m_problem(std::move(problem)) {}

    Found read(const QString&, const QString&, const QString&, QString*) override {
        return Found::Failed;
    }
    std::optional<QList<Row>> list(const QString&, const QString&) override { return std::nullopt; }
    bool write(const SettingsPlace&, const QString&) override { return false; }
    bool writeMany(const QString&, const QString&, const QString&, const QString&,
                   const QList<std::pair<QString, QString>>&) override {
        return false;
    }
    bool begin() override { return false; }
    bool commit() override { return false; }
    void rollback() override {}
    bool inTransaction() const override { return false; }
    bool probeWrite() override { return false; }
    QString problem() const override { return m_problem; }
    SettingsCause problemCause() const override { return SettingsCause::Other; }
    void setRecoveryHandler(std::function<void(const SettingsRecovery&)>) override {}
    std::optional<SettingsRecovery> recovery() const override { return std::nullopt; }
    bool openAhead(QThread*) override { return false; }

private:
    QString m_problem;
};

// The store opened ahead, between the thread that opens it and the first
// open() of its file on the main thread.
struct Ahead {
    std::mutex mutex;
    std::condition_variable opened;
    bool opening = false;
    QString path;
    std::unique_ptr<StoreBackend> backend;
};

Ahead& ahead() {
    static Ahead waiting;
    return waiting;
}

// Waits for an opening under way, then hands over what it opened for
// `path` (nothing for another path: that one is let go of here).
std::unique_ptr<StoreBackend> takeAhead(const QString* path) {
    Ahead& a = ahead();
    std::unique_lock lock(a.mutex);
    a.opened.wait(lock, [&a] { return !a.opening; });
    std::unique_ptr<StoreBackend> taken = std::move(a.backend);
    if (taken && path && a.path != *path)
        taken.reset();
    return taken;
}

} // namespace

void StoreModule::openAhead(const QString& path) {
    Ahead& a = ahead();
    {
        const std::lock_guard lock(a.mutex);
        if (a.opening || a.backend)
            return;
        a.opening = true;
    }
    std::unique_ptr<StoreBackend> backend;
    if (const Plugin& loaded = plugin(); loaded.open && QCoreApplication::instance()) {
        backend.reset(loaded.open(path));
        if (!backend->openAhead(QCoreApplication::instance()->thread()))
            backend.reset();
    }
    {
        const std::lock_guard lock(a.mutex);
        a.path = path;
        a.backend = std::move(backend);
        a.opening = false;
    }
    a.opened.notify_all();
}

void StoreModule::dropAhead() {
    takeAhead(nullptr);
}

void StoreModule::load() {
    plugin();
}

std::unique_ptr<StoreBackend> StoreModule::open(const QString& path) {
    if (std::unique_ptr<StoreBackend> opened = takeAhead(&path))
        return opened;
    const Plugin& loaded = plugin();
    if (!loaded.open)
        return std::make_unique<MissingBackend>(loaded.problem);
    return std::unique_ptr<StoreBackend>(loaded.open(path));
}
