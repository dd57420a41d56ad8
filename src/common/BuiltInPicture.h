#pragma once

#include <QImage>
#include <QString>

// One of the program's own picture files (the splash's bitmap, the icon's
// hand-drawn images), decoded when the program was built: `name` is the
// file's path under resources/. The image is in the form the screen takes
// (32-bit, premultiplied where the picture has alpha) and wraps pixels held
// in the program, so nothing is read, inflated or converted for it.
// Reading the files cost each start about 3 ms before the splash could show
// (Qt's readers scan the image-format plug-ins even when told the format,
// then inflate, decode and convert). A name that is not one of them gives a null image.
//
// The definition is written at build time by tools/picture_pixels.
QImage builtInPicture(const QString& name);
