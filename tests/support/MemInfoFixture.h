#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// The kernel's memory figures, written by the test, in place of /proc/meminfo
// while it lives; the path it replaced comes back after.
class MemInfoFixture
{
public:
    MemInfoFixture();
    ~MemInfoFixture();
    MemInfoFixture(const MemInfoFixture&) = delete;
    MemInfoFixture& operator=(const MemInfoFixture&) = delete;

    // Figures whose free percentages are `user` (memory) and `gdi` (swap).
    void writeFigures(int user, int gdi) const;
    void write(const QByteArray& text) const;
    // Leaves nothing, or a folder, where the figures should be.
    void remove() const;
    void makeFolder() const;

private:
    QString path() const;

    QTemporaryDir folder_;
    const QByteArray path_;
    const char* const previous_;
};
