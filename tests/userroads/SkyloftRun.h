#pragma once

#include "userroads/RunProfile.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class XServer;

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

    QString profilePath(const QString& relative) const { return m_profile.path(relative); }

    // skyloft-settings with this profile; returns its exit code (-1 if it
    // did not run) and what it printed.
    int settings(const QStringList& arguments, QString* output = nullptr) {
        return m_profile.settings(arguments, output);
    }
    QString setting(const QString& section, const QString& key) {
        return m_profile.setting(section, key);
    }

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
    bool storeExists() const { return m_profile.storeExists(); }
    QProcessEnvironment environment() const { return m_profile.environment(); }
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
    // Runs a short command against this X server to its end.
    bool onDisplay(const QString& program, const QStringList& arguments, QString* output = nullptr);
    bool xdotool(const QStringList& arguments, QString* output = nullptr);
    // The visible windows of the watched process; none once it has ended.
    QStringList visibleWindowIds();
    // The visible windows on the display named like a frame.
    QStringList frameIdsOnDisplay();
    bool input(const QStringList& arguments);
    void kill();

    const XServer& m_x;
    RunProfile m_profile;
    qint64 watchedPid() const;

    std::unique_ptr<QProcess> m_process;
    qint64 m_watched = 0;
    QByteArray m_out;
    QByteArray m_err;
    QString m_problem;
};
