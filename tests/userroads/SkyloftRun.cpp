/*
 * Runs the browser as a throw-away user on the test's X server and drives it from outside, as a
 * person would. start() waits for the home page and a click on the frame, with both output streams
 * merged for log(); launch() returns once the process runs and leaves the streams apart for
 * standardOutput() and standardError(). Window queries and input go through short-lived xdotool
 * and xprop processes, and the frame is recognised by its window name. windows() and the lookups
 * built on it follow m_watched when that is set, or else the process started here.
 */
#include "userroads/SkyloftRun.h"

#include "WaitUntil.h"
#include "userroads/ChildProcess.h"
#include "userroads/FrameLayout.h"
#include "userroads/XServer.h"

#include <QDir>
#include <QImage>

#include <csignal>
#include <unistd.h>

using ChildProcess::dieWithParent;
using ChildProcess::kShortCommandMs;
using ChildProcess::runToEnd;

namespace {

constexpr int kUserPauseMs = 150;
constexpr int kPollMs = 40;

// The frame is named "Skyloft" alone or "Skyloft - [caption]"; other windows of the process, such
// as dialogs, have other names.
bool isFrameName(const QString& name) {
    return name == QLatin1String("Skyloft") || name.startsWith(QLatin1String("Skyloft - ["));
}

// The same two forms as a pattern for xdotool's search, anchored at both ends so that a longer
// name which merely contains the word does not match.
const QString kFrameNamePattern = QStringLiteral("^Skyloft( - \\[.*\\])?$");

} // namespace

// The X server is also the Desktop that the profile points its programs at.
SkyloftRun::SkyloftRun(const XServer& x) : m_x(x), m_profile(x) {}

SkyloftRun::~SkyloftRun() {
    kill();
}

// On failure the process is left as it is, so that log() can still read its output; kill() or the
// destructor ends it.
bool SkyloftRun::start() {
    m_process = std::make_unique<QProcess>();
    dieWithParent(*m_process);
    m_process->setProcessEnvironment(m_profile.environment());
    // log() reads a single channel, so error output has to arrive in it as well.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(ChildProcess::program("SKYLOFT_EXE", "skyloft"), {});
    if (!m_process->waitForStarted(kShortCommandMs))
        return false;
    // The first window starts at the built-in home page, named "Skyloft".
    QStringList seen;
    // The name in brackets is the caption of the active child window. The titles passed on the way
    // are kept for the message if the wait fails.
    if (!waitForFrameTitle(QStringLiteral("Skyloft - [Skyloft]"), 60000, &seen)) {
        m_problem = QStringLiteral("the frame never showed the home page; titles seen: ") +
                    seen.join(QLatin1String(" | "));
        return false;
    }
    if (!focusFrame()) {
        m_problem = QStringLiteral("no click on the frame");
        return false;
    }
    return true;
}

bool SkyloftRun::launch(const QStringList& arguments, const QString& workingFolder) {
    // Replaces the QProcess of an earlier launch, and destroying that one kills its program if it
    // still runs. After a failed start m_process is null.
    m_process = spawn(arguments, workingFolder);
    m_out.clear();
    m_err.clear();
    return m_process != nullptr;
}

// The caller owns the process; this run neither watches nor ends it. It shares the profile, so it
// works on the same store as the main process.
std::unique_ptr<QProcess> SkyloftRun::spawn(const QStringList& arguments,
                                            const QString& workingFolder,
                                            const QHash<QString, QString>& environment) const {
    auto process = std::make_unique<QProcess>();
    dieWithParent(*process);
    QProcessEnvironment env = m_profile.environment();
    // Inserted after the profile's entries, so a variable given by the caller wins over one of the
    // same name.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process->setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    process->start(ChildProcess::program("SKYLOFT_EXE", "skyloft"), arguments);
    if (!process->waitForStarted(kShortCommandMs))
        return nullptr;
    return process;
}

// -1 stands for no process or one that crashed or was killed. Call it after the process has ended.
int SkyloftRun::exitCode() const {
    return m_process && m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode()
                                                                        : -1;
}

// QProcess hands out its output once, so it is collected in m_out; each call returns all that has
// come since launch(). standardError() does the same with m_err.
QByteArray SkyloftRun::standardOutput() {
    if (m_process)
        m_out += m_process->readAllStandardOutput();
    return m_out;
}

QByteArray SkyloftRun::standardError() {
    if (m_process)
        m_err += m_process->readAllStandardError();
    return m_err;
}

qint64 SkyloftRun::watchedPid() const {
    return m_watched ? m_watched : pid();
}

bool SkyloftRun::isRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 SkyloftRun::pid() const {
    return m_process ? m_process->processId() : 0;
}

void SkyloftRun::sendSignal(int signal) {
    // Without this check pid() could be 0, and kill() with process 0 signals the whole process
    // group, the test included.
    if (isRunning())
        ::kill(pid_t(pid()), signal);
}

bool SkyloftRun::waitForExit(int timeoutMs) {
    if (!m_process)
        return false;
    // False means either that the time ran out or that the program ended badly; isRunning() tells
    // the two apart.
    if (!waitUntil([this] { return !isRunning(); }, timeoutMs))
        return false;
    return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

QString SkyloftRun::log() const {
    // Reading empties the channel: a second call returns m_problem and just the output that has
    // come since.
    const QString output = m_process ? QString::fromLocal8Bit(m_process->readAll()) : QString();
    return m_problem.isEmpty() ? output : m_problem + QLatin1Char('\n') + output;
}

void SkyloftRun::kill() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    // From here on pid() is 0 and the unread output is gone, so log() must be called before
    // kill().
    m_process.reset();
}

// The tools run in the test's own environment with DISPLAY alone replaced, not in the profile's.
// Output is filled in even when the tool fails.
bool SkyloftRun::onDisplay(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    dieWithParent(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    const bool ok = runToEnd(process);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return ok;
}

bool SkyloftRun::xdotool(const QStringList& arguments, QString* output) {
    return onDisplay(QStringLiteral("xdotool"), arguments, output);
}

QStringList SkyloftRun::visibleWindowIds() {
    // Signal 0 delivers nothing and just asks whether the process exists, since a watched process
    // need not be a QProcess of this run. When it is gone, no search is made.
    if (m_watched ? ::kill(pid_t(m_watched), 0) != 0 : !isRunning())
        return {};
    QString ids;
    // Finding no window at all is exit status 1: an empty list.
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(watchedPid())},
            &ids);
    return ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The ids are a snapshot, and each window is then asked for its name and shape in separate calls,
// so a window may close before its turn.
QList<XWindow> SkyloftRun::windows() {
    QList<XWindow> found;
    for (const QString& id : visibleWindowIds()) {
        QString name, shape;
        if (!xdotool({QStringLiteral("getwindowname"), id}, &name) ||
            !xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &shape))
            continue; // gone in between
        QHash<QString, int> values;
        for (const QString& line : shape.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A line such as "WIDTH=1000" has its sign at 5 and gives the key WIDTH with the value
            // 1000; lines without a key are passed over.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1).toInt());
        }
        // Takes off just the newline that xdotool adds; trimming would also lose spaces that
        // belong to the title.
        found.append(
            {id, name.chopped(name.endsWith(QLatin1Char('\n')) ? 1 : 0),
             QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                   values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")))});
    }
    return found;
}

// Leaves out the geometry that windows() asks for, which saves a process per window in the polling
// waits.
QStringList SkyloftRun::windowNames() {
    QStringList names;
    for (const QString& id : visibleWindowIds()) {
        QString name;
        if (xdotool({QStringLiteral("getwindowname"), id}, &name))
            names.append(name.chopped(name.endsWith(QLatin1Char('\n')) ? 1 : 0));
    }
    return names;
}

std::optional<XWindow> SkyloftRun::window(const QString& name) {
    for (const XWindow& w : windows()) {
        if (w.name == name)
            return w;
    }
    return std::nullopt;
}

std::optional<XWindow> SkyloftRun::frame() {
    for (const XWindow& w : windows()) {
        if (isFrameName(w.name))
            return w;
    }
    return std::nullopt;
}

QString SkyloftRun::frameTitle() {
    for (const QString& name : windowNames()) {
        if (isFrameName(name))
            return name;
    }
    return QString();
}

// Searches the whole display by name, whichever process owns the window, so that a second
// Skyloft's frame is counted too. frame() looks at one process.
QStringList SkyloftRun::frameIdsOnDisplay() {
    QString ids;
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             kFrameNamePattern},
            &ids);
    return ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Takes the first frame that reports a usable process id; 0 means that there was none.
qint64 SkyloftRun::framePidOnDisplay() {
    for (const QString& id : frameIdsOnDisplay()) {
        QString pid;
        if (xdotool({QStringLiteral("getwindowpid"), id}, &pid) && pid.trimmed().toLongLong() > 0)
            return pid.trimmed().toLongLong();
    }
    return 0;
}

int SkyloftRun::framesOnDisplay() {
    return int(frameIdsOnDisplay().size());
}

QString SkyloftRun::windowProperty(const QString& windowId, const QString& property) {
    QString out;
    if (!onDisplay(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, property}, &out))
        return QString();
    return out.trimmed();
}

QString SkyloftRun::windowClass(const QString& windowId) {
    // WM_CLASS(STRING) = "instance", "Class"
    const QStringList parts =
        windowProperty(windowId, QStringLiteral("WM_CLASS")).split(QLatin1Char('"'));
    // Splitting at the quotes gives five parts for a complete answer: the text before, the
    // instance, the comma, the class at 3 and an empty rest. Fewer parts mean that the property
    // could not be read.
    return parts.size() >= 5 ? parts[3] : QString();
}

bool SkyloftRun::waitForFrameTitle(const std::function<bool(const QString&)>& done, int timeoutMs,
                                   QStringList* seen) {
    return waitUntil(
        [&] {
            // Runs the event loop, so servers inside the test keep answering, and spaces out the
            // xdotool processes.
            QTest::qWait(kPollMs);
            const QString title = frameTitle();
            // Records a title when it differs from the last one: A, A, B, A is kept as A, B, A. A
            // title that comes and goes between two polls is not seen.
            if (seen && !title.isEmpty() && (seen->isEmpty() || seen->constLast() != title))
                seen->append(title);
            // The title is empty while there is no frame, and the condition must be able to take
            // that.
            return done(title);
        },
        timeoutMs);
}

bool SkyloftRun::waitForFrameTitle(const QString& title, int timeoutMs, QStringList* seen) {
    return waitForFrameTitle([&](const QString& now) { return now == title; }, timeoutMs, seen);
}

bool SkyloftRun::waitForWindow(const QString& name, bool present, int timeoutMs) {
    return waitUntil(
        [&] {
            QTest::qWait(kPollMs);
            // With present set to false this waits for the window to go. That also holds once the
            // process has ended, because the list of names is then empty.
            return windowNames().contains(name) == present;
        },
        timeoutMs);
}

// Input comes at a person's pace: a key that arrives while a menu is still
// closing, or before a popup is on the screen, is not what a user sends.
bool SkyloftRun::input(const QStringList& arguments) {
    const bool sent = xdotool(arguments);
    QTest::qWait(kUserPauseMs);
    return sent;
}

bool SkyloftRun::key(const QString& keys) {
    // The "--" ends the options, so that nothing after it is read as one. "alt+a ctrl+a" becomes
    // two arguments, pressed one after the other.
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                          QStringLiteral("--")};
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return input(arguments);
}

bool SkyloftRun::type(const QString& text) {
    // The text stays one argument, so its spaces are typed as they are.
    return input({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
                  QStringLiteral("--"), text});
}

bool SkyloftRun::click(QPoint at, int button, int count) {
    // No --sync: it waits for the pointer to move, forever when it is
    // there already.
    return input({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                  QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

bool SkyloftRun::focusFrame() {
    const std::optional<XWindow> f = frame();
    // The point is relative to the frame: at (0, 0) with 1000 by 750 pixels the click lands on
    // (40, 742), in the status bar, where it sets nothing off.
    return f && click(f->geometry.topLeft() + FrameLayout::statusBar(f->geometry.size()));
}

bool SkyloftRun::activateWindow(int number) {
    // Alt+W opens the Window menu and the digit picks the entry. The number is pressed as one key,
    // so it has to be a single digit.
    return focusFrame() && key(QStringLiteral("alt+w %1").arg(number));
}

bool SkyloftRun::placeFrame(const QRect& geometry) {
    const std::optional<XWindow> f = frame();
    if (!f)
        return false;
    // The tools return before the frame has its new place, so success means that the geometry read
    // back equals the one asked for, within ten seconds.
    return xdotool({QStringLiteral("windowmove"), f->id, QString::number(geometry.x()),
                    QString::number(geometry.y())}) &&
           xdotool({QStringLiteral("windowsize"), f->id, QString::number(geometry.width()),
                    QString::number(geometry.height())}) &&
           waitUntil(
               [&] {
                   const std::optional<XWindow> now = frame();
                   return now && now->geometry == geometry;
               },
               10000);
}

QString SkyloftRun::saveScreenshot(const QString& name) const {
    const QString path =
        QDir::current().absoluteFilePath(QStringLiteral("userroads-%1.png").arg(name));
    // An empty result means that the picture could not be saved. A file of the same name in the
    // current folder is overwritten.
    return m_x.screenshot().save(path) ? path : QString();
}
