/*
 * Feeds made-up kernel memory figures to SystemHeapInfo and systemMemoryAmounts and checks the
 * percentages and amounts they return. Each test except the last creates a MemInfoFixture, which
 * redirects the reader to a temporary file, and then calls the reader on a record prefilled with
 * known values. The prefilled values show whether a failed reading left the record alone. Some
 * tests change the file between calls, because the reader keeps state from one reading to the
 * next.
 */
#include "support/MemInfoFixture.h"
#include "system/HeapInfo.h"

#include <QTest>

namespace {

// The record as a previous tick left it.
constexpr SYSHEAPINFO Previous{12, 55, 66, 7, 8};

// Compares all five fields, so a reading that touches more than the two percentages is noticed.
bool operator==(const SYSHEAPINFO& a, const SYSHEAPINFO& b)
{
    return a.dwSize == b.dwSize && a.wUserFreePercent == b.wUserFreePercent &&
           a.wGDIFreePercent == b.wGDIFreePercent && a.hUserSegment == b.hUserSegment &&
           a.hGDISegment == b.hGDISegment;
}

} // namespace

class TestHeapInfo : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the file's text, whether the reading must succeed, and the free percentages
    // of memory and swap. Where `read` is false the two numbers are only fillers and are not
    // compared.
    void figuresGiveThePercentages_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("gdi");

        // Percentages are cut off, not rounded: 10277736 of 16314452 is 62.998 and gives 62, and
        // 1887433 of 2097148 falls just short of 90 and gives 89.
        QTest::newRow("with swap") << QByteArray("MemTotal:       16314452 kB\n"
                                                 "MemFree:         1051336 kB\n"
                                                 "MemAvailable:   10277736 kB\n"
                                                 "Buffers:          712420 kB\n"
                                                 "Cached:          8601624 kB\n"
                                                 "SwapCached:        12544 kB\n"
                                                 "SwapTotal:       2097148 kB\n"
                                                 "SwapFree:        1887433 kB\n"
                                                 "Shmem:            660112 kB\n"
                                                 "SReclaimable:     602528 kB\n"
                                                 "HugePages_Total:       0\n")
                                   << true << 62 << 89;
        // A swap total of zero counts as 100 percent free instead of dividing by zero. Memory is
        // 2885132 of 4028776, or 71.6, which gives 71; MemFree has no part in it when MemAvailable
        // is there.
        QTest::newRow("without swap") << QByteArray("MemTotal:        4028776 kB\n"
                                                    "MemFree:          211044 kB\n"
                                                    "MemAvailable:    2885132 kB\n"
                                                    "SwapTotal:             0 kB\n"
                                                    "SwapFree:              0 kB\n")
                                      << true << 71 << 100;
        // Fields are found by name, not by position: 300 of 1000 gives 30, and 250 of 1000 gives
        // 25.
        QTest::newRow("fields in another order")
            << QByteArray("SwapFree:  250 kB\nMemAvailable: 300 kB\nSwapTotal: 1000 kB\n"
                          "MemTotal: 1000 kB\n")
            << true << 30 << 25;
        // Free + Buffers + Cached - Shmem + SReclaimable = 5000 + 1000 + 3000 - 500 + 700
        QTest::newRow("kernel without MemAvailable") << QByteArray("MemTotal:   16000 kB\n"
                                                                   "MemFree:     5000 kB\n"
                                                                   "Buffers:     1000 kB\n"
                                                                   "Cached:      3000 kB\n"
                                                                   "SwapTotal:      0 kB\n"
                                                                   "SwapFree:       0 kB\n"
                                                                   "Shmem:        500 kB\n"
                                                                   "SReclaimable: 700 kB\n")
                                                     << true << 57 << 100;
        // Nothing is capped at 100: 150 of 100 kB comes out as 150.
        QTest::newRow("more free than total passes through")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 150 kB\nSwapTotal: 100 kB\n"
                          "SwapFree: 160 kB\n")
            << true << 150 << 160;

        // The memory figures alone would give 30 percent, but a reading succeeds or fails as a
        // whole.
        QTest::newRow("no swap figures")
            << QByteArray("MemTotal: 1000 kB\nMemAvailable: 300 kB\n") << false << 0 << 0;
        QTest::newRow("no MemTotal") << QByteArray("MemAvailable: 300 kB\nSwapTotal: 0 kB\n"
                                                   "SwapFree: 0 kB\n")
                                     << false << 0 << 0;
        // The sum that replaces MemAvailable needs all of its parts; a missing SReclaimable is not
        // taken as zero.
        QTest::newRow("old kernel without SReclaimable")
            << QByteArray("MemTotal: 16000 kB\nMemFree: 5000 kB\nBuffers: 1000 kB\n"
                          "Cached: 3000 kB\nShmem: 500 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        // Unlike a swap total of zero, a memory total of zero makes the reading fail.
        QTest::newRow("MemTotal zero") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n"
                                                     "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
                                       << false << 0 << 0;
        QTest::newRow("not a number") << QByteArray("MemTotal: lots kB\nMemAvailable: 300 kB\n"
                                                    "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
                                      << false << 0 << 0;
        // The digits must be set apart from the unit: "1000kB" is refused, not read as 1000.
        QTest::newRow("number run into text")
            << QByteArray("MemTotal: 1000kB\nMemAvailable: 300 kB\nSwapTotal: 0 kB\n"
                          "SwapFree: 0 kB\n")
            << false << 0 << 0;
        // Each bound of what the record and the sums can hold, from just inside
        // and just outside.
        QTest::newRow("largest percentage of 16 bits")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 65535 kB\nSwapTotal: 100 kB\n"
                          "SwapFree: 65535 kB\n")
            << true << 65535 << 65535;
        // 65536 percent would wrap to 0 in the record's 16 bits, so the reading must fail instead.
        QTest::newRow("percentage beyond 16 bits")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 65536 kB\nSwapTotal: 0 kB\n"
                          "SwapFree: 0 kB\n")
            << false << 0 << 0;
        // Memory is a plain 50 percent here, but the swap figure alone makes the reading fail, and
        // the valid half must not be stored either.
        QTest::newRow("swap percentage beyond 16 bits")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 50 kB\nSwapTotal: 100 kB\n"
                          "SwapFree: 65536 kB\n")
            << false << 0 << 0;
        // 2^47 of 2^48 gives 50. Even multiplied by 100, 2^48 stays well within 64 bits.
        QTest::newRow("largest plausible figure, 2^48")
            << QByteArray("MemTotal: 281474976710656 kB\nMemAvailable: 140737488355328 kB\n"
                          "SwapTotal: 281474976710656 kB\nSwapFree: 281474976710656 kB\n")
            << true << 50 << 100;
        // Refused for its size alone: the percentage itself would be a harmless 0.
        QTest::newRow("figure just beyond 2^48")
            << QByteArray("MemTotal: 281474976710657 kB\nMemAvailable: 300 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        QTest::newRow("swap figure just beyond 2^48")
            << QByteArray("MemTotal: 1000 kB\nMemAvailable: 300 kB\n"
                          "SwapTotal: 281474976710657 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        // Still fits an unsigned 64-bit number, so it is the 2^48 limit that must catch it, not
        // the parsing.
        QTest::newRow("largest 64-bit figure")
            << QByteArray("MemTotal: 18446744073709551615 kB\nMemAvailable: 300 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        // This is 2^64, which would wrap to 0 in unsigned 64-bit arithmetic; the overflow has to
        // be noticed while the digits are read.
        QTest::newRow("figure just beyond 64 bits")
            << QByteArray("MemTotal: 18446744073709551616 kB\nMemAvailable: 300 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        // Goes on for several digits after the overflow, where a wrapped value could look
        // plausible again.
        QTest::newRow("figure far beyond 64 bits")
            << QByteArray("MemTotal: 99999999999999999999999 kB\nMemAvailable: 300 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        // Free + Buffers + Cached + SReclaimable = 9700, all of it shared or one more.
        QTest::newRow("old kernel, all of it shared")
            << QByteArray("MemTotal: 16000 kB\nMemFree: 5000 kB\nBuffers: 1000 kB\n"
                          "Cached: 3000 kB\nShmem: 9700 kB\nSReclaimable: 700 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << true << 0 << 100;
        // One more than the 9700 kB it is taken from: the difference would be -1, or a huge number
        // if unsigned, so the reading fails.
        QTest::newRow("old kernel, more shared than there is")
            << QByteArray("MemTotal: 16000 kB\nMemFree: 5000 kB\nBuffers: 1000 kB\n"
                          "Cached: 3000 kB\nShmem: 9701 kB\nSReclaimable: 700 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << false << 0 << 0;
        // The length is given because the text holds zero bytes, at which a plain conversion would
        // stop; 16 counts the literal's closing zero too. The literal is split after "\x7f"
        // because the E that follows is a hex digit and would join the escape.
        QTest::newRow("binary garbage") << QByteArray("\x7f"
                                                      "ELF\x02\x01\x01\0\0\0:::\n\n",
                                                      16)
                                        << false << 0 << 0;
        // The file exists but has no bytes, unlike in missingFileLeavesTheRecord, where there is
        // no file.
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0;
    }

    void figuresGiveThePercentages()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(bool, read);
        QFETCH(int, user);
        QFETCH(int, gdi);
        // Has to exist before the reader is called, since it redirects the path.
        const MemInfoFixture fixture;
        fixture.write(meminfo);

        SYSHEAPINFO info = Previous;
        QCOMPARE(SystemHeapInfo(&info), read);
        // Built from the same starting record, so after a success the other three fields must be
        // unchanged, and after a failure the whole record.
        SYSHEAPINFO expected = Previous;
        if (read) {
            expected.wUserFreePercent = static_cast<std::uint16_t>(user);
            expected.wGDIFreePercent = static_cast<std::uint16_t>(gdi);
        }
        QVERIFY(info == expected);
    }

    // Readings follow one another on the open file; a figure that grows by a
    // digit, a line put in or taken out must still be read right.
    void linesThatMoveBetweenReadingsAreFound_data()
    {
        // Each row lists the file's successive contents and the percentages expected after each;
        // -1 stands for a reading that must fail.
        QTest::addColumn<QByteArrayList>("readings");
        QTest::addColumn<QList<int>>("user");
        QTest::addColumn<QList<int>>("gdi");
        // Every field there, as the kernel writes them.
        const QByteArray head = "MemTotal: 1000 kB\nMemFree: 1 kB\n";
        const QByteArray rest = "Buffers: 1 kB\nCached: 2 kB\nSwapTotal: 1000 kB\n"
                                "SwapFree: 500 kB\nShmem: 3 kB\nSReclaimable: 4 kB\n";
        // MemFree grows from "1" to "10", which moves the lines after it by one byte.
        QTest::newRow("figure grows a digit")
            << QByteArrayList{head + "MemAvailable: 300 kB\n" + rest,
                              "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 400 kB\n" + rest}
            << QList<int>{30, 40} << QList<int>{50, 50};
        // The new first line pushes the others down by its 12 bytes.
        QTest::newRow("line put in before")
            << QByteArrayList{head + "MemAvailable: 300 kB\n" + rest,
                              "Extra: 7 kB\n" + head + "MemAvailable: 600 kB\n" + rest}
            << QList<int>{30, 60} << QList<int>{50, 50};
        // MemAvailable moves from third to first place, so the two lines that were ahead of it
        // move as well.
        QTest::newRow("lines swap places") << QByteArrayList{head + "MemAvailable: 300 kB\n" + rest,
                                                             "MemAvailable: 700 kB\n" + head + rest}
                                           << QList<int>{30, 70} << QList<int>{50, 50};
        // The lines keep their places, so a remembered offset must still be checked against the
        // name. Without MemAvailable the sum applies: 1 + 1 + 2 - 3 + 4 = 5 kB of 1000, which is
        // cut to 0 percent. That is a successful reading, not a failed one.
        QTest::newRow("same offsets, a name changed")
            << QByteArrayList{head + "MemAvailable: 300 kB\n" + rest,
                              head + "MemAvailablX: 300 kB\n" + rest}
            << QList<int>{30, 0} << QList<int>{50, 50};
        // An unreadable MemAvailable is treated like a missing one, so the second reading falls
        // back to the same 5 kB and gives 0. The third shows that the field is picked up again
        // once it is readable: 350 of 1000 gives 35.
        QTest::newRow("figure turns to garbage")
            << QByteArrayList{head + "MemAvailable: 300 kB\n" + rest,
                              head + "MemAvailable: 3x0 kB\n" + rest,
                              head + "MemAvailable: 350 kB\n" + rest}
            << QList<int>{30, 0, 35} << QList<int>{50, 50, 50};
        // The second content ends inside the first line, before the places where the other fields
        // were found, and the reading must fail.
        QTest::newRow("file shrinks below an offset")
            << QByteArrayList{head + "MemAvailable: 300 kB\n" + rest, "MemTotal: 1"}
            << QList<int>{30, -1} << QList<int>{50, -1};
    }

    void linesThatMoveBetweenReadingsAreFound()
    {
        QFETCH(QByteArrayList, readings);
        QFETCH(QList<int>, user);
        QFETCH(QList<int>, gdi);
        // One fixture serves all readings of a row, so the path stays the same and the reader can
        // carry its state from one to the next.
        const MemInfoFixture fixture;
        for (qsizetype reading = 0; reading < readings.size(); ++reading) {
            // Rewritten in place, as the kernel's file stays the same file.
            fixture.write(readings[reading]);
            // A fresh record for each reading, so that no percentage from the one before can pass
            // for a new one.
            SYSHEAPINFO info = Previous;
            QCOMPARE(SystemHeapInfo(&info), user[reading] >= 0);
            if (user[reading] >= 0) {
                QCOMPARE(info.wUserFreePercent, user[reading]);
                QCOMPARE(info.wGDIFreePercent, gdi[reading]);
            }
        }
    }

    // Amounts are in kB, in the order available memory, total memory, free swap, total swap.
    void amountsComeFromTheSameFigures_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QList<qulonglong>>("amounts");
        QTest::newRow("with swap") << QByteArray("MemTotal: 16000 kB\nMemAvailable: 9000 kB\n"
                                                 "SwapTotal: 2000 kB\nSwapFree: 500 kB\n")
                                   << true << QList<qulonglong>{9000, 16000, 500, 2000};
        // 5000 + 1000 + 3000 - 500 + 700 = 9200 kB available. Missing swap shows as two zeros
        // here, where the percentage would be 100.
        QTest::newRow("kernel without MemAvailable")
            << QByteArray("MemTotal: 16000 kB\nMemFree: 5000 kB\nBuffers: 1000 kB\n"
                          "Cached: 3000 kB\nShmem: 500 kB\nSReclaimable: 700 kB\n"
                          "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
            << true << QList<qulonglong>{9200, 16000, 0, 0};
        // 1 to 4 are the values the test puts in beforehand: a failed reading must leave them
        // there.
        QTest::newRow("no swap figures") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 300 kB\n")
                                         << false << QList<qulonglong>{1, 2, 3, 4};
        QTest::newRow("no MemTotal") << QByteArray("MemAvailable: 300 kB\nSwapTotal: 0 kB\n"
                                                   "SwapFree: 0 kB\n")
                                     << false << QList<qulonglong>{1, 2, 3, 4};
    }

    // The amounts of the meter's tooltip, read as the percentages are.
    void amountsComeFromTheSameFigures()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(bool, read);
        QFETCH(QList<qulonglong>, amounts);
        const MemInfoFixture fixture;
        fixture.write(meminfo);

        // Four different values, so that a field left unset or swapped with another shows up.
        MemoryAmounts found{1, 2, 3, 4};
        QCOMPARE(systemMemoryAmounts(&found), read);
        // The extra parentheses keep the macro from taking the commas between the braces as
        // separators of its own arguments.
        QCOMPARE((QList<qulonglong>{found.availableMemory, found.totalMemory, found.freeSwap,
                                    found.totalSwap}),
                 amounts);
    }

    void missingFileLeavesTheRecord()
    {
        // Nothing is written, so the path leads to no file.
        const MemInfoFixture fixture;
        SYSHEAPINFO info = Previous;
        QVERIFY(!SystemHeapInfo(&info));
        QVERIFY(info == Previous);
    }

    void unreadableFileIsOpenedAfreshLater()
    {
        const MemInfoFixture fixture;
        // A folder at the path cannot be read as a file, whether or not opening it succeeds.
        fixture.makeFolder();
        SYSHEAPINFO info = Previous;
        QVERIFY(!SystemHeapInfo(&info));

        fixture.remove();
        // A regular file now takes the folder's place under the same path. A reader that held on
        // to the result of its first try would go on failing.
        fixture.write("MemTotal: 1000 kB\nMemAvailable: 420 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
        QVERIFY(SystemHeapInfo(&info));
        // 420 of 1000 kB gives 42, and a swap total of zero gives 100 below.
        QCOMPARE(info.wUserFreePercent, 42);
        QCOMPARE(info.wGDIFreePercent, 100);
    }

    // Uses no fixture, so it reads the machine's own figures and needs a kernel that provides
    // them. They differ from run to run, so only their range is checked.
    void readsTheRunningKernel()
    {
        SYSHEAPINFO info = Previous;
        QVERIFY(SystemHeapInfo(&info));
        QVERIFY(info.wUserFreePercent <= 100);
        QVERIFY(info.wGDIFreePercent <= 100);
    }
};

// Runs without a GUI application object, so these tests need no display.
QTEST_GUILESS_MAIN(TestHeapInfo)
#include "TestHeapInfo.moc"
