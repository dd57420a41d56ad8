#pragma once

#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class frmBrowser;

// The few things every window needs of the frame, without needing the frame
// itself: where child windows live, and how a page opens in a new window.
namespace ChildWindows {

// The frame's multiple-document area, or null before the frame exists.
QMdiArea* host();

// Puts a widget into the frame as a child window (a top-level window when
// there is no frame, as in tests of one window) and returns its sub-window.
// The widget is destroyed when the user closes the child window.
QMdiSubWindow* adopt(QWidget* widget);

// The one way to open a page in a new window: create a browser window, set
// its StartingAddress, show it modeless inside the frame.
frmBrowser* openPage(const QString& startingAddress);

} // namespace ChildWindows
