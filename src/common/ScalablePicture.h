#pragma once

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
