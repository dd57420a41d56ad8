#pragma once

#include <QString>
#include <Qt>

class QWidget;
class QWindow;

// Keyboard input as the window system delivers it: every key goes to the
// top-level window of the given widget, and Qt routes it to whatever widget
// has the focus there, through shortcuts, focus proxies and event filters.
// A test that gives keys straight to an inner widget skips all of that.
namespace FrontDoor {

QWindow* topLevel(QWidget* widget);

// One press and release of a key on the widget's top-level window.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types the text character by character on the widget's top-level window.
void type(QWidget* widget, const QString& text);

// Moves the focus to the address box of the active browser window with its
// access key (Alt+A), selects what it holds and types the text over it.
// Returns false when Alt+A did not reach the box.
bool typeAddress(QWidget* box, const QString& text);

} // namespace FrontDoor
