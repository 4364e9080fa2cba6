#include "files/ProfileFile.h"

#include "files/ConfigFolder.h"
#include "files/FileRewrite.h"
#include "files/ProfileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

constexpr qsizetype MaxNameLength = 127;

// Nothing when the user has no settings folder.
std::optional<QString> profilePath(const QString& fileName)
{
    const std::optional<QString> folder = userConfigFolder();
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(fileName);
}

QByteArrayView cutName(QByteArrayView name)
{
    return name.first(std::min(name.size(), MaxNameLength));
}

// The file's bytes, empty when there is no file; nothing when it cannot be read.
std::optional<QByteArray> readContents(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return contents;
}

// A file without its owner's write permission is read-only for everyone, root
// included, as a read-only file is on Windows.
bool mayReplace(const QString& path)
{
    const QFileInfo file(path);
    return !file.exists() ||
           (file.isWritable() && file.permissions().testFlag(QFileDevice::WriteOwner));
}

// A file the user may not write is refused before anything is made.
bool replaceFile(const QString& path, const QByteArray& contents)
{
    return mayReplace(path) && makeUserFolder(QFileInfo(path).absolutePath()) &&
           rewriteFile(path, contents);
}

} // namespace

QByteArray GetPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                   QByteArrayView defaultValue, qsizetype maxLength,
                                   const QString& fileName)
{
    const std::optional<QString> path = profilePath(fileName);
    const std::optional<QByteArray> contents = path ? readContents(*path) : std::nullopt;
    std::optional<QByteArray> value;
    if (contents)
        value = ProfileText(*contents).value(cutName(section), cutName(key));
    return value.value_or(defaultValue.toByteArray()).left(maxLength);
}

bool WritePrivateProfileString(QByteArrayView section, QByteArrayView key, QByteArrayView value,
                               const QString& fileName)
{
    const std::optional<QString> path = profilePath(fileName);
    const std::optional<QByteArray> contents = path ? readContents(*path) : std::nullopt;
    if (!contents)
        return false;
    ProfileText profile(*contents);
    if (!profile.setValue(cutName(section), cutName(key), value))
        return true;
    return replaceFile(*path, profile.contents());
}
