/*
 * Finds the user's settings folder from the environment or the password database, and creates
 * folders with private permissions. Each source passes through absoluteFolder, so an unset, empty
 * or relative path falls through to the next one.
 */
#include "files/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Relative folders from the environment would depend on the working folder.
std::optional<QString> absoluteFolder(const QByteArray& path)
{
    if (!path.startsWith('/'))
        return std::nullopt;
    return QFile::decodeName(path);
}

QByteArray passwordDatabaseHome()
{
    std::vector<char> buffer(1024);
    passwd entry = {};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE means the buffer is too small for the entry, so it doubles from 1024 until the entry
    // fits.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // pw_dir points into buffer, so the text is copied before buffer is destroyed.
    return error == 0 && found ? QByteArray(found->pw_dir) : QByteArray();
}

std::optional<QString> homeFolder()
{
    if (const auto home = absoluteFolder(qgetenv("HOME")))
        return home;
    return absoluteFolder(passwordDatabaseHome());
}

} // namespace

std::optional<QString> userConfigFolder()
{
    if (const auto configHome = absoluteFolder(qgetenv("XDG_CONFIG_HOME")))
        return configHome;
    if (const auto home = homeFolder())
        return QDir(*home).filePath(QStringLiteral(".config"));
    return std::nullopt;
}

bool makeUserFolder(const QString& path)
{
    QStringList missing;
    // Walks up to the first existing folder. Prepending puts parents first, the order mkdir needs.
    for (QString folder = QDir::cleanPath(path); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString& folder : std::as_const(missing)) {
        // EEXIST is accepted because another process may have made the folder meanwhile; the final
        // isDir() rejects a plain file there.
        if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}
