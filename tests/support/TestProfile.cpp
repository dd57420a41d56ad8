#include "TestProfile.h"
#include "TestRoot.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

void TestProfile::prepareProcess() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    // One folder for the whole process, left behind on purpose only if the
    // process crashes; the system's temp cleaner takes it then.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/skyloft-test-XXXXXX"));
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOWNLOAD_DIR"}) {
        const QString dir = root.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(dir);
        qputenv(name, dir.toLocal8Bit());
    }
    qputenv("HOME", root.path().toLocal8Bit());
    // Suites run side by side: none shares the user's runtime folder (or
    // races another to make it), and it must be private, as a session's is.
    const QString runtime = root.filePath(QStringLiteral("xdg_runtime_dir"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

// The environment points at the profile too, for the programs a test starts
// and for the store's default place.
TestProfile::TestProfile() : m_previousConfig(qgetenv("XDG_CONFIG_HOME")) {
    QDir().mkpath(configDir());
    qputenv("XDG_CONFIG_HOME", configDir().toLocal8Bit());
    testRoot().settings() = SettingsStore(SettingsStore::defaultPath());
}

TestProfile::~TestProfile() {
    qputenv("XDG_CONFIG_HOME", m_previousConfig);
    testRoot().settings() = SettingsStore(SettingsStore::defaultPath());
}

QString TestProfile::configDir() const {
    return m_dir.filePath(QStringLiteral("config"));
}

SettingsStore& TestProfile::settings() const {
    return testRoot().settings();
}

SettingsStore& TestProfile::reopenSettings() const {
    SettingsStore& store = testRoot().settings();
    store = SettingsStore(store.filePath());
    return store;
}
