#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Desktop;

// A throw-away user for the program on a Desktop: HOME and the XDG folders
// in a temporary folder, and the environment every program of the run gets
// there, with nothing of the test's own session in it.
class RunProfile {
public:
    explicit RunProfile(const Desktop& desktop);

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QProcessEnvironment environment() const;

    // skyloft-settings for this user; returns its exit code (-1 if it did
    // not run) and what it printed.
    int settings(const QStringList& arguments, QString* output = nullptr) const;
    QString setting(const QString& section, const QString& key) const;
    bool storeExists() const;

private:
    const Desktop& m_desktop;
    QTemporaryDir m_dir;
};
