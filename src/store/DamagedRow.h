#pragma once

#include "settings/SettingsPlace.h"

#include <QString>

// One row of a damaged store as the store keeps it: where the value was
// stored, and the value. Its own header, so that the two readers of a
// damaged file share it without including each other.
struct DamagedRow {
    SettingsPlace place;
    QString value;
};
