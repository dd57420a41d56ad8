#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// One of the program's own pictures, in a format Qt reads itself (PNG,
// BMP), read by that format's reader alone. Left to find the reader,
// Qt first loads every image-format plug-in installed to ask each whether
// it reads the file, which the first picture of a start would pay for.
QImage readPictureFile(const QString& path, const QByteArray& format);
