#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Places and sizes are kept in twips, 1440 to the logical inch. This is the
// one conversion between twips and device-independent pixels, using the
// logical DPI of the screen the widget is on (15 twips a pixel at 96 DPI).
namespace Twips {

double perPixel(const QWidget* widget = nullptr);
int toPixels(double twips, const QWidget* widget = nullptr);
double fromPixels(int pixels, const QWidget* widget = nullptr);
QRect toPixels(double left, double top, double width, double height,
               const QWidget* widget = nullptr);
QSize toPixels(double width, double height, const QWidget* widget = nullptr);

} // namespace Twips
