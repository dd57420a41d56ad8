#pragma once

class frmMain;

// The frame's keys beside its menus: Ctrl+F4 closes the active child
// window, Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous one (as
// Ctrl+Tab does), and Ctrl+Q runs File > Exit.
void installFrameKeys(frmMain& frame);
