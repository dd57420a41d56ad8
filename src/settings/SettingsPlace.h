#pragma once

#include <QString>

// Where one value is stored: the names the rows are found by (case-folded)
// and the same names as the caller spelt them.
struct SettingsPlace {
    QString app;
    QString section;
    QString key;
    QString appName;
    QString sectionName;
    QString keyName;
};
