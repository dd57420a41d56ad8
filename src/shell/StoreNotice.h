#pragma once

#include "settings/SettingsProblem.h"

#include <QCoreApplication>
#include <QString>

// What the status bar says about the settings store. The status panel is
// narrow in the frame's first size, so the shown text names what happened
// in its first words; the tool tip says it all, with the file's path.
class StoreNotice {
    Q_DECLARE_TR_FUNCTIONS(StoreNotice)
public:
    QString shown;
    QString full;

    static StoreNotice notSaved(const SettingsProblem& problem);
    static StoreNotice recovered(const SettingsRecovery& recovery);

private:
    static QString causeText(SettingsCause cause);
};
