#pragma once

#include <QString>

// One row of a damaged store as the store keeps it: folded names, the names
// as given, and the value. Its own header, so that the two readers of a
// damaged file share it without including each other.
struct DamagedRow {
    QString app;
    QString section;
    QString key;
    QString appName;
    QString sectionName;
    QString keyName;
    QString value;
};
