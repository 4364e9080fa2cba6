#include "files/FileRewrite.h"

#include "files/FileAttributes.h"
#include "files/RegularFile.h"

#include <QFile>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasHardLinks(const QString& path)
{
    struct stat status = {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 && status.st_nlink > 1;
}

// Writes a temporary file beside the old one, flushes it to disk and renames it
// over the old one, so a crash or a full disk leaves the old file as it was.
RewriteResult replaceAtomically(const QString& path, const QByteArray& contents,
                                const std::function<bool()>& unchanged)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return RewriteResult::Refused;
    copyOwnerAndAttributes(path, file.handle());
    // QSaveFile misses errors that only show when its buffer is flushed, and
    // ignores those of the sync; some file systems report a full disk there.
    // Dropping the temporary file without commit leaves the old one in place.
    if (writeContents(file, contents) != contents.size() || !file.flush() ||
        fsync(file.handle()) != 0)
        return RewriteResult::Refused;
    if (!unchanged())
        return RewriteResult::ChangedMeanwhile;
    return file.commit() ? RewriteResult::Written : RewriteResult::Refused;
}

// A rename would split the file from its other names, so the file itself is
// overwritten. Reserving the room first makes a full disk refuse the write
// before any byte changes.
RewriteResult writeInPlace(const QString& path, const QByteArray& contents,
                           const std::function<bool()>& unchanged)
{
    const RegularFile opened(QFile::encodeName(path), RegularFile::Access::ReadWrite);
    QFile file;
    if (!opened.isOpen() ||
        !file.open(opened.handle(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        return RewriteResult::Refused;
    if (!unchanged())
        return RewriteResult::ChangedMeanwhile;
    const qint64 size = file.size();
    if (!contents.isEmpty() && posix_fallocate(file.handle(), 0, contents.size()) != 0) {
        // A reservation cut short can leave the file longer (ext4 does).
        file.resize(size);
        return RewriteResult::Refused;
    }
    const bool written = writeContents(file, contents) == contents.size() && file.flush() &&
                         file.resize(contents.size()) && fsync(file.handle()) == 0;
    return written ? RewriteResult::Written : RewriteResult::Refused;
}

} // namespace

RewriteResult rewriteFile(const QString& path, const QByteArray& contents,
                          const std::function<bool()>& unchanged)
{
    return hasHardLinks(path) ? writeInPlace(path, contents, unchanged)
                              : replaceAtomically(path, contents, unchanged);
}
