#pragma once

#include "settings/SettingsProblem.h"

#include <QObject>

// What the settings store has to tell the user, as signals: the frame that
// holds the windows listens, and the root that owns the store never needs
// to know the frame.
class StoreReports : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Settings are not being saved, and why.
    void problem(const SettingsProblem& problem);
    // The store was damaged; what was kept aside and recovered of it.
    void recovered(const SettingsRecovery& recovery);
};
