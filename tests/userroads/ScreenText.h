#pragma once

#include <QImage>
#include <QString>

// Whether the screen shows this text in the program's usual font, black
// or nearly so: the text is drawn here in the same font and sought as a
// shape of dark pixels, a few pixels of difference in the edges allowed.
bool screenShowsText(const QImage& screen, const QString& text);
