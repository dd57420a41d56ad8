#pragma once

#include "userroads/Desktop.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One top-level Wayland window as the compositor shows it.
struct WaylandWindow {
    QString title;
    qint64 pid = 0;
    bool focused = false;
    bool visible = false;
    QRect rect;
};

// A private Wayland compositor: sway on its headless back end, with one
// output, no input devices and a configuration of its own. Its runtime
// folder (and with it the display socket and the control socket) is a
// fresh temporary folder of this object, so that any number of them run
// side by side. sway will not run as root; under root it runs as the
// unprivileged user "nobody", and the programs of the test, root or not,
// reach it by the socket's full path.
//
// Input goes to the focused window through the virtual-keyboard protocol
// (wtype), the windows are read from the compositor's tree (swaymsg) and
// the screen from its screen-copy protocol (grim). One virtual keyboard
// stays plugged in all the while, as a desktop's keyboard does.
class WaylandServer : public Desktop {
public:
    WaylandServer() = default;
    ~WaylandServer() override;
    WaylandServer(const WaylandServer&) = delete;
    WaylandServer& operator=(const WaylandServer&) = delete;

    // Starts the compositor and waits until its output is on; on failure
    // the reason is in error().
    bool start();
    void stop();

    QString error() const { return m_error; }
    QString socket() const { return m_socket; }
    void admit(QProcessEnvironment& env) const override;

    // `key` pressed while `modifier` ("ctrl", "alt", "shift") is held.
    bool chord(const QString& modifier, const QString& key);
    // A key by its keysym name ("Return", "KP_Enter").
    bool key(const QString& key);
    bool type(const QString& text);

    // The application windows, in the compositor's tree order.
    QList<WaylandWindow> windows();
    QImage screenshot();
    // The screenshot saved next to the test's working folder, for a
    // failure message; the path, or empty.
    QString saveScreenshot(const QString& name);

private:
    // Runs a short tool against this compositor to its end.
    bool tool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);
    bool input(const QStringList& arguments);
    QString runtimePath() const;
    QString findSocket() const;
    bool outputIsOn();
    bool hasKeyboard();
    bool plugInKeyboard();

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QProcess> m_keyboard;
    QTemporaryDir m_dir;
    QString m_socket;
    QString m_error;
};
