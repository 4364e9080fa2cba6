#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes as a test finds them; null when there is no file.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
