/*
 * Draws from Random and counts the indices to check that they are evenly spread, in range and
 * complete, then checks how Randomize seeds from the clock. The generator's state is the global
 * randomState, shared by all the tests. A test that needs a known start therefore sets it,
 * directly or through a pinned clock.
 */
#include "support/PinnedClock.h"
#include "support/UniformCounts.h"
#include "system/Random.h"

#include <QTest>
#include <set>

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    // Any uniform generator serves; every index comes about as often.
    void indicesComeAlike_data()
    {
        QTest::addColumn<int>("range");
        for (const int range : {2, 3, 10, 100})
            QTest::addRow("%d", range) << range;
    }

    void indicesComeAlike()
    {
        QFETCH(int, range);
        // The draws grow with the range, so the expected count per index stays 300: range 10 makes
        // 3000 draws.
        const qsizetype draws = 300 * range;
        QList<qsizetype> counts(range);
        for (qsizetype draw = 0; draw < draws; ++draw)
            ++counts[Random(range)];
        for (int index = 0; index < range; ++index)
            QVERIFY2(withinBinomialBound(counts[index], draws, range),
                     qPrintable(countMessage(index, counts[index], draws, range)));
    }

    void noEntriesGiveIndexZero()
    {
        for (int draw = 0; draw < 3; ++draw)
            QCOMPARE(Random(0), 0);
    }

    void everyIndexIsReachable_data()
    {
        QTest::addColumn<int>("range");
        for (const int range : {1, 2, 3, 7, 255, 16368})
            QTest::addRow("%d", range) << range;
    }

    void everyIndexIsReachable()
    {
        QFETCH(int, range);
        // Earlier draws have moved the shared state, so each row starts again from 0.
        randomState = 0;
        std::set<int> seen;
        // Far more draws than collecting every index takes; only ends the loop.
        for (long draw = 0; draw < 1000L * range && std::ssize(seen) < range; ++draw) {
            const int index = Random(range);
            QVERIFY2(index >= 0 && index < range, qPrintable(QString::number(index)));
            seen.insert(index);
        }
        QCOMPARE(std::ssize(seen), range);
    }

    void randomizeStartsFromTheTimeOfDay()
    {
        PinnedClock clock({13, 45, 30, 990});
        Randomize();
        const std::uint32_t before = randomState;
        // The clock has not moved, so a seed that mixed in the old state would show up as a
        // difference here.
        Randomize();
        QCOMPARE(randomState, before);
        clock.set({13, 45, 31, 0});
        Randomize();
        QVERIFY(randomState != before);
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "TestRandom.moc"
