/*
 * Converts twips to pixels and back through one factor, perPixel(), so every overload follows the
 * same screen's logical DPI.
 */
#include "common/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>

namespace Twips {

double perPixel(const QWidget* widget) {
    const QScreen* screen = widget && widget->screen() ? widget->screen()
                                                       : QGuiApplication::primaryScreen();
    // Without a screen, or with a DPI of zero, 96 stands in, so the divisor is never zero.
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int toPixels(double twips, const QWidget* widget) {
    const double px = std::round(twips / perPixel(widget));
    // Stored values come from outside; keep them inside what an int holds.
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    // Clamping leaves NaN as it is, and casting that to int is undefined.
    if (!std::isfinite(px))
        return 0;
    return static_cast<int>(std::clamp(px, -limit, limit));
}

double fromPixels(int pixels, const QWidget* widget) { return pixels * perPixel(widget); }

QRect toPixels(double left, double top, double width, double height, const QWidget* widget) {
    // Each value is rounded alone: at 15 twips a pixel, 7 and 7 give 0 and 0, though 14 gives 1.
    return QRect(toPixels(left, widget), toPixels(top, widget), toPixels(width, widget),
                 toPixels(height, widget));
}

QSize toPixels(double width, double height, const QWidget* widget) {
    return QSize(toPixels(width, widget), toPixels(height, widget));
}

} // namespace Twips
