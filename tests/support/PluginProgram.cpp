/*
 * Each program that write() makes has the path of the one marker file built into its script, and
 * markerLines() reads that file back, so all programs of one object share a record.
 */
#include "PluginProgram.h"

#include <QDir>
#include <QFile>

QString PluginProgram::write(const QString& folder, const QString& name) {
    if (!m_dir.isValid())
        return {};
    const QDir where(m_dir.filePath(folder));
    where.mkpath(QStringLiteral("."));
    const QString path = where.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    const QByteArray marker = m_dir.filePath(QStringLiteral("marker.txt")).toLocal8Bit();
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + marker + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return QDir::cleanPath(path);
}

QStringList PluginProgram::markerLines() const {
    QFile file(m_dir.filePath(QStringLiteral("marker.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
