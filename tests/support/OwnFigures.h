#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

// A figure of this process as the kernel reports it: the number after `name`
// in /proc/self/`file` ("VmRSS:" in "status", "rchar:" in "io"); -1 when the
// file or the line is missing.
inline qint64 ownFigure(const char* file, QByteArrayView name)
{
    QFile figures(QStringLiteral("/proc/self/") + QLatin1StringView(file));
    if (!figures.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : figures.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}
