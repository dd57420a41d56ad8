#pragma once

#include <QString>

// The two address tests, and the one decision made from them that the
// address box, the navigation hooks, the start of a download and the caption
// rule share. Both tests compare exactly: case matters, nothing is trimmed,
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

// Where a text goes: the audio window plays a media address, the plug-in
// launcher acts on a plug-in address, and the engine loads anything else.
enum class AddressKind { Media, Plugin, Engine };

inline AddressKind addressKind(const QString& text) {
    if (isMediaAddress(text))
        return AddressKind::Media;
    if (isPluginAddress(text))
        return AddressKind::Plugin;
    return AddressKind::Engine;
}
