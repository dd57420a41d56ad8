#pragma once

#include <QIcon>

// The program's icon, carried by every window: the scalable drawing, which
// Qt renders for any size and screen scale when asked, with the hand-drawn
// 48, 32 and 16 pixel images where those sizes are asked for.
inline QIcon appIcon() {
    QIcon icon(QStringLiteral(":/icons/skyloft.svg"));
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/skyloft-%1.png").arg(size), QSize(size, size));
    return icon;
}
