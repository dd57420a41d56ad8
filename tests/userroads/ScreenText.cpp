/*
 * Looks for a text on a screenshot without character recognition. The text is drawn with the
 * application's font, both images are reduced to dark and light pixels, and the drawn pattern is
 * slid over the screen until one position matches closely enough. A QApplication must exist, since
 * the font comes from it.
 */
#include "userroads/ScreenText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QList>
#include <QPainter>

namespace {

// Dark pixels, row by row.
struct Ink {
    int width = 0;
    int height = 0;
    QList<bool> dark;
    int count = 0;

    explicit Ink(const QImage& image) : width(image.width()), height(image.height()) {
        dark.reserve(qsizetype(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // qGray runs from 0 to 255; everything below 140 counts as dark, which takes in
                // the greyer edges of smoothed glyphs.
                const bool isDark = qGray(image.pixel(x, y)) < 140;
                dark.append(isDark);
                count += isDark;
            }
        }
    }
    bool at(int x, int y) const { return dark.at(qsizetype(y) * width + x); }
};

} // namespace

bool screenShowsText(const QImage& screen, const QString& text) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    QImage drawn(metrics.horizontalAdvance(text) + 2, metrics.height(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(drawn.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    const Ink pattern(drawn);
    const Ink shown(screen);
    // A pattern without dark pixels, as from an empty text, would match any light area, so it
    // counts as not found.
    if (pattern.count == 0 || shown.width < pattern.width || shown.height < pattern.height)
        return false;
    // Glyph edges come out a little differently from one rendering to the
    // next; a fifth of the text's own dark pixels may differ.
    const int allowed = pattern.count / 5;
    // The bounds are inclusive, so a text that touches the right or bottom edge is still found.
    for (int top = 0; top + pattern.height <= shown.height; ++top) {
        for (int left = 0; left + pattern.width <= shown.width; ++left) {
            int differing = 0;
            // Pixels that differ either way count, so a solid dark area does not pass for text.
            // With 200 dark pixels 40 may differ, and the 41st ends this position early.
            for (int y = 0; y < pattern.height && differing <= allowed; ++y) {
                for (int x = 0; x < pattern.width && differing <= allowed; ++x)
                    differing += pattern.at(x, y) != shown.at(left + x, top + y);
            }
            if (differing <= allowed)
                return true;
        }
    }
    return false;
}
