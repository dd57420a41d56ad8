#pragma once

#include <QString>
#include <QTemporaryDir>

class SettingsStore;

// A fresh per-user profile in a temporary folder: the settings store and the
// engine's data and cache live under it, and it is removed afterwards.
class TestProfile {
public:
    // Sets the environment every test process needs: offscreen windows, the
    // engine sandbox off when running as root, and XDG folders that point
    // into a temporary profile for the whole process.
    static void prepareProcess();

    // A new empty profile for one test: the test root's settings store is
    // replaced by one on the profile's file (the earlier store and what it
    // held unsaved are gone), and by one on the process's file at the end.
    // Programs the test starts find the same file. The engine's data stays
    // per process.
    TestProfile();
    ~TestProfile();
    TestProfile(const TestProfile&) = delete;
    TestProfile& operator=(const TestProfile&) = delete;

    QString configDir() const;
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // The test's settings store: the test root's, on this profile's file.
    SettingsStore& settings() const;
    // Replaces it with a new store on the same file, as the program's next
    // run finds it: only what reached the disk is there.
    SettingsStore& reopenSettings() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousConfig;
};
