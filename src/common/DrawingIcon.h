#pragma once

#include <QIcon>
#include <QMap>
#include <QString>

// An icon from a scalable drawing, rendered for the size a window or a
// button asks for when it asks, with hand-drawn images taking the drawing's
// place at their own sizes.
//
// Qt's SVG icon engine would do this but for two things: it keeps one added
// image per mode, so that of several hand-drawn sizes only the last is ever
// used, and it is a plug-in that every start would load. Each rendering is
// kept in QPixmapCache, so that icons of one drawing made for many windows
// render it once per size.
//
// `handDrawn` maps a size to a picture the program holds (its name for
// builtInPicture()).
//
// The sizes the icon says it has (an X11 window's icon property holds each
// of them whole) are the hand-drawn ones alone.
QIcon drawingIcon(const QString& drawingPath, const QMap<int, QString>& handDrawn = {});
