/*
 * Resolves a relative path against the executable's folder, found through its /proc link, or
 * through Qt's application path when that link gives nothing.
 */
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString besideProgram(const QString& relative) {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString folder = program.isEmpty() ? QCoreApplication::applicationDirPath()
                                             : QFileInfo(program).absolutePath();
    return QDir::cleanPath(QDir(folder).filePath(relative));
}
