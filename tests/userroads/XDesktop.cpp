/*
 * Drives the real skyloft program on a private X server and judges it from outside, through its
 * windows, titles and pixels. An XServer must have started before a SkyloftRun uses it, because
 * the profile's environment and the xdotool calls take the display name from it. SkyloftRun starts
 * the program, finds its windows by process id, sends keys and clicks, and polls until a title, a
 * window or a geometry is as awaited. Screenshots come from the file in which Xvfb keeps its
 * screen, and screenShowsText looks for drawn text in them. FrameLayout supplies click points
 * inside the frame, partly measured on a copy of the program's widgets; they become screen points
 * once the frame's position is added.
 */
#include "XDesktop.h"

#include "WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Limits the start of a process, and also the whole run of a short command unless the caller
// passes another limit.
constexpr int kShortCommandMs = 10000;
constexpr int kUserPauseMs = 150;
// Pause before each look at the window list; a title that stays for less than this can go by
// unseen.
constexpr int kPollMs = 40;

// A process the test starts dies with the test, even when the test itself
// is killed (a crash, ctest's timeout) and no destructor runs.
void dieWithParent(QProcess& process) {
    // The modifier runs in the child between fork and exec, so it has to be set before start();
    // the death signal stays set across the exec.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Runs a short command to its end while the test's own servers go on
// answering; returns whether it ended normally with status 0.
bool runToEnd(QProcess& process, int timeoutMs = kShortCommandMs) {
    // The caller must have called start() already; this waits for that start first and gives up if
    // it fails.
    if (!process.waitForStarted(kShortCommandMs))
        return false;
    // The state is polled because waitForFinished() would block this thread and with it the
    // servers that live in its event loop.
    const bool ended =
        waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        // A command that overruns is killed and waited for, so that no QProcess is destroyed with
        // its child still running.
        process.kill();
        process.waitForFinished(kShortCommandMs);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A variable that is set but empty counts as unset. The bare fallback name is then looked up in
// PATH.
QString executable(const char* variable, const char* fallback) {
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? QString::fromLatin1(fallback) : set;
}

} // namespace

// ---------------------------------------------------------------- XServer

XServer::~XServer() {
    // Stopping here gives Xvfb a chance to end in order; the QProcess destructor alone would kill
    // it.
    stop();
}

// Succeeds once the server has named its display. On failure the reason is left in m_error.
bool XServer::start() {
    if (!m_screenDir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the screen");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    dieWithParent(*m_process);
    // -displayfd: the server takes the first free display number itself
    // and writes it to standard output once it accepts clients.
    const QSize size = screenSize();
    // -noreset keeps the server from resetting when its last client leaves, which happens often
    // here because xdotool connects anew for every call. -fbdir puts the screen into a file that
    // screenshot() reads, and 96 dpi is what the 15 twips per pixel of FrameLayout rest on.
    m_process->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                      QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-fbdir"),
                      m_screenDir.path()});
    if (!m_process->waitForStarted(kShortCommandMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_process->errorString();
        return false;
    }
    // The number may arrive in pieces, so the output is collected until the line ends: "1"
    // followed by "2\n" must give display 12, not 1. A server that dies ends the wait too.
    QByteArray out;
    const bool ready = waitUntil(
        [&] {
            out += m_process->readAllStandardOutput();
            return out.contains('\n') || m_process->state() == QProcess::NotRunning;
        },
        30000);
    bool ok = false;
    // If the server died without writing, the wait still counts as ready, but the empty text is no
    // number and ok becomes false.
    const int number = out.trimmed().toInt(&ok);
    if (!ready || !ok) {
        m_error = QStringLiteral("Xvfb gave no display: ") +
                  QString::fromLocal8Bit(m_process->readAllStandardError());
        stop();
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

// Does nothing without a process, so the destructor can call it after a failed start or an earlier
// stop. SIGTERM comes first, as it lets Xvfb remove its lock and socket; SIGKILL follows after
// five seconds.
void XServer::stop() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

// The screen file is an X window dump: a header of big-endian 32-bit
// fields, the colour map, then the pixels, 32 bits each in the server's
// byte order.
QImage XServer::screenshot() const {
    // Xvfb names the file after the screen number, here the 0 passed with -screen.
    QFile file(m_screenDir.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // 100 bytes are 25 header fields; the last one read below is field 19, which ends at byte 80.
    if (data.size() < 100)
        return {};
    auto field = [&](int n) { return qFromBigEndian<quint32>(data.constData() + 4 * n); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // A colour map entry takes 12 bytes. A header of 160 bytes with 256 colours puts the first
    // pixel at 160 + 3072 = 3232.
    const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
    // Only 32-bit pixels are understood, and the file must hold all rows; otherwise the result is
    // a null image. The sum is done in 64 bits so that large header values do not wrap.
    if (bitsPerPixel != 32 || offset + qint64(bytesPerLine) * height > data.size())
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        // Rows are bytesPerLine apart in the file, which may be more than width * 4.
        const char* row = data.constData() + offset + qint64(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const quint32 pixel = byteOrder == 0 ? qFromLittleEndian<quint32>(row + 4 * x)
                                                 : qFromBigEndian<quint32>(row + 4 * x);
            // Format_RGB32 expects the top byte to be 0xff, while the dump need not fill it.
            out[x] = 0xff000000u | pixel;
        }
    }
    return image;
}

// ---------------------------------------------------------------- SkyloftRun

SkyloftRun::SkyloftRun(const XServer& x) : m_x(x) {
    // The folders must exist before the first run, and "runtime" before its permissions are set
    // below. The XDG rules want that one open to its owner alone.
    for (const char* folder : {"config", "data", "cache", "runtime"})
        QDir().mkpath(m_profile.filePath(QLatin1String(folder)));
    QFile::setPermissions(m_profile.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

SkyloftRun::~SkyloftRun() {
    // Ends the launched program while m_profile, whose folders it uses, still exists. Processes
    // from spawn() belong to the caller and are not touched here.
    kill();
}

// Starts from the environment of the test itself, so PATH and the like stay, and then replaces
// what would lead to the user's own files or desktop session.
QProcessEnvironment SkyloftRun::profileEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_profile.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_profile.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_profile.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_profile.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    // The tests around this one run offscreen; this program must be on
    // the X server like any desktop program.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Settings meant for the surrounding tests must not leak into the program. The sandbox
    // variable is removed here even though root gets it back below, so that an inherited value
    // cannot switch the sandbox off for another user.
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Chromium refuses its sandbox to root; as anyone else it stays on.
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

int SkyloftRun::settings(const QStringList& arguments, QString* output) {
    QProcess process;
    dieWithParent(process);
    process.setProcessEnvironment(profileEnvironment());
    process.start(executable("SKYLOFT_SETTINGS_EXE", "skyloft-settings"), arguments);
    // The result is dropped because a status other than 0 is a valid answer for the caller. A
    // command killed at the time limit counts as crashed and gives -1.
    runToEnd(process);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// An empty result can mean a failed command or an empty value. Trimming removes the line end, and
// also blanks at either end of the value.
QString SkyloftRun::setting(const QString& section, const QString& key) {
    QString out;
    if (settings({QStringLiteral("get"), section, key}, &out) != 0)
        return QString();
    return out.trimmed();
}

bool SkyloftRun::start() {
    m_process = std::make_unique<QProcess>();
    dieWithParent(*m_process);
    m_process->setProcessEnvironment(profileEnvironment());
    // With one channel for both streams, log() gets them in a single read and in the order they
    // arrived.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(executable("SKYLOFT_EXE", "skyloft"), {});
    if (!m_process->waitForStarted(kShortCommandMs))
        return false;
    // The first window starts at the built-in home page, named "Skyloft".
    QStringList seen;
    // Waiting for the full title, not just for a window, is what tells that the home page has
    // loaded; the titles passed on the way go into the failure message.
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
    // Replacing m_process destroys the QProcess of an earlier launch, which kills that program if
    // it still runs. The collected output is then cleared, so that it belongs to the new program
    // alone.
    m_process = spawn(arguments, workingFolder);
    m_out.clear();
    m_err.clear();
    return m_process != nullptr;
}

// The caller owns the result, and destroying it ends the process. The windows of this process are
// not looked at until its id is given to watch().
std::unique_ptr<QProcess> SkyloftRun::spawn(const QStringList& arguments,
                                            const QString& workingFolder,
                                            const QHash<QString, QString>& environment) const {
    auto process = std::make_unique<QProcess>();
    dieWithParent(*process);
    QProcessEnvironment env = profileEnvironment();
    // Inserted last, so the caller's values win over those of the profile.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process->setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    process->start(executable("SKYLOFT_EXE", "skyloft"), arguments);
    if (!process->waitForStarted(kShortCommandMs))
        return nullptr;
    return process;
}

// Gives -1 without a process or after a death by signal. The value means something once the
// program has ended.
int SkyloftRun::exitCode() const {
    return m_process && m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode()
                                                                        : -1;
}

// Reading empties the buffer of QProcess, so the pieces are added up in m_out and a repeated call
// still returns the earlier output.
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

bool SkyloftRun::storeExists() const {
    return QFile::exists(m_profile.filePath(QStringLiteral("config/SKYLOFT/settings.sqlite")));
}

// 0 stands for "nothing set by watch()" and selects the launched program.
qint64 SkyloftRun::watchedPid() const {
    return m_watched ? m_watched : pid();
}

bool SkyloftRun::isRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

// QProcess reports 0 when its process is not running, so 0 here means there is no live program.
qint64 SkyloftRun::pid() const {
    return m_process ? m_process->processId() : 0;
}

void SkyloftRun::sendSignal(int signal) {
    // Without this check an ended program would give pid 0, and kill() with 0 signals the whole
    // process group of the test. The :: is needed because the member kill() hides the system call.
    if (isRunning())
        ::kill(pid_t(pid()), signal);
}

// False covers three cases: no program, one still running at the time limit, and one that ended
// with a signal or another status.
bool SkyloftRun::waitForExit(int timeoutMs) {
    if (!m_process)
        return false;
    if (!waitUntil([this] { return !isRunning(); }, timeoutMs))
        return false;
    return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

QString SkyloftRun::log() const {
    const QString output = m_process ? QString::fromLocal8Bit(m_process->readAll()) : QString();
    return m_problem.isEmpty() ? output : m_problem + QLatin1Char('\n') + output;
}

void SkyloftRun::kill() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // No orderly shutdown is tried here. A test that wants one uses sendSignal() and
        // waitForExit() before.
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_process.reset();
}

bool SkyloftRun::xdotool(const QStringList& arguments, QString* output) {
    QProcess process;
    dieWithParent(process);
    // The tool gets the test's own environment, with just the display replaced; the profile is for
    // skyloft.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ok = runToEnd(process);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return ok;
}

QList<XWindow> SkyloftRun::windows() {
    QList<XWindow> found;
    QString ids;
    // Signal 0 sends nothing and just asks whether the process exists, which serves for a watched
    // process that has no QProcess here. If the launched program has ended, its pid is 0 and the
    // search would make no sense.
    if (m_watched ? ::kill(pid_t(m_watched), 0) != 0 : !isRunning())
        return found;
    // Finding no window at all is exit status 1: an empty list.
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(watchedPid())},
            &ids);
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString name, shape;
        if (!xdotool({QStringLiteral("getwindowname"), id}, &name) ||
            !xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &shape))
            continue; // gone in between
        // The geometry comes as lines such as "WIDTH=1000", which are stored by name. A value that
        // is missing reads as 0 in the rectangle below.
        QHash<QString, int> values;
        for (const QString& line : shape.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1).toInt());
        }
        // Just the one line end that xdotool adds is cut off; trimming would also take blanks that
        // belong to the title.
        found.append(
            {id, name.chopped(name.endsWith(QLatin1Char('\n')) ? 1 : 0),
             QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                   values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")))});
    }
    return found;
}

// The same search as in windows(), but without asking for the geometry. That saves one xdotool run
// per window, which counts in the polling loops that call this.
QStringList SkyloftRun::windowNames() {
    QStringList names;
    QString ids;
    if (m_watched ? ::kill(pid_t(m_watched), 0) != 0 : !isRunning())
        return names;
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(watchedPid())},
            &ids);
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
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

namespace {
bool isFrameName(const QString& name) {
    // "Skyloft - [Home]" is a frame and "Skyloft Options" is not. kFrameNamePattern below puts the
    // same rule to xdotool, so the two have to change together.
    return name == QLatin1String("Skyloft") || name.startsWith(QLatin1String("Skyloft - ["));
}
} // namespace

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

namespace {
// The anchors matter: xdotool matches a pattern anywhere in a name, so without them "About
// Skyloft" would pass for a frame.
const QString kFrameNamePattern = QStringLiteral("^Skyloft( - \\[.*\\])?$");
} // namespace

// Searches by name without a process id, so it works with no launched program. A window that tells
// no pid is passed over.
qint64 SkyloftRun::framePidOnDisplay() {
    QString ids;
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             kFrameNamePattern},
            &ids);
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString pid;
        if (xdotool({QStringLiteral("getwindowpid"), id}, &pid) && pid.trimmed().toLongLong() > 0)
            return pid.trimmed().toLongLong();
    }
    return 0;
}

int SkyloftRun::framesOnDisplay() {
    QString ids;
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             kFrameNamePattern},
            &ids);
    // A search that finds nothing prints nothing, and the count is 0.
    return int(ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

QString SkyloftRun::windowProperty(const QString& windowId, const QString& property) {
    QProcess process;
    dieWithParent(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, property});
    if (!runToEnd(process))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString SkyloftRun::windowClass(const QString& windowId) {
    // WM_CLASS(STRING) = "instance", "Class"
    const QStringList parts =
        windowProperty(windowId, QStringLiteral("WM_CLASS")).split(QLatin1Char('"'));
    // Splitting at the quotes gives five parts: the text before the first quote, the instance, the
    // comma, the class and the empty rest. From "skyloft", "Skyloft" part 3 is Skyloft; a missing
    // property gives fewer parts and an empty result.
    return parts.size() >= 5 ? parts[3] : QString();
}

bool SkyloftRun::waitForFrameTitle(const std::function<bool(const QString&)>& done, int timeoutMs,
                                   QStringList* seen) {
    return waitUntil(
        [&] {
            QTest::qWait(kPollMs);
            const QString title = frameTitle();
            // Just changes are recorded: polls that see A, A, B, A append A, B, A. An empty title,
            // meaning no frame, is not recorded but is still passed to done().
            if (seen && !title.isEmpty() && (seen->isEmpty() || seen->constLast() != title))
                seen->append(title);
            return done(title);
        },
        timeoutMs);
}

bool SkyloftRun::waitForFrameTitle(const QString& title, int timeoutMs, QStringList* seen) {
    return waitForFrameTitle([&](const QString& now) { return now == title; }, timeoutMs, seen);
}

// With `present` false this also succeeds when the program has ended, as windowNames() is empty
// then.
bool SkyloftRun::waitForWindow(const QString& name, bool present, int timeoutMs) {
    return waitUntil(
        [&] {
            QTest::qWait(kPollMs);
            return windowNames().contains(name) == present;
        },
        timeoutMs);
}

// Input comes at a person's pace: a key that arrives while a menu is still
// closing, or before a popup is on the screen, is not what a user sends.
bool SkyloftRun::input(const QStringList& arguments) {
    // True means that xdotool did its work, not that the program has handled the input; callers
    // wait for the visible effect.
    const bool sent = xdotool(arguments);
    QTest::qWait(kUserPauseMs);
    return sent;
}

bool SkyloftRun::key(const QString& keys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                          QStringLiteral("--")};
    // Blanks separate keys pressed one after the other: "alt+w 2" is the chord alt+w, then the key
    // 2.
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return input(arguments);
}

bool SkyloftRun::type(const QString& text) {
    // The text is a single argument, so its blanks are kept, and the "--" lets it begin with a
    // dash.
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

// Adds the point within the frame to the frame's place on the screen. A 1000 by 750 frame at (200,
// 100) is clicked at (240, 842). Without a frame the result is false.
bool SkyloftRun::focusFrame() {
    const std::optional<XWindow> f = frame();
    return f && click(f->geometry.topLeft() + FrameLayout::statusBar(f->geometry.size()));
}

bool SkyloftRun::activateWindow(int number) {
    // The click must come first, as keys go to the window that has the focus. Alt+W opens the
    // Window menu and the digit picks the entry.
    return focusFrame() && key(QStringLiteral("alt+w %1").arg(number));
}

bool SkyloftRun::placeFrame(const QRect& geometry) {
    const std::optional<XWindow> f = frame();
    if (!f)
        return false;
    // xdotool merely asks the X server for the change, so the frame is looked up again until it
    // reports exactly this rectangle. If it settles on another size, the result is false after ten
    // seconds.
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
    // A null screenshot cannot be saved, so it ends in an empty path like a failed write.
    return m_x.screenshot().save(path) ? path : QString();
}

// ---------------------------------------------------------------- screen text

namespace {

// Dark pixels, row by row.
struct Ink {
    int width = 0;
    int height = 0;
    QList<bool> dark;
    // How many pixels are dark; the tolerance of screenShowsText is a share of this.
    int count = 0;

    explicit Ink(const QImage& image) : width(image.width()), height(image.height()) {
        dark.reserve(qsizetype(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Grey values from 0 to 139 count as dark. Colour is dropped, so dark text is
                // found whatever its hue, while light text on a dark ground is not.
                const bool isDark = qGray(image.pixel(x, y)) < 140;
                dark.append(isDark);
                count += isDark;
            }
        }
    }
    // Row by row: with a width of 10, the pixel (3, 2) is entry 23. Callers keep x and y inside
    // the image.
    bool at(int x, int y) const { return dark.at(qsizetype(y) * width + x); }
};

} // namespace

// Draws the text in the application's font and slides that picture over the screen, pixel by
// pixel. It finds text that the program draws in the same font and size, on one line.
bool screenShowsText(const QImage& screen, const QString& text) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    QImage drawn(metrics.horizontalAdvance(text) + 2, metrics.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and stray dark ones would become part of the pattern.
    drawn.fill(Qt::white);
    {
        // The block ends the painter before the finished image is read.
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(drawn.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    const Ink pattern(drawn);
    const Ink shown(screen);
    // Text without dark pixels, such as blanks, would match the first empty spot and so counts as
    // not found. A null screenshot has no width and ends here as well.
    if (pattern.count == 0 || shown.width < pattern.width || shown.height < pattern.height)
        return false;
    // Glyph edges come out a little differently from one rendering to the
    // next; a fifth of the text's own dark pixels may differ.
    const int allowed = pattern.count / 5;
    // With 200 dark pixels in the text, 40 may differ. An empty area differs in all 200 and is no
    // match.
    for (int top = 0; top + pattern.height <= shown.height; ++top) {
        for (int left = 0; left + pattern.width <= shown.width; ++left) {
            int differing = 0;
            // Both loops stop once the tolerance is used up, which keeps trying every position on
            // the screen affordable.
            for (int y = 0; y < pattern.height && differing <= allowed; ++y) {
                for (int x = 0; x < pattern.width && differing <= allowed; ++x)
                    differing += pattern.at(x, y) != shown.at(left + x, top + y);
            }
            if (differing <= allowed)
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- FrameLayout

namespace FrameLayout {

namespace {

// A twip is 1/1440 inch, and 1440 / 96 = 15. The X server's -dpi and this value belong together.
constexpr int kTwipsPerPixel = 15; // at the 96 dots per inch the X server is given

// The frame's widgets rebuilt here with the program's own measures: a menu
// bar with the four menus, a maximized browser window whose toolbar shows
// the six buttons with their captions under 24-pixel pictures, and the site
// list window at its first place. The same style and fonts lay them out the
// same way.
struct Mirror {
    QMainWindow frame;
    // Both pointers lead to widgets owned by the frame through their parents, so they live as long
    // as the Mirror.
    QToolBar* buttons = nullptr;
    QTreeWidget* sites = nullptr;

    Mirror() {
        for (const char* menu : {"&File", "&View", "&Window", "&Help"})
            frame.menuBar()->addMenu(QLatin1String(menu));
        auto* area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.statusBar()->addWidget(new QWidget);
        frame.resize(1000, 750);

        auto* browser = new QWidget;
        buttons = new QToolBar(browser);
        buttons->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        buttons->setIconSize(QSize(24, 24));
        buttons->setMovable(false);
        buttons->setFloatable(false);
        QPixmap picture(24, 24);
        picture.fill(Qt::gray);
        for (const char* caption : {"Back", "Forward", "Stop", "Refresh", "Home", "Search"})
            buttons->addAction(QIcon(picture), QLatin1String(caption));
        // 348 by 50 pixels; the width is replaced at the end, once the page has its own.
        buttons->setGeometry(0, 0, 5220 / kTwipsPerPixel, 750 / kTwipsPerPixel);
        QMdiSubWindow* page = area->addSubWindow(browser);

        auto* list = new QWidget;
        sites = new QTreeWidget(list);
        sites->setHeaderHidden(true);
        sites->setRootIsDecorated(false);
        sites->setUniformRowHeights(true);
        // firstSiteEntry() measures this row, so the list needs one entry; its text does not
        // matter for the position.
        sites->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("http://x/")}));
        sites->setGeometry(0, 0, 2415 / kTwipsPerPixel, 6495 / kTwipsPerPixel);
        QMdiSubWindow* sub = area->addSubWindow(list);
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // 158 by 433 pixels, placed below at (20, 72) within the MDI area.
        sub->setFixedSize(2370 / kTwipsPerPixel, 6495 / kTwipsPerPixel);
        sub->move(300 / kTwipsPerPixel, 1080 / kTwipsPerPixel);
        sub->show();
        frame.show();
        QCoreApplication::processEvents();
        // Maximized in a shown frame, its window buttons join the menu bar.
        page->showMaximized();
        QCoreApplication::processEvents();
        // The maximized page fills the area, so the list has to be brought back in front of it.
        sub->raise();
        QCoreApplication::processEvents();
        // The page's width is known only after it was maximized and the events were handled. A
        // toolbar that is too narrow hides the buttons that do not fit, and their positions would
        // be useless.
        buttons->resize(buttons->parentWidget()->width(), buttons->height());
        QCoreApplication::processEvents();
    }
};

// Made on first use and gone before the application object: widgets must
// not outlive it.
std::unique_ptr<Mirror>& mirrorSlot() {
    // Holding a pointer lets release() destroy the widgets at a chosen moment; a static Mirror
    // would last until the program exits.
    static std::unique_ptr<Mirror> instance;
    return instance;
}

// Needs a live QApplication, since the first call builds widgets.
Mirror& mirror() {
    std::unique_ptr<Mirror>& slot = mirrorSlot();
    if (!slot)
        slot = std::make_unique<Mirror>();
    return *slot;
}

} // namespace

// To be called while the QApplication still exists. A later request for a position builds a new
// Mirror.
void release() {
    mirrorSlot().reset();
}

// The point counts from the frame's top left corner, so callers add the frame's place on the
// screen. An unknown caption gives (0, 0), which is no button.
QPoint toolbarButton(const QString& caption) {
    Mirror& m = mirror();
    for (QAction* action : m.buttons->actions()) {
        if (action->text() == caption) {
            QWidget* button = m.buttons->widgetForAction(action);
            return button->mapTo(&m.frame, button->rect().center());
        }
    }
    return {};
}

// For a 1000 by 750 frame this is (500, 435), a little below the middle.
QPoint pageArea(const QSize& frameSize) {
    return {frameSize.width() / 2, frameSize.height() / 2 + 60};
}

QPoint statusBar(const QSize& frameSize) {
    return {40, frameSize.height() - 8};
}

QPoint firstSiteEntry() {
    Mirror& m = mirror();
    QTreeWidgetItem* first = m.sites->topLevelItem(0);
    const QRect row = m.sites->visualItemRect(first);
    // The row is in the viewport's coordinates and has to be mapped to the frame. The point holds
    // while the site list is still at its first place.
    return m.sites->viewport()->mapTo(&m.frame, QPoint(row.left() + 30, row.center().y()));
}

} // namespace FrameLayout

QString inFrame(const QString& caption) {
    // The caption "Skyloft" gives "Skyloft - [Skyloft]", the title that start() waits for.
    return QStringLiteral("Skyloft - [%1]").arg(caption);
}

QStringList storedSites(SkyloftRun& run) {
    QString listing;
    run.settings({QStringLiteral("list"), QStringLiteral("toolbar")}, &listing);
    QStringList sites;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool number = false;
        if (fields.size() == 3 && (fields[1].toInt(&number), number))
            sites.append(fields[2]);
    }
    return sites;
}
