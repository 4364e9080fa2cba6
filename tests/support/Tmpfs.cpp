/*
 * Mounts a tmpfs on construction and unmounts it on destruction if the mount worked; a failure
 * shows only in mounted().
 */
#include "support/Tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// mounted_ uses at_ and options_, so it must stay declared after them.
Tmpfs::Tmpfs(const QString& at, const QByteArray& options)
    : at_(QFile::encodeName(at)), options_(options),
      mounted_(QDir().mkpath(at) &&
               mount("tmpfs", at_.constData(), "tmpfs", 0, options_.constData()) == 0)
{
}

Tmpfs::~Tmpfs()
{
    if (mounted_)
        umount(at_.constData());
}

bool Tmpfs::makeReadOnly() const
{
    return mount("tmpfs", at_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.constData()) ==
           0;
}

void Tmpfs::fill() const
{
    const int fd = open((at_ + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    // A full disk makes write return -1; size=64k holds 65536 / 4096 = 16 blocks.
    while (write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    close(fd);
}
