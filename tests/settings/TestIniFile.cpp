/*
 * Puts INI text into a temporary folder and checks how TIniFile reads and writes one boolean
 * there. initTestCase points XDG_CONFIG_HOME at the folder before the first test runs, and cleanup
 * deletes the file after each data row, so no row sees what another left. Store and Stored go
 * around TIniFile with plain file access, which lets the tests compare exact bytes and change the
 * file behind its back.
 */
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <exception>

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir settings_;
    // Built before initTestCase sets the folder, so the tests pass only if the folder is looked up
    // after construction.
    const TIniFile iniFile_{QStringLiteral("ORBIPHON.INI")};

    QString Path() const { return settings_.filePath(QStringLiteral("ORBIPHON.INI")); }

    void Store(const QByteArray& contents) const
    {
        // A failed check here returns only from Store; the calling test runs on, though it is
        // already marked as failed. WriteOnly alone also truncates, so no older, longer contents
        // remain.
        QFile file(Path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }

    QByteArray Stored() const
    {
        // A missing file and an empty one both give an empty array.
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }

    // The "missing file" rows rely on this, as they store nothing themselves.
    void cleanup() { QFile::remove(Path()); }

    // The file holds "StayOnTop=" and the text; the read takes the blanks
    // around it away, so only quotes bring blanks to the number.
    void readBool_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");

        // With one more digit the text is 255 characters long, with two it is 256. So zeros + "1"
        // keeps its 1, while zeros + "01" loses it to the cut and reads as zero.
        const QByteArray zeros(254, '0');
        const auto row = [](const char* name, const QByteArray& text, bool defaultValue,
                            bool expected) {
            QTest::newRow(name) << text << defaultValue << expected;
        };
        // These rows have default false, so a true result can come only from the text.
        row("1", "1", false, true);
        row("2", "2", false, true);
        row("-1", "-1", false, true);
        row("$1", "$1", false, true);
        row("0x10", "0x10", false, true);
        row("0X1", "0X1", false, true);
        row("$ff, either case", "$fF", false, true);
        row("+1", "+1", false, true);
        row("leading blank", "\" 1\"", false, true);
        row("blanks around the value", "  1  ", false, true);
        row("-$1", "-$1", false, true);
        // All 32 bits set is -1 as a signed number, hence not zero; the next row shows that a
        // ninth hex digit does no harm when it is a leading zero.
        row("$FFFFFFFF is -1", "$FFFFFFFF", false, true);
        row("$000000001", "$000000001", false, true);
        row("2147483647", "2147483647", false, true);
        row("-2147483648", "-2147483648", false, true);
        row("leading zeros", "00000000000001", false, true);
        row("255 characters", zeros + "1", false, true);

        // With default false, a zero and a rejected text look alike. The rows "0 against default
        // true" and "invalid gives default true" tell them apart.
        row("0", "0", false, false);
        row("0 against default true", "0", true, false);
        row("$0", "$0", false, false);
        row("empty", "", false, false);
        row("yes", "yes", false, false);
        row("true", "true", false, false);
        row("on", "on", false, false);
        row("1a", "1a", false, false);
        row("trailing blank", "\"1 \"", false, false);
        row("blank after the sign", "- 1", false, false);
        row("$", "$", false, false);
        row("0x", "0x", false, false);
        row("+", "+", false, false);
        row("-", "-", false, false);
        row("2147483648", "2147483648", false, false);
        row("-2147483649", "-2147483649", false, false);
        row("$100000000", "$100000000", false, false);
        row("x1", "x1", false, false);
        // A sign may stand before $, as in "-$1" above, but not before 0x.
        row("0x after a sign", "-0x1", false, false);
        row("0x after a blank", "\" 0x1\"", false, false);
        row("cut after 255 characters", zeros + "01", false, false);
        row("invalid gives default true", "yes", true, true);
        row("1.0", "1.0", false, false);
    }

    void readBool()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        Store("[Options]\nStayOnTop=" + text + "\n");
        QCOMPARE(iniFile_.ReadBool("Options", "StayOnTop", defaultValue), expected);
    }

    void missingKeyOrFileGivesDefault_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("defaultValue");
        // Other holds the opposite of the default, so a read that took the wrong key would fail.
        QTest::newRow("missing key") << QByteArray("[Options]\nOther=1\n") << false;
        QTest::newRow("missing key, default true") << QByteArray("[Options]\nOther=0\n") << true;
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("missing file, default true") << QByteArray() << true;
    }

    void missingKeyOrFileGivesDefault()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, defaultValue);
        // Empty contents stand for no file at all.
        if (!contents.isEmpty())
            Store(contents);
        QCOMPARE(iniFile_.ReadBool("Options", "StayOnTop", defaultValue), defaultValue);
    }

    void writeBoolGoesStraightToTheFile()
    {
        // No file exists yet, so this write has to create both the file and the section.
        iniFile_.WriteBool("Options", "StayOnTop", true);
        QCOMPARE(Stored(), QByteArray("[Options]\nStayOnTop=1\n"));
        QVERIFY(iniFile_.ReadBool("Options", "StayOnTop", false));

        Store("[Options]\nStayOnTop=1\n[Other]\nKept=yes\n");
        iniFile_.WriteBool("Options", "StayOnTop", false);
        QCOMPARE(Stored(), QByteArray("[Options]\nStayOnTop=0\n[Other]\nKept=yes\n"));

        // The object itself last wrote 0, so true here shows that the read goes to the file and
        // not to a remembered value.
        Store("[Options]\nStayOnTop=2\n");
        QVERIFY(iniFile_.ReadBool("Options", "StayOnTop", false));
    }

    void failedWriteRaisesErrorAndKeepsFile()
    {
        const QByteArray contents = "[Options]\nStayOnTop=0\n";
        Store(contents);
        // Root may write regardless of these bits, so the failure needs an ordinary user.
        QVERIFY(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup));

        // Stays empty if nothing is thrown, and the comparison below then fails.
        QString raised;
        try {
            iniFile_.WriteBool("Options", "StayOnTop", true);
        } catch (const std::exception& error) {
            raised = QString::fromUtf8(error.what());
        }
        // Comes before the checks, because a failed check returns at once and would skip it.
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);

        QCOMPARE(raised, QStringLiteral("Kann nicht nach ORBIPHON.INI schreiben"));
        QCOMPARE(Stored(), contents);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "TestIniFile.moc"
