// The user roads again with Skyloft as a Wayland client, the way most
// desktops now start it: the built program on a private headless
// compositor, its own throw-away profile, pages from a loopback server
// started here, keys only through the compositor's virtual keyboard, and
// nothing judged but what the compositor shows (its windows, their titles,
// the screen) and what the server received.
//
// Where no compositor can start here the suite is skipped, and says why.

#include "HttpServer.h"
#include "WaitUntil.h"
#include "userroads/ChildProcess.h"
#include "userroads/RoadTools.h"
#include "userroads/RunProfile.h"
#include "userroads/WaylandServer.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr int kLoadMs = 60000;
constexpr int kExitMs = 30000;
constexpr int kHandOverMs = 30000;
constexpr int kPollMs = 40;

// A drawn frame has its toolbar pictures, its texts and its borders; a
// window whose contents never reached the screen is one flat colour.
constexpr int kDrawnColours = 16;

bool isFrameName(const QString& name) {
    return name == QLatin1String("Skyloft") || name.startsWith(QLatin1String("Skyloft - ["));
}

// A page whose whole area is one colour, found again on the screen.
QByteArray colouredPage(const QString& title, QRgb colour) {
    return page(title, QStringLiteral("<div style=\"position:fixed;left:0;top:0;right:0;bottom:0;"
                                      "background:%1\"></div>")
                           .arg(QColor(colour).name()));
}

bool near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
           qAbs(qBlue(a) - qBlue(b)) <= 2;
}

int pixelsOf(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += near(image.pixel(x, y), colour) ? 1 : 0;
    }
    return count;
}

int coloursIn(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

bool endsWithin(QProcess& process, int timeoutMs) {
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
}

bool endedWell(const QProcess& process) {
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// QVERIFY2 works its message out even when the check holds; a screenshot
// and the compositor's tree are dear, so they are taken on failure only.
#define VERIFY_SEEN(statement, evidence)                                                           \
    do {                                                                                           \
        if (!(statement))                                                                          \
            QFAIL((QByteArray("'" #statement "' returned FALSE. ") + (evidence)).constData());     \
    } while (false)

class WaylandRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typedAddressLoads();
    void laterStartHandsOver();

private:
    // skyloft with `arguments` for the profile's user, started (null if it
    // did not start). Its standard output and error are one.
    std::unique_ptr<QProcess> skyloft(const RunProfile& profile, const QStringList& arguments);
    // Starts skyloft and waits until its frame shows the home page, drawn
    // on the screen and with the keyboard's focus; if it does not, says
    // why in `problem`.
    std::unique_ptr<QProcess> startFrame(const RunProfile& profile, QString* problem);
    // The frames on the screen, of any process.
    QList<WaylandWindow> frames();
    std::optional<WaylandWindow> frameOf(const QProcess& process);
    // Polls the title of the process's frame until it is `title`; every
    // title seen on the way is appended to `seen`.
    bool waitForFrameTitle(const QProcess& process, const QString& title, QStringList* seen);
    // What a failure needs to be understood: the titles seen, the windows
    // now, a screenshot and what the program wrote.
    QByteArray evidence(QProcess& process, const QStringList& seen = {});

    WaylandServer m_wayland;
    HttpServer m_server;
};

void WaylandRoads::initTestCase() {
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(plugin))
        QSKIP(qPrintable(QStringLiteral("Qt's Wayland platform plug-in is not installed (") +
                         plugin + QLatin1Char(')')));
    if (!m_wayland.start())
        QSKIP(qPrintable(QStringLiteral("no Wayland compositor could start here: ") +
                         m_wayland.error()));
}

void WaylandRoads::cleanupTestCase() {
    m_wayland.stop();
}

std::unique_ptr<QProcess> WaylandRoads::skyloft(const RunProfile& profile,
                                                const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    ChildProcess::dieWithParent(*process);
    process->setProcessEnvironment(profile.environment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(ChildProcess::program("SKYLOFT_EXE", "skyloft"), arguments);
    if (!process->waitForStarted(ChildProcess::kShortCommandMs))
        return nullptr;
    return process;
}

std::unique_ptr<QProcess> WaylandRoads::startFrame(const RunProfile& profile, QString* problem) {
    std::unique_ptr<QProcess> process = skyloft(profile, {});
    if (!process) {
        *problem = QStringLiteral("skyloft did not start");
        return nullptr;
    }
    QStringList seen;
    if (!waitForFrameTitle(*process, inFrame(QStringLiteral("Skyloft")), &seen)) {
        *problem = QStringLiteral("the frame never showed the home page; ") +
                   QString::fromLocal8Bit(evidence(*process, seen));
        return process;
    }
    // The home page's name is in the title before its picture is on the
    // screen, and the compositor gives the new window the focus.
    const bool shown = waitUntil(
        [&] {
            const std::optional<WaylandWindow> frame = frameOf(*process);
            return frame && frame->visible && frame->focused &&
                   coloursIn(m_wayland.screenshot(), frame->rect) >= kDrawnColours;
        },
        kLoadMs);
    if (!shown)
        *problem = QStringLiteral("the frame is not drawn or has no focus; ") +
                   QString::fromLocal8Bit(evidence(*process, seen));
    return process;
}

QList<WaylandWindow> WaylandRoads::frames() {
    QList<WaylandWindow> found;
    for (const WaylandWindow& window : m_wayland.windows()) {
        if (isFrameName(window.title))
            found.append(window);
    }
    return found;
}

std::optional<WaylandWindow> WaylandRoads::frameOf(const QProcess& process) {
    for (const WaylandWindow& window : frames()) {
        if (window.pid == process.processId())
            return window;
    }
    return std::nullopt;
}

bool WaylandRoads::waitForFrameTitle(const QProcess& process, const QString& title,
                                     QStringList* seen) {
    return waitUntil(
        [&] {
            QTest::qWait(kPollMs);
            const std::optional<WaylandWindow> frame = frameOf(process);
            const QString now = frame ? frame->title : QString();
            if (seen && !now.isEmpty() && (seen->isEmpty() || seen->constLast() != now))
                seen->append(now);
            return now == title;
        },
        kLoadMs);
}

QByteArray WaylandRoads::evidence(QProcess& process, const QStringList& seen) {
    const QString shot =
        m_wayland.saveScreenshot(QString::fromLatin1(QTest::currentTestFunction()));
    QStringList windows;
    for (const WaylandWindow& w : m_wayland.windows())
        windows.append(QStringLiteral("\"%1\" (pid %2%3)")
                           .arg(w.title)
                           .arg(w.pid)
                           .arg(w.focused ? QStringLiteral(", focused") : QString()));
    return QStringLiteral("titles seen: %1; windows now: %2; screenshot: %3; skyloft wrote: %4")
        .arg(seen.join(QLatin1String(" | ")), windows.join(QLatin1String(", ")), shot,
             QString::fromLocal8Bit(process.readAll().right(3000)))
        .toLocal8Bit();
}

// The frame shows with the home page; Ctrl+L, an address typed and Enter
// load the page, which is named in the frame's title and drawn on the
// screen; the keypad's Enter does the same; Alt+F and X (File > Exit, a
// pop-up menu on Wayland) end the program with 0.
void WaylandRoads::typedAddressLoads() {
    struct Case {
        QString path, title, enterKey;
        QRgb colour;
    };
    const QList<Case> cases{
        {QStringLiteral("/typed"), QStringLiteral("Typed on Wayland"), QStringLiteral("Return"),
         qRgb(0x2e, 0x8b, 0x57)},
        {QStringLiteral("/typed-keypad"), QStringLiteral("Keypad on Wayland"),
         QStringLiteral("KP_Enter"), qRgb(0x8b, 0x2e, 0x6a)},
    };
    for (const Case& c : cases)
        m_server.route(c.path, colouredPage(c.title, c.colour));
    RunProfile profile(m_wayland);
    QString problem;
    std::unique_ptr<QProcess> run = startFrame(profile, &problem);
    QVERIFY2(run && problem.isEmpty(), qPrintable(problem));

    for (const Case& c : cases) {
        QVERIFY(m_wayland.chord(QStringLiteral("ctrl"), QStringLiteral("l")));
        QVERIFY(m_wayland.type(m_server.address(c.path)));
        QCOMPARE(m_server.hits(c.path), 0);
        QVERIFY(m_wayland.key(c.enterKey));
        QStringList seen;
        VERIFY_SEEN(waitForFrameTitle(*run, inFrame(c.title), &seen), evidence(*run, seen));
        QCOMPARE(m_server.hits(c.path), 1);
        // The page fills the browser window's page area: well over a
        // quarter of the frame.
        const QRect area = frameOf(*run).value_or(WaylandWindow{}).rect;
        const int least = area.width() * area.height() / 4;
        const bool pageOnScreen = waitUntil(
            [&] { return pixelsOf(m_wayland.screenshot(), area, c.colour) > least; }, kLoadMs);
        VERIFY_SEEN(pageOnScreen, evidence(*run, seen));
    }

    QVERIFY(m_wayland.chord(QStringLiteral("alt"), QStringLiteral("f")));
    QVERIFY(m_wayland.key(QStringLiteral("x")));
    VERIFY_SEEN(endsWithin(*run, kExitMs), evidence(*run));
    VERIFY_SEEN(endedWell(*run), evidence(*run));
}

// A running Skyloft, then `skyloft URL` for the same user: the later start
// ends with 0, and the running one asks the server for the page and shows
// it in its frame, the only frame on the screen.
void WaylandRoads::laterStartHandsOver() {
    m_server.route(QStringLiteral("/handed"), page(QStringLiteral("Handed")));
    RunProfile profile(m_wayland);
    QString problem;
    std::unique_ptr<QProcess> run = startFrame(profile, &problem);
    QVERIFY2(run && problem.isEmpty(), qPrintable(problem));

    std::unique_ptr<QProcess> later =
        skyloft(profile, {m_server.address(QStringLiteral("/handed"))});
    QVERIFY(later);
    VERIFY_SEEN(endsWithin(*later, kHandOverMs), evidence(*later));
    VERIFY_SEEN(endedWell(*later), evidence(*later));
    const bool runningFrameAskedForPage =
        waitUntil([&] { return m_server.hits(QStringLiteral("/handed")) == 1; }, kLoadMs);
    VERIFY_SEEN(runningFrameAskedForPage, evidence(*run));
    QStringList seen;
    VERIFY_SEEN(waitForFrameTitle(*run, inFrame(QStringLiteral("Handed")), &seen),
                evidence(*run, seen));
    QCOMPARE(run->state(), QProcess::Running);
    QCOMPARE(frames().size(), 1);

    ::kill(pid_t(run->processId()), SIGTERM);
    VERIFY_SEEN(endsWithin(*run, kExitMs), evidence(*run));
    VERIFY_SEEN(endedWell(*run), evidence(*run));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    WaylandRoads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userroads_wayland.moc"
