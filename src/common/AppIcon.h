#pragma once

#include <QIcon>

// The program's icon, carried by every window: 48, 32 and 16 pixel images.
inline QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/skyloft-%1.png").arg(size), QSize(size, size));
    return icon;
}
