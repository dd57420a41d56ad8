#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program for plug-in addresses that writes down each of its starts: its
// argument count, then its arguments, one a line, in a marker file. It and
// the marker live in a temporary folder, gone with this object.
class PluginProgram {
public:
    // Writes the program as `name` into `folder` inside the temporary
    // folder (made when missing) and returns its path; an empty path when
    // it could not.
    QString write(const QString& folder = QStringLiteral("."),
                  const QString& name = QStringLiteral("plug-in.sh"));
    // What the starts wrote, in order: "0" for a start without arguments.
    QStringList markerLines() const;

private:
    QTemporaryDir m_dir;
};
