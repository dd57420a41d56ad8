#pragma once

#include <QString>

// What keeps the store from being written, in kinds that can be told in a
// few words where a whole reason would not fit.
enum class SettingsCause {
    Other,
    Folder, // a folder stands where the file should be
    ReadOnlyDisk,
    NoPermission,
    ReadOnlyFile,
    DiskFull,
    Busy,
    Damaged,
};

struct SettingsProblem {
    SettingsCause cause = SettingsCause::Other;
    // One plain line that names the file.
    QString reason;
};

// A damaged store that was kept aside and replaced by a fresh one holding
// every setting that could still be read of it.
struct SettingsRecovery {
    // The full path of the damaged file, as it was left.
    QString keptAs;
    int recovered = 0;
};
