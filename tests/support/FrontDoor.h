#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QComboBox;
class QWidget;
class QWindow;

// Keyboard input as the window system delivers it: every key goes to the
// top-level window of the given widget, and Qt routes it to whatever widget
// has the focus there, through shortcuts, focus proxies and event filters.
// A test that gives keys straight to an inner widget skips all of that.
//
// The mouse goes where the pointer is: a click at a point of a widget is
// given to whatever widget lies on top at that point of its window.
namespace FrontDoor {

QWindow* topLevel(QWidget* widget);

// Makes the widget's window the active one, as a click on its title bar
// does; returns false when the window system did not activate it.
bool activate(QWidget* widget);

// One press and release of a key on the widget's top-level window.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types the text character by character on the widget's top-level window.
void type(QWidget* widget, const QString& text);

// Moves the focus to the address box of the active browser window with its
// access key (Alt+A), selects what it holds and types the text over it.
// Returns false when Alt+A did not reach the box.
bool typeAddress(QWidget* box, const QString& text);

// The same, but the text arrives from the clipboard with Ctrl+V, as a user
// would bring in a text too long to type.
bool pasteAddress(QWidget* box, const QString& text);

// With the focus in the combo box: opens its list with Alt+Down, walks to
// entry `index` with the arrow keys and takes it with Enter. Returns false
// when the list did not open.
bool chooseFromList(QComboBox* box, int index);

// Opens a menu of the widget's window by its access key (Alt+`menu`) and
// chooses the item with the access key `item`. A command that opens a modal
// window returns only once that window has closed. Returns false when no
// menu opened.
bool chooseMenu(QWidget* window, Qt::Key menu, Qt::Key item);

// Brings the frame's child window that holds `widget` to the front with
// the frame's Window menu (Alt+W and the window's number), as a user does
// when another child window lies over it. Returns false when `widget` is
// not in a child window or the menu did not take it there.
bool bringToFront(QWidget* widget);

// The widget a pointer at `pos` (in `widget`'s coordinates) is over.
QWidget* widgetAt(QWidget* widget, QPoint pos);

// Moves the pointer to `pos` of `widget` (its centre when null) through the
// window system, as a hand does before it presses. QTest's clicks leave the
// pointer where the window system last saw it. A menu of Qt 6.8 closes
// without choosing on a press where that pointer has not moved since the
// menu opened, so that the click which opened it chooses nothing (Qt 6.4's
// chose on any click): point before opening a menu and before choosing.
void point(QWidget* widget, QPoint pos = QPoint());

// A click at `pos` of `widget` (its centre when null), given to the widget
// on top there. Returns false, and clicks nothing, when that is neither
// `widget` nor one of its children: a user could not click it there.
bool click(QWidget* widget, QPoint pos = QPoint(), Qt::MouseButton button = Qt::LeftButton);

// A double-click there, as the window system reports one: a click, then
// the second press as a double-click (QTest sends only the latter) and its
// release.
bool doubleClick(QWidget* widget, QPoint pos = QPoint());

} // namespace FrontDoor
