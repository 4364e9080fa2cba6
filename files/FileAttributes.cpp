#include "files/FileAttributes.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

namespace {

// What a call that fills a buffer gives: asked for the size first, and again
// when what it gives grew in between. Nothing when the call fails.
template <typename Fill> std::optional<QByteArray> filled(Fill fill)
{
    for (;;) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray buffer(size, Qt::Uninitialized);
        const ssize_t filled = fill(buffer.data(), static_cast<size_t>(buffer.size()));
        if (filled < 0 && errno != ERANGE)
            return std::nullopt;
        if (filled >= 0 && filled <= buffer.size())
            return buffer.first(filled);
    }
}

// The ACL is the attribute system.posix_acl_access, so it comes along.
void copyExtendedAttributes(const char* from, int to)
{
    const std::optional<QByteArray> names =
        filled([from](char* list, size_t size) { return listxattr(from, list, size); });
    if (!names)
        return;
    for (const QByteArray& name : names->split('\0')) {
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> value = filled([from, &name](char* buffer, size_t size) {
            return getxattr(from, name.constData(), buffer, size);
        });
        if (value)
            std::ignore = fsetxattr(to, name.constData(), value->constData(),
                                    static_cast<size_t>(value->size()), 0);
    }
}

} // namespace

void copyOwnerAndAttributes(const QString& from, int to)
{
    const QByteArray name = QFile::encodeName(from);
    struct stat source = {};
    if (stat(name.constData(), &source) != 0)
        return;
    // A user who may not give the file's owner may still give its group.
    if (fchown(to, source.st_uid, source.st_gid) != 0)
        std::ignore = fchown(to, static_cast<uid_t>(-1), source.st_gid);
    copyExtendedAttributes(name.constData(), to);
}
