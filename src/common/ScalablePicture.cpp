/*
 * Renders SVG files into images and keeps renderings made ahead in one store behind a lock.
 * renderedPicture turns a logical size into pixels through pictureFor, then renderedImage takes a
 * matching stored image or renders on the spot. prerenderPictures fills the store through the same
 * render function; an image is found there only if path, pixels and edges all agree. Crisp
 * pictures get a second pass that removes the smoothing.
 */
#include "common/ScalablePicture.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <optional>

namespace {

// A classic small picture: 16 colours, transparency among them.
constexpr int kCrispColours = 15;

// Sums the channel differences and ignores alpha: (255, 0, 0) and (250, 10, 0) are 15 apart.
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
            // Alpha 127 turns transparent, 128 opaque. Without any fill colour there is no nearest
            // one to dereference below, so the whole picture turns transparent.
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

QString storeKey(const QString& svgPath, QSize pixels, PictureEdges edges) {
    return QStringLiteral("%1:%2x%3:%4")
        .arg(svgPath)
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(int(edges));
}

// Renderings made ahead, until they are taken.
struct Prerendered {
    // Guards images, which the prerendering thread fills while another may take from it.
    QMutex lock;
    QHash<QString, QImage> images;
};

Prerendered& prerendered() {
    static Prerendered store;
    return store;
}

std::optional<QImage> takePrerendered(const QString& key) {
    Prerendered& store = prerendered();
    const QMutexLocker locked(&store.lock);
    const auto found = store.images.constFind(key);
    if (found == store.images.cend())
        return std::nullopt;
    // Copied before the erase, which invalidates the iterator.
    QImage image = *found;
    store.images.erase(found);
    return image;
}

QImage render(const QString& svgPath, QSize pixels, PictureEdges edges) {
    QImage image(pixels, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; a drawing that cannot be read is returned as this
    // transparent image.
    image.fill(Qt::transparent);
    QSvgRenderer drawing(svgPath);
    if (!drawing.isValid())
        return image;
    // A drawing without a size of its own fills the target. Otherwise 32x16 in 64x64 scales to
    // 64x32 and starts 16 pixels down.
    QSizeF fitted =
        drawing.defaultSize().isEmpty() ? QSizeF(pixels) : QSizeF(drawing.defaultSize());
    fitted.scale(QSizeF(pixels), Qt::KeepAspectRatio);
    {
        // The painter must end with this block, before hardEdges works on the image.
        QPainter painter(&image);
        drawing.render(&painter, QRectF(QPointF((pixels.width() - fitted.width()) / 2,
                                                (pixels.height() - fitted.height()) / 2),
                                        fitted));
    }
    return edges == PictureEdges::Crisp ? hardEdges(image) : image;
}

} // namespace

QImage renderedImage(const QString& svgPath, QSize pixels, PictureEdges edges) {
    if (pixels.isEmpty())
        return QImage();
    if (std::optional<QImage> ahead = takePrerendered(storeKey(svgPath, pixels, edges)))
        return *ahead;
    return render(svgPath, pixels, edges);
}

void prerenderPictures(const QList<PictureRequest>& requests) {
    for (const PictureRequest& request : requests) {
        if (request.pixels.isEmpty())
            continue;
        // Rendered before the lock is taken, so a thread looking for another picture does not wait
        // for the drawing.
        QImage image = render(request.svgPath, request.pixels, request.edges);
        Prerendered& store = prerendered();
        const QMutexLocker locked(&store.lock);
        store.images.insert(storeKey(request.svgPath, request.pixels, request.edges),
                            std::move(image));
    }
}

PictureRequest pictureFor(const QString& svgPath, QSize logicalSize, qreal ratio,
                          PictureEdges edges) {
    // toSize rounds: 13x13 at ratio 1.5 gives 20x20, which differs from the logical size and so is
    // rendered smooth.
    const QSize pixels = (QSizeF(logicalSize) * ratio).toSize();
    return {svgPath, pixels, pixels == logicalSize ? edges : PictureEdges::Smooth};
}

QPixmap renderedPicture(const QString& svgPath, QSize logicalSize, qreal ratio,
                        PictureEdges edges) {
    const PictureRequest request = pictureFor(svgPath, logicalSize, ratio, edges);
    QPixmap picture =
        QPixmap::fromImage(renderedImage(request.svgPath, request.pixels, request.edges));
    picture.setDevicePixelRatio(ratio);
    return picture;
}
