#pragma once

#include "common/DrawingIcon.h"

// The program's icon, carried by every window: the scalable drawing, which
// is rendered for any size and screen scale when asked, with the hand-drawn
// images the icon theme installs at 16, 32, 48 and 128 pixels. (The theme's
// 256 pixel image is left out: every window's icon property on X11 holds
// every hand-drawn size whole, and the drawing renders that size as well.)
inline QIcon appIcon() {
    QMap<int, QString> handDrawn;
    for (int size : {16, 32, 48, 128})
        handDrawn.insert(size, QStringLiteral("icons/skyloft-%1.png").arg(size));
    return drawingIcon(QStringLiteral(":/icons/skyloft.svg"), handDrawn);
}
