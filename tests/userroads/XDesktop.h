#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// A private X server (Xvfb) on a display number it picks itself, with no
// window manager: windows have no title bars, and nothing but the program
// and the input the test sends happens on it. Its screen is kept in a file
// in X window dump format, which is how the test takes screenshots.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server and waits until it accepts clients; on failure the
    // reason is in error().
    bool start();
    void stop();

    QString display() const { return m_display; }
    QString error() const { return m_error; }
    QSize screenSize() const { return {1280, 1024}; }

    // What the screen shows now.
    QImage screenshot() const;

private:
    std::unique_ptr<QProcess> m_process;
    QTemporaryDir m_screenDir;
    QString m_display;
    QString m_error;
};

// One top-level X window as the desktop sees it.
struct XWindow {
    QString id;
    QString name;
    QRect geometry;
};

// The built skyloft on an XServer, with a throw-away profile of its own
// (HOME and the XDG folders), driven only through the X server's input
// (XTEST, by xdotool) and judged by what the desktop shows. Every process
// it starts is ended when it goes, also when a test fails half-way.
class SkyloftRun {
public:
    explicit SkyloftRun(const XServer& x);
    ~SkyloftRun();
    SkyloftRun(const SkyloftRun&) = delete;
    SkyloftRun& operator=(const SkyloftRun&) = delete;

    QString profilePath(const QString& relative) const { return m_profile.filePath(relative); }

    // skyloft-settings with this profile; returns its exit code (-1 if it
    // did not run) and what it printed.
    int settings(const QStringList& arguments, QString* output = nullptr);
    QString setting(const QString& section, const QString& key);

    // Starts skyloft and waits until its frame is on the screen and has
    // finished loading its first page, then gives the frame the focus
    // with a click, as a user would.
    bool start();
    // Starts skyloft with `arguments` from `workingFolder` and returns at
    // once; its standard output and error are kept apart.
    bool launch(const QStringList& arguments, const QString& workingFolder = QString());
    // Another skyloft for the same profile, started (null if it did not).
    // `environment` adds to or replaces the profile's variables.
    std::unique_ptr<QProcess> spawn(const QStringList& arguments,
                                    const QString& workingFolder = QString(),
                                    const QHash<QString, QString>& environment = {}) const;
    // Judges the windows of this process from now on (a spawned one that
    // became the running Skyloft) instead of the launched one.
    void watch(qint64 pid) { m_watched = pid; }
    bool isRunning() const;
    qint64 pid() const;
    void sendSignal(int signal);
    // Waits for the program to end by itself; returns whether it did and
    // ended normally with status 0.
    bool waitForExit(int timeoutMs);
    int exitCode() const;
    QByteArray standardOutput();
    QByteArray standardError();
    bool storeExists() const;
    QProcessEnvironment environment() const { return profileEnvironment(); }
    // Why start() failed, then everything skyloft wrote to its standard
    // output and error so far.
    QString log() const;

    // Visible top-level windows of the program.
    QList<XWindow> windows();
    QStringList windowNames();
    // The visible window with exactly this name, if any.
    std::optional<XWindow> window(const QString& name);
    // The frame: the visible window whose name is "Skyloft" or begins
    // with "Skyloft - [" (a maximized child window's caption in brackets).
    std::optional<XWindow> frame();
    QString frameTitle();

    // The process of a frame on the display, whoever started it (0: none).
    qint64 framePidOnDisplay();
    // Every visible window on the display named like a frame, of any process.
    int framesOnDisplay();
    // The class part of the window's WM_CLASS, as xprop reads it.
    QString windowClass(const QString& windowId);
    // A text property of the window as xprop prints it ("NAME(TYPE) = ...").
    QString windowProperty(const QString& windowId, const QString& property);

    // Polls the frame's title until `done` accepts it; every title seen
    // on the way is appended to `seen`.
    bool waitForFrameTitle(const std::function<bool(const QString&)>& done, int timeoutMs,
                           QStringList* seen = nullptr);
    bool waitForFrameTitle(const QString& title, int timeoutMs, QStringList* seen = nullptr);
    bool waitForWindow(const QString& name, bool present, int timeoutMs);

    // Input through the X server. Keys in xdotool's names ("alt+a",
    // "Return", "KP_Enter"); points in screen coordinates.
    bool key(const QString& keys);
    bool type(const QString& text);
    bool click(QPoint at, int button = 1, int count = 1);
    // Clicks the frame's status bar. With no window manager nothing gives
    // the frame the focus back when a window of its own closes; a user
    // clicks into it.
    bool focusFrame();
    // Makes the frame's child window `number` (1-9, in the order the
    // windows were made) the active one from the Window menu, as a user
    // picks it there; the frame's title then follows that window.
    bool activateWindow(int number);
    // Moves and resizes the frame as a window manager would.
    bool placeFrame(const QRect& geometry);

    // A screenshot saved next to the test's working folder, for a failure
    // message.
    QString saveScreenshot(const QString& name) const;

private:
    QProcessEnvironment profileEnvironment() const;
    bool xdotool(const QStringList& arguments, QString* output = nullptr);
    bool input(const QStringList& arguments);
    void kill();

    const XServer& m_x;
    QTemporaryDir m_profile;
    qint64 watchedPid() const;

    std::unique_ptr<QProcess> m_process;
    qint64 m_watched = 0;
    QByteArray m_out;
    QByteArray m_err;
    QString m_problem;
};

// Whether the screen shows this text in the program's usual font, black
// or nearly so: the text is drawn here in the same font and sought as a
// shape of dark pixels, a few pixels of difference in the edges allowed.
bool screenShowsText(const QImage& screen, const QString& text);

// The frame's layout as the program builds it on this desktop, worked out
// from the same widgets and metrics, for the few things only a mouse can
// reach: the toolbar buttons, the site list's first entry. Points are
// relative to the frame's top-left corner.
namespace FrameLayout {
// Centre of the toolbar button with this caption in the maximized browser
// window.
QPoint toolbarButton(const QString& caption);
// A point on the page area of the maximized browser window.
QPoint pageArea(const QSize& frameSize);
// A point on the frame's status bar, away from everything that acts on a
// click.
QPoint statusBar(const QSize& frameSize);
// Centre of the first entry of the site list window where it first appears.
QPoint firstSiteEntry();
// Lets go of the widgets these are worked out from; call before the
// application object goes.
void release();
} // namespace FrameLayout

// The frame's window name while a child window with this caption is active.
QString inFrame(const QString& caption);

// The texts of the site list as skyloft-settings lists them after a run:
// section, key and value a line, the entries under the keys 1, 2, ...
QStringList storedSites(SkyloftRun& run);
