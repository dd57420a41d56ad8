#pragma once

#include <QString>

class QMdiSubWindow;
class QWidget;

// What a window needs of the program around it, without knowing the frame:
// a place among the frame's child windows, and the one way to open a page
// in a new browser window. The start-up procedure's composition root
// implements it; tests of one window may give their own.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // Creates a browser window, sets its StartingAddress to `address` and
    // shows it modeless inside the frame.
    virtual void openPageInNewWindow(const QString& address) = 0;

    // Puts `widget` into the frame as a child window and returns its
    // sub-window, or null when there is no frame (the widget then stays a
    // top-level window). Either way the widget is destroyed when the user
    // closes it.
    virtual QMdiSubWindow* adoptChild(QWidget* widget) = 0;

protected:
    WindowHost() = default;
    WindowHost(const WindowHost&) = default;
    WindowHost& operator=(const WindowHost&) = default;
};
