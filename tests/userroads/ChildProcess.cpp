/*
 * Finds, starts and ends the external programs of the tests, with a time limit on each wait.
 */
#include "userroads/ChildProcess.h"

#include "WaitUntil.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace ChildProcess {

QString program(const char* variable, const char* fallback) {
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? QString::fromLatin1(fallback) : set;
}

void dieWithParent(QProcess& process) {
    // Runs in the child between fork and exec; the setting survives the exec. The kernel ties it
    // to the thread that started the child.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

bool runToEnd(QProcess& process, int timeoutMs) {
    if (!process.waitForStarted(kShortCommandMs))
        return false;
    const bool ended =
        waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        process.kill();
        // Collects the killed child, so that the QProcess is not destroyed while it still runs.
        process.waitForFinished(kShortCommandMs);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace ChildProcess
