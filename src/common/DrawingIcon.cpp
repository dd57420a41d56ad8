/*
 * Makes a QIcon whose pixmaps are produced on demand for the size asked. Painting turns its
 * rectangle into device pixels and goes through the same pixmap request as other callers. That
 * request tries QPixmapCache first; on a miss it takes a hand-drawn image or renders the drawing,
 * lets the application's style alter it for modes other than normal, and stores the result.
 */
#include "common/DrawingIcon.h"

#include "common/BuiltInPicture.h"
#include "common/ScalablePicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

namespace {

class DrawingIconEngine final : public QIconEngine {
public:
    // The key is built from the members because the parameters are already moved from, so
    // m_cacheKey must stay declared after the other two.
    DrawingIconEngine(QString drawingPath, QMap<int, QString> handDrawn)
        : m_drawing(std::move(drawingPath)), m_handDrawn(std::move(handDrawn)),
          m_cacheKey(QStringList(m_handDrawn.values()).join(QLatin1Char('|')) + QLatin1Char('|') +
                     m_drawing) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override;
    QIconEngine* clone() const override { return new DrawingIconEngine(m_drawing, m_handDrawn); }

private:
    QPixmap normalPixmap(const QSize& size) const;

    QString m_drawing;
    QMap<int, QString> m_handDrawn;
    // Icons of the same pictures share their renderings.
    QString m_cacheKey;
};

QPixmap DrawingIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    if (size.isEmpty())
        return QPixmap();
    // The state is left out of the key because on and off look the same here.
    const QString cacheKey = QStringLiteral("skyloft-drawing:%1:%2x%3:%4")
                                 .arg(m_cacheKey)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(int(mode));
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    pixmap = normalPixmap(size);
    // Disabled and selected looks are the style's, as for any other icon.
    if (mode != QIcon::Normal && !pixmap.isNull() && qobject_cast<QApplication*>(qApp)) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        if (!generated.isNull())
            pixmap = generated;
    }
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QPixmap DrawingIconEngine::normalPixmap(const QSize& size) const {
    // A hand-drawn image serves only its exact square size: with 16 and 32 in the map, 24x24 is
    // rendered from the drawing, as is a size whose built-in picture is null.
    if (size.width() == size.height()) {
        const auto image = m_handDrawn.constFind(size.width());
        if (image != m_handDrawn.cend()) {
            const QPixmap handDrawn = QPixmap::fromImage(builtInPicture(*image));
            if (!handDrawn.isNull())
                return handDrawn;
        }
    }
    return QPixmap::fromImage(renderedImage(m_drawing, size, PictureEdges::Smooth));
}

void DrawingIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A 16x16 rectangle at ratio 2 asks for 32x32 pixels. Setting the ratio afterwards detaches
    // this copy, so the cached pixmap is unchanged.
    QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

QList<QSize> DrawingIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (auto size = m_handDrawn.keyBegin(); size != m_handDrawn.keyEnd(); ++size)
        sizes.append(QSize(*size, *size));
    return sizes;
}

} // namespace

QIcon drawingIcon(const QString& drawingPath, const QMap<int, QString>& handDrawn) {
    // The QIcon takes ownership of the engine.
    return QIcon(new DrawingIconEngine(drawingPath, handDrawn));
}
