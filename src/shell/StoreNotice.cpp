/*
 * Turns a settings store problem or recovery into a pair of texts, a brief one to show and a full
 * one. A problem's brief text leads with its cause, while a recovery's texts differ only in how
 * the kept file is named.
 */
#include "shell/StoreNotice.h"

#include <QFileInfo>

StoreNotice StoreNotice::notSaved(const SettingsProblem& problem) {
    const QString full = tr("Settings are not being saved: %1").arg(problem.reason);
    const QString cause = causeText(problem.cause);
    // Without a wording for the cause, both texts carry the full sentence with its reason.
    if (cause.isEmpty())
        return {full, full};
    return {tr("%1: settings are not being saved").arg(cause), full};
}

StoreNotice StoreNotice::recovered(const SettingsRecovery& recovery) {
    // tr() fills in %n from the count but leaves %1, so one translated string serves both the bare
    // file name and the whole path.
    const QString text =
        tr("Settings were damaged; %n of them were recovered; the damaged file is kept as %1",
           nullptr, recovery.recovered);
    return {text.arg(QFileInfo(recovery.keptAs).fileName()), text.arg(recovery.keptAs)};
}

QString StoreNotice::causeText(SettingsCause cause) {
    switch (cause) {
    case SettingsCause::Folder:
        return tr("A folder in the file's place");
    case SettingsCause::ReadOnlyDisk:
        return tr("Read-only disk");
    case SettingsCause::NoPermission:
        return tr("No permission to write");
    case SettingsCause::ReadOnlyFile:
        return tr("Read-only file");
    case SettingsCause::DiskFull:
        return tr("Disk full");
    case SettingsCause::Busy:
        return tr("File in use by another program");
    case SettingsCause::Damaged:
        return tr("Damaged file");
    case SettingsCause::Other:
        break;
    }
    return {};
}
