#include "common/ScalablePicture.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// A classic small picture: 16 colours, transparency among them.
constexpr int kCrispColours = 15;

int distance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The colours that fill the drawing's shapes: the most frequent opaque ones.
QList<QRgb> fillColours(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    QList<QRgb> fills = counts.keys();
    std::sort(fills.begin(), fills.end(), [&](QRgb a, QRgb b) { return counts[a] > counts[b]; });
    return fills.mid(0, kCrispColours);
}

// The renderer always smooths edges; a crisp picture takes back hard ones:
// each pixel becomes transparent, or opaque in the nearest fill colour.
QImage hardEdges(QImage image) {
    const QList<QRgb> fills = fillColours(image);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128 || fills.isEmpty()) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            const QRgb opaque = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            image.setPixel(x, y, *std::min_element(fills.begin(), fills.end(), [&](QRgb a, QRgb b) {
                               return distance(a, opaque) < distance(b, opaque);
                           }));
        }
    }
    return image;
}

} // namespace

QPixmap renderedPicture(const QString& svgPath, QSize logicalSize, qreal ratio,
                        PictureEdges edges) {
    QSvgRenderer drawing(svgPath);
    const QSize pixels = (QSizeF(logicalSize) * ratio).toSize();
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawing.render(&painter);
    }
    if (edges == PictureEdges::Crisp && pixels == logicalSize)
        image = hardEdges(image);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(ratio);
    return picture;
}
