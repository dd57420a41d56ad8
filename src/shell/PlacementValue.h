#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// The frame's placement is stored as single-precision numbers written as
// text. These read and write that text, and bring a stored place back to
// one the user can see.
namespace PlacementValue {

// The number in the text, or nothing when the text is not a finite
// single-precision number (empty, words, "NaN", "inf", "1e39").
std::optional<float> parse(const QString& text);

// The shortest decimal text that reads back as the same number, without an
// exponent: whole numbers are plain integers ("1000", "-15").
QString format(float value);

// Where a window with the outer bounds `outer` goes so that the user can
// reach it: its title area (the top `titleHeight` pixels) must lie on one of
// the screens' available areas across a good part of its width. A window that
// shows that much stays where it is; any other moves onto the screen nearest
// to it, as far onto it as it fits.
QPoint ontoDesktop(const QRect& outer, const QList<QRect>& screens, int titleHeight);

} // namespace PlacementValue
