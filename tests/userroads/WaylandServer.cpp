#include "userroads/WaylandServer.h"

#include "WaitUntil.h"
#include "userroads/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

using ChildProcess::kShortCommandMs;

namespace {

// A start of sway on a loaded machine, with its output.
constexpr int kStartMs = 30000;
// Keys at a person's pace: a key that arrives before the one before it
// has been handled is not what a user sends.
constexpr int kUserPauseMs = 150;

// The compositor and nothing else: no X server for X clients, no bar, no
// wallpaper program, one output the size of the X roads' screen.
const char kConfig[] = "xwayland disable\n"
                       "output * resolution 1280x1024 position 0 0\n"
                       "focus_follows_mouse no\n";

const QStringList kTools{QStringLiteral("sway"), QStringLiteral("swaymsg"), QStringLiteral("wtype"),
                         QStringLiteral("grim")};

void collectWindows(const QJsonObject& node, QList<WaylandWindow>& into) {
    // Application windows are the nodes that have a shell; containers,
    // workspaces and outputs have none.
    if (node.contains(QLatin1String("shell"))) {
        const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
        into.append(
            {node.value(QLatin1String("name")).toString(),
             qint64(node.value(QLatin1String("pid")).toDouble()),
             node.value(QLatin1String("focused")).toBool(),
             node.value(QLatin1String("visible")).toBool(),
             QRect(rect.value(QLatin1String("x")).toInt(), rect.value(QLatin1String("y")).toInt(),
                   rect.value(QLatin1String("width")).toInt(),
                   rect.value(QLatin1String("height")).toInt())});
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), into);
    }
}

} // namespace

WaylandServer::~WaylandServer() {
    stop();
}

QString WaylandServer::runtimePath() const {
    return m_dir.filePath(QStringLiteral("runtime"));
}

bool WaylandServer::start() {
    QStringList missing;
    for (const QString& tool : kTools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    if (!missing.isEmpty()) {
        m_error = QStringLiteral("not installed: ") + missing.join(QLatin1String(", "));
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the compositor");
        return false;
    }
    // sway refuses to start as root: under root it is "nobody", whose
    // runtime folder is its own and whose way to it and to the
    // configuration is open to pass through and nothing more.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    const bool asRoot = uid == 0;
    if (asRoot) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            m_error = QStringLiteral("no user \"nobody\" to run sway as (it will not run as root)");
            return false;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    const QString config = m_dir.filePath(QStringLiteral("sway.conf"));
    QFile file(config);
    if (!QDir().mkpath(runtimePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(kConfig) != qint64(sizeof kConfig - 1)) {
        m_error = QStringLiteral("cannot write the compositor's folder ") + m_dir.path();
        return false;
    }
    file.close();
    const QByteArray runtime = QFile::encodeName(runtimePath());
    if (::chown(runtime.constData(), uid, gid) != 0 ||
        !QFile::setPermissions(runtimePath(),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ExeGroup |
                                                 QFile::ExeOther) ||
        !QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::ReadOther)) {
        m_error = QStringLiteral("cannot hand the runtime folder to the compositor's user");
        return false;
    }

    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), runtimePath());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
    env.insert(QStringLiteral("SWAYSOCK"), runtimePath() + QStringLiteral("/ipc.sock"));
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    // No graphics device to render with: the CPU draws.
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The death signal is set after the change of user, which clears it.
    m_process->setChildProcessModifier([asRoot, uid, gid] {
        if (asRoot && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_process->start(QStringLiteral("sway"), {QStringLiteral("-c"), config});
    if (!m_process->waitForStarted(kShortCommandMs)) {
        m_error = QStringLiteral("sway did not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    const bool ready = waitUntil(
        [this] {
            if (m_process->state() == QProcess::NotRunning)
                return true;
            m_socket = findSocket();
            return !m_socket.isEmpty() && outputIsOn();
        },
        kStartMs);
    if (!ready || m_process->state() == QProcess::NotRunning) {
        m_error = QStringLiteral("sway did not come up: ") +
                  QString::fromLocal8Bit(m_process->readAll().right(2000));
        stop();
        return false;
    }
    if (!plugInKeyboard()) {
        m_error = QStringLiteral("no virtual keyboard on the compositor's seat");
        stop();
        return false;
    }
    return true;
}

// With no keyboard the seat offers clients none: each wtype alone would
// plug one in, and the client would bind it only after its first key had
// gone by. A wtype that sleeps keeps one plugged in for the others.
bool WaylandServer::plugInKeyboard() {
    m_keyboard = std::make_unique<QProcess>();
    ChildProcess::dieWithParent(*m_keyboard);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    admit(env);
    m_keyboard->setProcessEnvironment(env);
    // Its pause is counted in microseconds in 32 bits: half an hour, longer
    // than any suite may run, and no more.
    m_keyboard->start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("2000000")});
    return m_keyboard->waitForStarted(kShortCommandMs) &&
           waitUntil([this] { return m_keyboard->state() == QProcess::Running && hasKeyboard(); },
                     kStartMs);
}

bool WaylandServer::hasKeyboard() {
    QByteArray json;
    if (!tool(QStringLiteral("swaymsg"),
              {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_inputs")}, &json))
        return false;
    for (const QJsonValue& input : QJsonDocument::fromJson(json).array()) {
        if (input.toObject().value(QLatin1String("type")).toString() == QLatin1String("keyboard"))
            return true;
    }
    return false;
}

void WaylandServer::stop() {
    m_socket.clear();
    for (std::unique_ptr<QProcess>* process : {&m_keyboard, &m_process}) {
        if (!*process)
            continue;
        if ((*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(5000)) {
                (*process)->kill();
                (*process)->waitForFinished(5000);
            }
        }
        process->reset();
    }
}

// sway names its display socket itself (wayland-1, or the next free name
// in its runtime folder); the folder is this server's alone.
QString WaylandServer::findSocket() const {
    const QStringList names =
        QDir(runtimePath()).entryList({QStringLiteral("wayland-*")}, QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".lock")))
            return QDir(runtimePath()).filePath(name);
    }
    return QString();
}

bool WaylandServer::outputIsOn() {
    QByteArray json;
    if (!tool(QStringLiteral("swaymsg"),
              {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_outputs")}, &json))
        return false;
    for (const QJsonValue& output : QJsonDocument::fromJson(json).array()) {
        if (output.toObject().value(QLatin1String("active")).toBool())
            return true;
    }
    return false;
}

void WaylandServer::admit(QProcessEnvironment& env) const {
    // A full path: the test's programs have runtime folders of their own.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("SWAYSOCK"));
}

bool WaylandServer::tool(const QString& program, const QStringList& arguments, QByteArray* output) {
    QProcess process;
    ChildProcess::dieWithParent(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    admit(env);
    env.insert(QStringLiteral("SWAYSOCK"), runtimePath() + QStringLiteral("/ipc.sock"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    const bool ok = ChildProcess::runToEnd(process);
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

bool WaylandServer::input(const QStringList& arguments) {
    if (!m_keyboard || m_keyboard->state() != QProcess::Running) {
        qWarning("the compositor's keyboard is unplugged: no key reaches the window");
        return false;
    }
    // Each wtype is one more keyboard plugged in: the compositor gives the
    // window its focus anew with that keyboard's map before any key of it,
    // and a person does not type in the same instant either.
    const bool sent =
        tool(QStringLiteral("wtype"),
             QStringList{QStringLiteral("-s"), QString::number(kUserPauseMs)} + arguments);
    QTest::qWait(kUserPauseMs);
    return sent;
}

bool WaylandServer::chord(const QString& modifier, const QString& key) {
    return input({QStringLiteral("-M"), modifier, QStringLiteral("-k"), key, QStringLiteral("-m"),
                  modifier});
}

bool WaylandServer::key(const QString& key) {
    return input({QStringLiteral("-k"), key});
}

bool WaylandServer::type(const QString& text) {
    return input({QStringLiteral("-d"), QStringLiteral("15"), QStringLiteral("--"), text});
}

QList<WaylandWindow> WaylandServer::windows() {
    QByteArray json;
    QList<WaylandWindow> found;
    if (tool(QStringLiteral("swaymsg"),
             {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}, &json))
        collectWindows(QJsonDocument::fromJson(json).object(), found);
    return found;
}

QImage WaylandServer::screenshot() {
    QByteArray ppm;
    if (!tool(QStringLiteral("grim"),
              {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")}, &ppm))
        return {};
    return QImage::fromData(ppm, "PPM");
}

QString WaylandServer::saveScreenshot(const QString& name) {
    const QString path =
        QDir::current().absoluteFilePath(QStringLiteral("userroads-wayland-%1.png").arg(name));
    return screenshot().save(path) ? path : QString();
}
