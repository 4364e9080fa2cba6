#include "system/ModuleFileName.h"

#include <unistd.h>

QByteArray GetModuleFileName()
{
    // The kernel's link names the program's file with every symlink resolved,
    // whatever the working directory or argv[0] say; a deep folder gets a longer buffer.
    QByteArray path(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (length < path.size()) {
            path.truncate(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

QByteArray ExtractFilePath(const QByteArray& FileName)
{
    // ':' is an ordinary character of a Linux file name, no drive separator.
    return FileName.left(FileName.lastIndexOf('/') + 1);
}
