#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh per-user profile in a temporary folder: the settings store and the
// engine's data and cache live under it, and it is removed afterwards.
class TestProfile {
public:
    // Sets the environment every test process needs: offscreen windows, the
    // engine sandbox off when running as root, and XDG folders that point
    // into a temporary profile for the whole process.
    static void prepareProcess();

    // Points the settings store at a new empty profile for one test; the
    // previous store is closed. The engine's data stays per process.
    TestProfile();
    ~TestProfile();

    QString configDir() const;
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousConfig;
};
