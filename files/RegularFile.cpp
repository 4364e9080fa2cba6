/*
 * Opens a path, keeps the descriptor only once it proves to be a regular file, and reads from it.
 * The constructor reports failure through its state, so isOpen() comes before read(); readAll()
 * checks it itself. Both share the descriptor's offset, so readAll() starts where earlier reads
 * ended.
 */
#include "files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qsizetype ChunkSize = 64 * 1024;
}

RegularFile::RegularFile(const QByteArray& path, Access access)
{
    const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
    const int handle = open(path.constData(), mode | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        struct stat link = {};
        // A dangling link also gives ENOENT, but lstat looks at the link itself and succeeds,
        // leaving missing_ false.
        missing_ = errno == ENOENT && lstat(path.constData(), &link) != 0;
        return;
    }
    const int flags = fcntl(handle, F_GETFL);
    if (fstat(handle, &status_) != 0 || !S_ISREG(status_.st_mode) || flags < 0 ||
        fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(handle);
        return;
    }
    // Set only after every check, so the destructor never closes a handle already closed above.
    handle_ = handle;
}

RegularFile::~RegularFile()
{
    if (handle_ >= 0)
        close(handle_);
}

std::optional<qsizetype> RegularFile::read(char* buffer, qsizetype length)
{
    ssize_t count;
    do
        count = ::read(handle_, buffer, static_cast<size_t>(length));
    while (count < 0 && errno == EINTR);
    return count < 0 ? std::nullopt : std::optional<qsizetype>(count);
}

std::optional<QByteArray> RegularFile::readAll(qsizetype limit)
{
    if (!isOpen() || status_.st_size > limit)
        return std::nullopt;
    // The size is a hint: files of /proc say 0, and a file can grow while read.
    QByteArray contents(std::min<qsizetype>(status_.st_size, limit) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // With limit 10 and a reported size of 0, the room grows from 1 byte to 11; filling the
        // eleventh proves the file too long.
        if (filled == contents.size()) {
            if (filled > limit)
                return std::nullopt;
            contents.resize(std::min(filled + ChunkSize, limit + 1));
        }
        const std::optional<qsizetype> count =
            read(contents.data() + filled, contents.size() - filled);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            break;
        filled += *count;
    }
    contents.truncate(filled);
    return contents;
}
