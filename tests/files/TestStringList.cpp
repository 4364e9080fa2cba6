/*
 * Checks how a string list loads text files: how bytes are split into entries, which lengths and
 * counts are refused, and which paths fail to open. The data-driven cases write or create
 * something in one temporary folder, hand its encoded path to the load helper, and compare the
 * error text and entries it returns. An empty error means the load succeeded. The index check
 * instead calls the list directly and catches its exception.
 */
#include "support/LoadedList.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// Expected in two situations: reading an index outside the list, and loading a file with more
// lines than the list takes.
const QString IndexError = QStringLiteral("Listenindex außerhalb des zulässigen Bereichs");
const QString lineTooLong = QStringLiteral("Zeile zu lang");

// Gives the same entry the given number of times, for rows whose content is built with repeated().
QByteArrayList Entries(const QByteArray& entry, int times)
{
    return QByteArrayList(times, entry);
}
} // namespace

class TestStringList : public QObject
{
    Q_OBJECT

private slots:
    // A failure here keeps the other tests from running, since they all put their files in this
    // folder.
    void initTestCase() { QVERIFY(folder.isValid()); }

    void loadsBytesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArrayList>("entries");
        QTest::addColumn<QString>("error");

        const QByteArray x4095(4095, 'x');
        const QByteArray x4096(4096, 'x');

        // A final line end is optional and adds no empty entry: this row and the next expect the
        // same two entries.
        QTest::newRow("CR LF, none after the last line")
            << QByteArray("A.WAV\r\nB.WAV") << QByteArrayList{"A.WAV", "B.WAV"} << QString();
        QTest::newRow("CR LF after the last line")
            << QByteArray("A.WAV\r\nB.WAV\r\n") << QByteArrayList{"A.WAV", "B.WAV"} << QString();
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"} << QString();
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"} << QString();
        // Only CR followed by LF is a pair. In "a\n\rb\n\r" each LF ends a line and each CR then
        // ends an empty one, giving four entries.
        QTest::newRow("LF CR is two line ends")
            << QByteArray("a\n\rb\n\r") << QByteArrayList{"a", "", "b", ""} << QString();
        QTest::newRow("empty lines in the middle")
            << QByteArray("a\r\n\r\n\nb") << QByteArrayList{"a", "", "", "b"} << QString();
        QTest::newRow("only line empty") << QByteArray("\r\n") << QByteArrayList{""} << QString();
        QTest::newRow("blanks, TAB and controls stay, duplicates too")
            << QByteArray(" a.wav \t\x01\nx\nx") << QByteArrayList{" a.wav \t\x01", "x", "x"}
            << QString();
        // The literal is split after \xf6 because the following "c" is a hex digit and would
        // otherwise be read as part of the escape.
        QTest::newRow("Windows-1252 bytes unchanged") << QByteArray("Gl\xf6"
                                                                    "ckchen.wav\n")
                                                      << QByteArrayList{"Gl\xf6"
                                                                        "ckchen.wav"}
                                                      << QString();
        QTest::newRow("300-character entry") << QByteArray(300, 'e') + "\r\n"
                                             << QByteArrayList{QByteArray(300, 'e')} << QString();
        // The explicit length of 7 keeps the bytes from the NUL on; without it the QByteArray
        // would stop at "a\nb" and the row would test nothing about NUL.
        QTest::newRow("NUL ends the text")
            << QByteArray("a\nb\0c\nd", 7) << QByteArrayList{"a", "b"} << QString();
        QTest::newRow("Ctrl-Z ends the text")
            << QByteArray("a\r\n\x1a\r\nb") << QByteArrayList{"a"} << QString();
        QTest::newRow("NUL between CR and LF")
            << QByteArray("a\r\0\nb", 5) << QByteArrayList{"a"} << QString();
        // The 4096 bytes after the NUL would be too long as a line, but the text has already
        // ended, so they raise no error.
        QTest::newRow("NUL ends a long line before it is too long")
            << x4095 + QByteArray(1, '\0') + x4096 << QByteArrayList{x4095} << QString();
        // No bytes means no entries, unlike a file holding just a line end, which gives one empty
        // entry.
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << QString();
        QTest::newRow("first byte NUL")
            << QByteArray("\0a\r\n", 4) << QByteArrayList{} << QString();
        QTest::newRow("first byte Ctrl-Z")
            << QByteArray("\x1a\r\n") << QByteArrayList{} << QString();

        QTest::newRow("4095 bytes before LF")
            << x4095 + "\nb" << QByteArrayList{x4095, "b"} << QString();
        QTest::newRow("4096 bytes before LF") << x4096 + "\nb" << QByteArrayList{} << lineTooLong;
        // The CR of a CR LF counts towards the length: 4095 + 1 makes 4096 bytes before the LF,
        // one too many. The same 4095 bytes before a lone CR still load.
        QTest::newRow("4095 bytes and CR before LF")
            << x4095 + "\r\nb" << QByteArrayList{} << lineTooLong;
        QTest::newRow("4095 bytes before a lone CR")
            << x4095 + "\rb" << QByteArrayList{x4095, "b"} << QString();
        QTest::newRow("4096 bytes before a lone CR")
            << x4096 + "\rb" << QByteArrayList{} << lineTooLong;
        QTest::newRow("long line after short ones") << "a\n" + x4095 + "\n"
                                                    << QByteArrayList{"a", x4095} << QString();
        // The limit also holds for a last line without a line end, and the short entry before it
        // is not reported once the load fails.
        QTest::newRow("4096 bytes in the last line")
            << "a\n" + x4096 << QByteArrayList{} << lineTooLong;
        // There is no LF in all 5000 bytes, so this passes only if a lone CR starts the length
        // count afresh.
        QTest::newRow("5000-byte file with lone CR")
            << QByteArray("123456789\r").repeated(500) << Entries("123456789", 500) << QString();
        // The file is read 64 KiB at a time: a CR LF split between two reads is one line end.
        QTest::newRow("CR LF split between reads")
            << (QByteArray(98, 'y') + "\r\n").repeated(655) + QByteArray(35, 'z') + "\r\nlast"
            << Entries(QByteArray(98, 'y'), 655) + QByteArrayList{QByteArray(35, 'z'), "last"}
            << QString();
        // 655 * 100 + 35 = 65535 bytes come first, so the CR is byte 65536, the last of the first
        // read. The next read starts with "l", which must be kept and not skipped as if it were an
        // LF.
        QTest::newRow("lone CR at the end of a read")
            << (QByteArray(98, 'y') + "\r\n").repeated(655) + QByteArray(35, 'z') + "\rlast"
            << Entries(QByteArray(98, 'y'), 655) + QByteArrayList{QByteArray(35, 'z'), "last"}
            << QString();

        // 16368 entries is the most a load accepts; one more line fails with the index error, and
        // no entries are reported.
        QTest::newRow("16368 lines")
            << QByteArray("s.wav\r\n").repeated(16368) << Entries("s.wav", 16368) << QString();
        QTest::newRow("16369 lines")
            << QByteArray("s.wav\r\n").repeated(16369) << QByteArrayList{} << IndexError;
    }

    void loadsBytesAsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArrayList, entries);
        QFETCH(QString, error);
        QFile file(folder.filePath(QStringLiteral("sounds.lst")));
        // Every row reuses this file name, so what the previous row wrote has to go first.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
        // Closing flushes QFile's buffer, so the load sees all the bytes.
        file.close();

        const Loaded loaded = load(QFile::encodeName(file.fileName()));
        // Compared before the entries, so an unexpected error shows its text and not just a
        // differing list.
        QCOMPARE(loaded.error, error);
        QCOMPARE(loaded.entries, entries);
    }

    void indexOutsideTheList()
    {
        TStringList list;
        const QString name = folder.filePath(QStringLiteral("two.lst"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a\nb\n");
        file.close();
        list.LoadFromFile(QFile::encodeName(name));
        // Two entries make 0 and 1 valid; -1 and 2 are the nearest indexes outside on either side.
        for (const int index : {-1, 2}) {
            try {
                list.Strings(index);
                // Reached only if Strings did not throw.
                QFAIL(qPrintable(QStringLiteral("index %1 taken").arg(index)));
            } catch (const Exception& error) {
                QCOMPARE(error.Message(), IndexError);
            }
        }
    }

    void onlyRegularFilesOpen_data()
    {
        QTest::addColumn<QString>("name");
        // What to create under the name before loading: "folder", "pipe", or empty for nothing at
        // all.
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing.lst"
                                 << "";
        QTest::newRow("folder") << "folder.lst"
                                << "folder";
        // Opening a pipe with no writer would wait for one.
        QTest::newRow("pipe") << "pipe.lst"
                              << "pipe";
        // Nothing is created here either; the row checks that placeholders and markup in a name
        // reach the message unchanged.
        QTest::newRow("%s and <b> in the name") << "100%s %d %n <b>.lst"
                                                << "";
    }

    void onlyRegularFilesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const QString path = folder.filePath(name);
        const QByteArray fileName = QFile::encodeName(path);
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        // The owner gets read and write permission, so the refusal expected below is about the
        // kind of file, not about access rights.
        if (kind == u"pipe")
            QCOMPARE(mkfifo(fileName.constData(), 0600), 0);

        // The message carries the readable path, while the load gets the encoded bytes.
        QCOMPARE(load(fileName).error, QStringLiteral("Kann Datei %1 nicht öffnen").arg(path));
    }

private:
    // Shared by all tests and deleted with its contents along with the test object. File names
    // must stay distinct between tests, or "missing.lst" might exist.
    QTemporaryDir folder;
};

// A core application without a GUI is enough, so no display is needed.
QTEST_GUILESS_MAIN(TestStringList)
#include "TestStringList.moc"
