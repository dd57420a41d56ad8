#pragma once

#include "userroads/Desktop.h"

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private X server (Xvfb) on a display number it picks itself, with no
// window manager: windows have no title bars, and nothing but the program
// and the input the test sends happens on it. Its screen is kept in a file
// in X window dump format, which is how the test takes screenshots.
class XServer : public Desktop {
public:
    XServer() = default;
    ~XServer() override;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server and waits until it accepts clients; on failure the
    // reason is in error().
    bool start();
    void stop();

    QString display() const { return m_display; }
    QString error() const { return m_error; }
    QSize screenSize() const { return {1280, 1024}; }
    void admit(QProcessEnvironment& env) const override;

    // What the screen shows now.
    QImage screenshot() const;

private:
    std::unique_ptr<QProcess> m_process;
    QTemporaryDir m_screenDir;
    QString m_display;
    QString m_error;
};
