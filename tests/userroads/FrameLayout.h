#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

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
