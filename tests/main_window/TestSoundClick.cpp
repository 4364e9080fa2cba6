/*
 * Checks which sound a click on the main window's picture requests, depending on the list file
 * beside the program. The function pointer sndPlaySound is turned to RecordSound for the whole
 * run, so requests are collected in a global list instead of being played. A test writes the list
 * file, clicks, and then compares the recorded requests or the texts of the message boxes. init()
 * empties the requests and cleanup() deletes the list file, so neither carries over to the next
 * test or data row.
 */
#include "main_window/Unit1.h"
#include "support/BoxWatcher.h"
#include "support/PinnedClock.h"
#include "support/TestMain.h"
#include "support/UniformCounts.h"
#include "system/MMSystem.h"
#include "system/Random.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace {
// What the handler hands over to the sound player, exactly.
struct Request
{
    // Holds its own copy of the characters, so the record does not depend on how long the caller
    // keeps its buffer.
    QByteArray name;
    unsigned flags;
};
QList<Request> requests;

void RecordSound(const char* name, unsigned flags)
{
    requests.append({name, flags});
}

constexpr TimeOfDay CreationTime{9, 30, 15, 420};
} // namespace

class TestSoundClick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        sndPlaySound = RecordSound;
        {
            const PinnedClock clock(CreationTime);
            Application->CreateForm(Form1);
            // Saved right after creation, before a click can move the generator on.
            stateAtCreation = randomState;
        }

        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanupTestCase() { sndPlaySound = systemSound; }

    void init() { requests.clear(); }

    void cleanup() { QFile::remove(listPath()); }

    void creationSetsTheGeneratorFromTheTimeOfDay()
    {
        {
            const PinnedClock clock(CreationTime);
            // Seeding again at the same pinned time must give the state saved in initTestCase(). A
            // seed taken from anything else would differ.
            Randomize();
        }
        QCOMPARE(stateAtCreation, randomState);
        // Zero is the start value of the member, so two states that were both left at zero do not
        // pass as a match.
        QVERIFY(stateAtCreation != 0);
    }

    void oneEntryPlaysOnEveryClick()
    {
        writeList("ding.wav\r\n");
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(names(), (QByteArrayList{"ding.wav", "ding.wav", "ding.wav"}));
        for (const Request& request : std::as_const(requests))
            QCOMPARE(request.flags, SND_ASYNC);
    }

    void entryIsHandedOverAsWritten()
    {
        // The literal is split after \xf6 because a hex escape takes in all hex digits that
        // follow, and the c of "ckchen" is one. The entry has blanks at both ends, a tab, a byte
        // outside ASCII and 316 bytes in all, and each of them must arrive.
        const QByteArray entry = " Gl\xf6"
                                 "ckchen\t" +
                                 QByteArray(300, 'x') + ".wav ";
        writeList(entry + "\n");
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(names(), QByteArrayList{entry});
    }

    void onlyLineEmptyHandsOverAnEmptyName()
    {
        // A line that is present but empty is a valid entry, unlike a file without any line, which
        // leads to an error box.
        writeList("\r\n");
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(names(), QByteArrayList{""});
    }

    void listIsReadAnewOnEveryClick()
    {
        writeList("first.wav\n");
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        writeList("second.wav\n");
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(names(), (QByteArrayList{"first.wav", "second.wav"}));
    }

    // Any uniform generator serves: over a few hundred clicks every line plays,
    // the last one too, each about as often as the others.
    void clicksPlayEveryLineAlike()
    {
        const QByteArrayList lines{"first", "second", "last"};
        writeList(lines.join('\n') + '\n');
        constexpr int Clicks = 300;
        for (int click = 0; click < Clicks; ++click)
            QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        const QByteArrayList played = names();
        QCOMPARE(played.size(), Clicks);
        for (qsizetype line = 0; line < lines.size(); ++line) {
            const qsizetype count = played.count(lines[line]);
            // Each of the three lines is expected about 100 times in 300 clicks; the bound leaves
            // room for chance.
            QVERIFY2(withinBinomialBound(count, Clicks, lines.size()),
                     qPrintable(countMessage(line, count, Clicks, lines.size())));
        }
    }

    void errorsReachTheBoxAndPlayNothing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString cannotOpen = QStringLiteral("Kann Datei %1 nicht öffnen.").arg(listPath());
        const QString outOfRange = QStringLiteral("Listenindex außerhalb des zulässigen Bereichs.");
        QTest::newRow("missing list") << false << QByteArray() << cannotOpen;
        QTest::newRow("empty list") << true << QByteArray() << outOfRange;
        // The 0x1A byte ends the text, so the list counts as empty although a line follows. The
        // literal is split here because the a would otherwise belong to the hex escape.
        QTest::newRow("text ends at once") << true
                                           << QByteArray("\x1a"
                                                         "a\r\n")
                                           << outOfRange;
        QTest::newRow("line too long") << true << QByteArray(4096, 'x') + "\n"
                                       << "Zeile zu lang.";
        // Each line is short and valid; it is their number, 16369, that must lead to the same
        // message as an empty list.
        QTest::newRow("too many lines") << true << QByteArray("a\n").repeated(16369) << outOfRange;
    }

    void errorsReachTheBoxAndPlayNothing()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (exists)
            writeList(content);
        // Set up before the click, because the texts are compared as soon as mouseClick() returns.
        BoxWatcher boxes;
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{message});
        QVERIFY(requests.isEmpty());
    }

private:
    // Beside the program, wherever the test runs from.
    static QString listPath()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/sounds.lst");
    }

    static void writeList(const QByteArray& content)
    {
        QFile list(listPath());
        // Opened without QIODevice::Text, so the line ends reach the file exactly as given.
        // Truncating keeps the tail of a longer earlier list out, and the file is closed on
        // return, before the caller clicks.
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(list.write(content), content.size());
    }

    static QByteArrayList names()
    {
        QByteArrayList names;
        for (const Request& request : std::as_const(requests))
            names.append(request.name);
        return names;
    }

    std::uint32_t stateAtCreation = 0;
};

ORBIPHON_TEST_MAIN(TestSoundClick)
#include "TestSoundClick.moc"
