/*
 * Points the global memInfoPath at a file in a temporary folder and lets tests write, remove or
 * replace that file; the destructor restores the old path.
 */
#include "support/MemInfoFixture.h"

#include "system/HeapInfo.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Creates no file yet, so a test that writes nothing gets the missing-file case.
MemInfoFixture::MemInfoFixture()
    : path_(QFile::encodeName(folder_.filePath(QStringLiteral("meminfo")))), previous_(memInfoPath)
{
    // Borrowed, not copied: path_ must keep its bytes until the destructor has run.
    memInfoPath = path_.constData();
}

MemInfoFixture::~MemInfoFixture()
{
    memInfoPath = previous_;
}

QString MemInfoFixture::path() const
{
    return QFile::decodeName(path_);
}

void MemInfoFixture::writeFigures(int user, int gdi) const
{
    // With totals of 1000 kB, 10 kB are one percent: a `user` of 30 writes 300 kB.
    write(QStringLiteral("MemTotal: 1000 kB\nMemAvailable: %1 kB\nSwapTotal: 1000 kB\n"
                         "SwapFree: %2 kB\n")
              .arg(user * 10)
              .arg(gdi * 10)
              .toLatin1());
}

void MemInfoFixture::write(const QByteArray& text) const
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

void MemInfoFixture::remove() const
{
    // Each call fails harmlessly on the other's kind, so file and empty folder both go.
    QFile::remove(path());
    QDir().rmdir(path());
}

void MemInfoFixture::makeFolder() const
{
    remove();
    QVERIFY(QDir().mkdir(path()));
}
