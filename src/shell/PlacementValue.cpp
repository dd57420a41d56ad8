#include "shell/PlacementValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace PlacementValue {

std::optional<float> parse(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    float value = 0;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString format(float value) {
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace {

// Squared distance from a point to the nearest point of an area, in floating
// point: a stored place can be billions of pixels away.
double distanceSquared(const QRect& area, double x, double y) {
    const double dx = x < area.left() ? area.left() - x : x > area.right() ? x - area.right() : 0;
    const double dy = y < area.top() ? area.top() - y : y > area.bottom() ? y - area.bottom() : 0;
    return dx * dx + dy * dy;
}

// The start of a span of `length` pushed into [first, first + room), or the
// start of the room when the span is longer.
int fitInto(int start, int length, int first, int room) {
    if (length >= room)
        return first;
    return std::clamp(start, first, first + room - length);
}

} // namespace

QPoint ontoDesktop(const QRect& outer, const QList<QRect>& screens, int titleHeight) {
    if (screens.isEmpty())
        return outer.topLeft();
    const int title = std::clamp(titleHeight, 1, std::max(1, outer.height()));
    // Enough of the title bar to take hold of it with the mouse.
    const int grip = std::min(outer.width(), 100);
    for (const QRect& area : screens) {
        const bool titleRowInside =
            outer.top() >= area.top() && qint64(outer.top()) + title <= qint64(area.bottom()) + 1;
        const qint64 across =
            std::min<qint64>(qint64(outer.left()) + outer.width(), qint64(area.right()) + 1) -
            std::max(outer.left(), area.left());
        if (titleRowInside && across >= grip)
            return outer.topLeft();
    }
    const double midX = outer.left() + outer.width() / 2.0;
    const double midY = outer.top() + title / 2.0;
    const QRect nearest =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
            return distanceSquared(a, midX, midY) < distanceSquared(b, midX, midY);
        });
    return {fitInto(outer.left(), outer.width(), nearest.left(), nearest.width()),
            fitInto(outer.top(), outer.height(), nearest.top(), nearest.height())};
}

} // namespace PlacementValue
