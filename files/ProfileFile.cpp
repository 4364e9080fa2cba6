#include "files/ProfileFile.h"

#include "files/ConfigFolder.h"
#include "files/FileRewrite.h"
#include "files/ProfileText.h"
#include "files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

constexpr qsizetype MaxNameLength = 127;

// Another program that keeps changing the file while it is written wins after
// this many tries, and the write fails.
constexpr int MaxWriteAttempts = 8;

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

// The file as read: its bytes and which version of which file they came from.
// No file reads as an empty one.
struct ProfileRead
{
    QByteArray contents;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};

    bool operator==(const ProfileRead& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && contents == other.contents;
    }
};

// Nothing when the file cannot be read: it is no regular file, cannot be
// opened or read, or is larger than any settings file.
std::optional<ProfileRead> readProfile(const QString& path)
{
    RegularFile file(QFile::encodeName(path));
    if (file.isMissing())
        return ProfileRead();
    std::optional<QByteArray> contents = file.readAll(MaxProfileSize);
    if (!contents)
        return std::nullopt;
    const struct stat& status = file.status();
    return ProfileRead{std::move(*contents), status.st_dev, status.st_ino, status.st_size,
                       status.st_mtim};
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
RewriteResult replaceFile(const QString& path, const QByteArray& contents, const ProfileRead& read)
{
    if (!mayReplace(path) || !makeUserFolder(QFileInfo(path).absolutePath()))
        return RewriteResult::Refused;
    return rewriteFile(path, contents, [&path, &read] { return readProfile(path) == read; });
}

} // namespace

QByteArray GetPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                   QByteArrayView defaultValue, qsizetype maxLength,
                                   const QString& fileName)
{
    const std::optional<QString> path = profilePath(fileName);
    const std::optional<ProfileRead> read = path ? readProfile(*path) : std::nullopt;
    std::optional<QByteArray> value;
    if (read)
        value = ProfileText(read->contents).value(cutName(section), cutName(key));
    return value.value_or(defaultValue.toByteArray()).left(maxLength);
}

bool WritePrivateProfileString(QByteArrayView section, QByteArrayView key, QByteArrayView value,
                               const QString& fileName)
{
    const std::optional<QString> path = profilePath(fileName);
    if (!path)
        return false;
    // Another program's change made while this one is written is read again
    // and this change made on it, so that neither is lost.
    for (int attempt = 0; attempt < MaxWriteAttempts; ++attempt) {
        const std::optional<ProfileRead> read = readProfile(*path);
        if (!read)
            return false;
        ProfileText profile(read->contents);
        if (!profile.setValue(cutName(section), cutName(key), value))
            return true;
        const RewriteResult result = replaceFile(*path, profile.contents(), *read);
        if (result != RewriteResult::ChangedMeanwhile)
            return result == RewriteResult::Written;
    }
    return false;
}
