#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// How a drawing's edges are rendered at its own size. Crisp keeps the hard
// edges and the handful of colours of a small classic picture (the traffic
// lights); renderings for scaled screens are always smooth.
enum class PictureEdges { Smooth, Crisp };

// A scalable drawing rendered for a screen with the given pixel ratio: an
// image of logicalSize × ratio pixels that carries that ratio, so that it is
// shown at its logical size and sharp.
QPixmap renderedPicture(const QString& svgPath, QSize logicalSize, qreal ratio,
                        PictureEdges edges = PictureEdges::Smooth);

// The drawing rendered into an image of `pixels`, its proportions fitted
// into them and centred, with the edges asked for. Safe on any thread.
QImage renderedImage(const QString& svgPath, QSize pixels, PictureEdges edges);

// A rendering of a drawing: what renderedImage is asked for.
struct PictureRequest {
    QString svgPath;
    QSize pixels;
    PictureEdges edges = PictureEdges::Smooth;
};

// What renderedPicture asks renderedImage for: the pixels of logicalSize
// at `ratio`, and crisp edges only at the drawing's own size.
PictureRequest pictureFor(const QString& svgPath, QSize logicalSize, qreal ratio,
                          PictureEdges edges);

// Pictures a window will paint first, rendered ahead on another thread
// while the main thread waits for something else (the engine's start): each
// renderedImage that asks for one of them takes it instead of rendering it,
// once.
void prerenderPictures(const QList<PictureRequest>& requests);
