#pragma once

#include <QByteArray>
#include <optional>
#include <sys/stat.h>

// A file the user names, opened the one way the program opens such files:
// without waiting, so that a pipe, a device or a socket never stalls the
// caller, and only when it is a regular file. Once open it is in blocking
// mode, as regular files are.
class RegularFile
{
public:
    enum class Access { Read, ReadWrite };

    explicit RegularFile(const QByteArray& path, Access access = Access::Read);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return handle_ >= 0; }
    // Whether the open failed because nothing is there; a dangling link is
    // something, whose target is the user's business.
    bool isMissing() const { return missing_; }
    int handle() const { return handle_; }
    // The file's status when it was opened.
    const struct stat& status() const { return status_; }

    // Up to `length` bytes from where the last read ended; empty at the end,
    // nothing on an error.
    std::optional<qsizetype> read(char* buffer, qsizetype length);
    // The bytes of the whole file; nothing when they cannot be read or are
    // more than `limit`.
    std::optional<QByteArray> readAll(qsizetype limit);

private:
    int handle_ = -1;
    bool missing_ = false;
    struct stat status_ = {};
};
