/*
 * Gives the programs of a run a home of their own in a temporary folder and an environment that
 * points there. environment() builds that environment anew on each call, and settings() runs the
 * settings tool in it, so the tool and the browser work on the same store. setting() is a single
 * read through settings().
 */
#include "userroads/RunProfile.h"

#include "userroads/ChildProcess.h"
#include "userroads/Desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

// Holds a reference, so the desktop must outlive the profile. The folders disappear with the
// QTemporaryDir.
RunProfile::RunProfile(const Desktop& desktop) : m_desktop(desktop) {
    for (const char* folder : {"config", "data", "cache", "runtime"})
        QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
    // The XDG rules want the runtime folder open to its owner alone, and programs may complain
    // about or refuse any other mode.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment RunProfile::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    // What the test's own session sets for the web engine, the message bus and the session manager
    // would otherwise reach the run through the copied system environment.
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    // Comes after the copy of the system environment, so that the desktop's entries replace those
    // of the test's session.
    m_desktop.admit(env);
    // Chromium refuses its sandbox to root; as anyone else it stays on.
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

int RunProfile::settings(const QStringList& arguments, QString* output) const {
    QProcess process;
    ChildProcess::dieWithParent(process);
    process.setProcessEnvironment(environment());
    process.start(ChildProcess::program("SKYLOFT_SETTINGS_EXE", "skyloft-settings"), arguments);
    // The result is not looked at: a non-zero status is an answer for the caller, and output is
    // handed over in that case too.
    ChildProcess::runToEnd(process);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString RunProfile::setting(const QString& section, const QString& key) const {
    QString out;
    // A failed read and a stored empty value both come back as an empty string.
    if (settings({QStringLiteral("get"), section, key}, &out) != 0)
        return QString();
    return out.trimmed();
}

bool RunProfile::storeExists() const {
    return QFile::exists(m_dir.filePath(QStringLiteral("config/SKYLOFT/settings.sqlite")));
}
