#pragma once

#include <QByteArray>
#include <QString>

// A small tmpfs mounted for as long as it lives; only root can have one. A
// test that makes one runs in a mount namespace of its own (MOUNTS in its
// CMakeLists), so that a crash leaves nothing mounted.
class Tmpfs
{
public:
    explicit Tmpfs(const QString& at, const QByteArray& options = "size=64k");
    ~Tmpfs();
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool mounted() const { return mounted_; }
    bool makeReadOnly() const;
    // Writes the file "filler" until the disk has no room left.
    void fill() const;

private:
    const QByteArray at_;
    const QByteArray options_;
    const bool mounted_;
};
