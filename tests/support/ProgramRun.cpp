/*
 * Starts the program under test as a child process in the environment of a throw-away user, and
 * tells how it ended. ProgramUser makes the folders and builds the environment on top of the
 * test's own; ProgramRun takes a copy of it when constructed. Values set after that reach the
 * child only if they are set before start(). Until start() there is no QProcess, and the queries
 * answer with fixed values such as pid 0 and exit code -1.
 */
#include "ProgramRun.h"

#include "WaitUntil.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

ProgramUser::ProgramUser() {
    for (const char* folder : {"config", "data", "cache", "runtime"})
        QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
    // The XDG specification wants the runtime folder to be open to its owner alone, which is mode
    // 0700.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment ProgramUser::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    env.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    // Chromium does not run as root with its sandbox on. The removal above keeps an inherited
    // value from switching the sandbox off for other users.
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

ProgramRun::ProgramRun(const ProgramUser& user) : m_env(user.environment()) {}

ProgramRun::~ProgramRun() {
    if (isRunning()) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

void ProgramRun::setEnvironmentValue(const QString& name, const QString& value) {
    m_env.insert(name, value);
}

bool ProgramRun::start(const QStringList& arguments, const QString& workingFolder) {
    m_process = std::make_unique<QProcess>();
    // Runs in the child between fork and exec. The kernel then kills the child when the thread
    // that started it ends, even after a crash in which no destructor runs.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->setProcessEnvironment(m_env);
    if (!workingFolder.isEmpty())
        m_process->setWorkingDirectory(workingFolder);
    const QString exe = qEnvironmentVariable("SKYLOFT_EXE");
    m_process->start(exe.isEmpty() ? QStringLiteral("skyloft") : exe, arguments);
    return m_process->waitForStarted(10000);
}

bool ProgramRun::isRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 ProgramRun::pid() const {
    return m_process ? m_process->processId() : 0;
}

bool ProgramRun::waitForExit(int timeoutMs) {
    return m_process && waitUntil([this] { return !isRunning(); }, timeoutMs);
}

int ProgramRun::exitCode() const {
    return m_process ? m_process->exitCode() : -1;
}

bool ProgramRun::crashed() const {
    return m_process && m_process->exitStatus() == QProcess::CrashExit;
}

QByteArray ProgramRun::standardOutput() {
    // QProcess hands out its buffered output once, so it is gathered in m_out and each call
    // returns all that came so far.
    if (m_process)
        m_out += m_process->readAllStandardOutput();
    return m_out;
}

QByteArray ProgramRun::standardError() {
    if (m_process)
        m_err += m_process->readAllStandardError();
    return m_err;
}

void ProgramRun::signal(int number) {
    // Without a running process pid() is 0, and kill() with 0 would signal the test's own process
    // group.
    if (isRunning())
        ::kill(pid_t(pid()), number);
}
