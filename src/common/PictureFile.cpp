/*
 * Decodes a picture with the named format alone; failure gives a null image.
 */
#include "common/PictureFile.h"

#include <QImageReader>

QImage readPictureFile(const QString& path, const QByteArray& format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
