#pragma once

#include <QString>

// The two address tests shared by the address box, the navigation hooks and
// the caption rule. Both compare exactly: case matters, nothing is trimmed,
// and the whole text counts. Where both apply, the media test comes first.

// A streaming-audio address: ends in "ra", "ram" or "raw".
inline bool isMediaAddress(const QString& text) {
    return text.endsWith(QLatin1String("ra")) || text.endsWith(QLatin1String("ram")) ||
           text.endsWith(QLatin1String("raw"));
}

// A plug-in address: begins with "plugin".
inline bool isPluginAddress(const QString& text) {
    return text.startsWith(QLatin1String("plugin"));
}
