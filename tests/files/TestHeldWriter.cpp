/*
 * Checks that whoever reads the settings file during a write still gets the old contents. The test
 * swaps the writeContents hook for a function that stops halfway, reads the file by the user's
 * path and then finishes. That function has no access to the test object, so the two share the
 * path, a flag and the bytes read through variables of this file. Afterwards the test compares the
 * bytes seen midway with the old file and the final bytes with the new one.
 */
#include "files/FileRewrite.h"
#include "files/ProfileFile.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {

const QString FileName = QStringLiteral("ORBIPHON.INI");
// What changes lies in the first half, so a write in place shows in the middle.
const QByteArray UsersFile =
    "[Options]\r\nStayOnTop=1\r\n; my own notes\r\n[Other]\r\nKey = kept\r\n";

// Set once in initTestCase; the two below are reset for each row.
QString readerPath;
bool held = false;
QByteArray seenMeanwhile;

// Writes half of the contents, lets a reader read the user's file and writes the rest.
qint64 writeHalfThenRead(QFileDevice& file, const QByteArray& contents)
{
    const qsizetype half = contents.size() / 2;
    // Without the flush the first half could still sit in Qt's buffer, and the reader would see no
    // change even in a file written in place.
    if (file.write(contents.first(half)) != half || !file.flush())
        return -1;
    held = true;
    seenMeanwhile = FileBytes(readerPath);
    const qint64 rest = file.write(contents.sliced(half));
    // Returns the count of both halves together, like a single write of the contents, or a
    // negative number on failure.
    return rest < 0 ? rest : half + rest;
}

} // namespace

// A reader of the settings file while a write is under way finds the old file
// whole, never a part of the new one.
class TestHeldWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir settings_;

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        // The profile functions are given only a file name; this makes them find it in the test's
        // folder rather than in the user's settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
        readerPath = settings_.filePath(FileName);
    }

    void init()
    {
        // Runs before each row. Removing the folder also takes away a link and its target from the
        // row before; it is made again at the same path, which the variable and readerPath still
        // name.
        QVERIFY(QDir(settings_.path()).removeRecursively());
        QVERIFY(QDir().mkpath(settings_.path()));
    }

    void readerSeesTheOldFileUntilTheWriteEnds_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file yet
        QTest::addColumn<bool>("link");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("value changes")
            << UsersFile << false << QByteArray("0")
            << QByteArray(
                   "[Options]\r\nStayOnTop=0\r\n; my own notes\r\n[Other]\r\nKey = kept\r\n");
        QTest::newRow("file grows")
            << UsersFile << false << QByteArray("1 and a long comment after it")
            << QByteArray("[Options]\r\nStayOnTop=1 and a long comment after "
                          "it\r\n; my own notes\r\n[Other]\r\nKey = kept\r\n");
        // A null value does not remove the key: its line stays, with nothing after the equals
        // sign.
        QTest::newRow("file shrinks")
            << UsersFile << false << QByteArray()
            << QByteArray("[Options]\r\nStayOnTop=\r\n; my own notes\r\n[Other]\r\nKey = kept\r\n");
        QTest::newRow("through a symbolic link")
            << UsersFile << true << QByteArray("0")
            << QByteArray(
                   "[Options]\r\nStayOnTop=0\r\n; my own notes\r\n[Other]\r\nKey = kept\r\n");
        // A new file gets plain line feeds, while the rows above keep the carriage returns of the
        // user's file.
        QTest::newRow("no file yet")
            << QByteArray() << false << QByteArray("1") << QByteArray("[Options]\nStayOnTop=1\n");
    }

    void readerSeesTheOldFileUntilTheWriteEnds()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, link);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        const QString written = link ? settings_.filePath("target/" + FileName) : readerPath;
        if (link) {
            QVERIFY(QDir().mkpath(settings_.filePath("target")));
            // The link's target is relative, so it is resolved from the folder the link lies in.
            QVERIFY(QFile::link("target/" + FileName, readerPath));
        }
        if (!before.isNull()) {
            QFile file(written);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }

        held = false;
        // Differs from the old contents in all rows, the empty ones of "no file yet" included, so
        // a read that never happened cannot pass.
        seenMeanwhile = "<not read>";
        const auto write = std::exchange(writeContents, writeHalfThenRead);
        const bool done = WritePrivateProfileString("Options", "StayOnTop", value, FileName);
        // Put back before the first check, because a failing QVERIFY returns at once and would
        // leave the hook in place for later rows.
        writeContents = write;
        QVERIFY(done);
        // Shows that the write really went through the hook; otherwise the comparison below would
        // say nothing about the middle of a write.
        QVERIFY(held);
        QCOMPARE(seenMeanwhile, before);
        QCOMPARE(FileBytes(readerPath), after);
    }
};

QTEST_GUILESS_MAIN(TestHeldWriter)
#include "TestHeldWriter.moc"
