#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A throw-away user for the built skyloft: HOME and the XDG folders (config,
// data, cache, a private runtime folder) in a temporary folder. Every run
// made for it sees the same settings store.
class ProgramUser {
public:
    ProgramUser();
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString storePath() const { return path(QStringLiteral("config/SKYLOFT/settings.sqlite")); }
    // The folder of the one-running-Skyloft channel's files.
    QString channelFolder() const { return path(QStringLiteral("runtime/skyloft")); }
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

// One run of the built skyloft (SKYLOFT_EXE) for a ProgramUser, offscreen,
// its output kept apart. The process is killed when the run goes, and when
// the test process dies.
class ProgramRun {
public:
    explicit ProgramRun(const ProgramUser& user);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void setEnvironmentValue(const QString& name, const QString& value);
    bool start(const QStringList& arguments, const QString& workingFolder = QString());
    bool isRunning() const;
    qint64 pid() const;
    // Waits for the end while the test's own servers go on answering.
    bool waitForExit(int timeoutMs);
    int exitCode() const;
    bool crashed() const;
    QByteArray standardOutput();
    QByteArray standardError();
    void signal(int number);

private:
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_out;
    QByteArray m_err;
};
