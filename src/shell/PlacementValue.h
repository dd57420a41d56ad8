#pragma once

#include <QString>

#include <optional>

// The frame's placement is stored as single-precision numbers written as
// text. These read and write that text.
namespace PlacementValue {

// The number in the text, or nothing when the text is not a finite
// single-precision number (empty, words, "NaN", "inf", "1e39").
std::optional<float> parse(const QString& text);

// The shortest decimal text that reads back as the same number, without an
// exponent: whole numbers are plain integers ("1000", "-15").
QString format(float value);

} // namespace PlacementValue
