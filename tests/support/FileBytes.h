#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes, to compare a store before and after; "(unreadable)" when
// it cannot be read, which no store holds.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Replaces the file's contents; false when not all of them were written.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
