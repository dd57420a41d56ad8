#pragma once

class QAction;
class QMdiArea;
class QWidget;

// The frame's keys beside its menus: Ctrl+F4 closes the active child
// window, Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous one (as
// Ctrl+Tab does), and Ctrl+Q runs File > Exit (`exit`). Given what it
// needs, so that the frame it serves is never called back.
void installFrameKeys(QWidget& frame, QMdiArea* area, QAction* exit);
