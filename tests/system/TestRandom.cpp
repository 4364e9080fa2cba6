/*
 * Checks the random number generator through its shared state, randomState, which the tests set
 * directly or let Randomize() derive from the clock. Random() draws an index below the given range
 * and moves the state on, so one starting state fixes the whole sequence after it. Each test
 * therefore sets the state before it draws, and none relies on what another left behind.
 */
#include "support/PinnedClock.h"
#include "system/Random.h"

#include <QTest>
#include <set>

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    void knownStateGivesKnownIndices_data()
    {
        QTest::addColumn<quint32>("state");
        QTest::addColumn<int>("range");
        QTest::addColumn<QList<int>>("indices");
        QTest::newRow("ten entries") << 0x12345678u << 10 << QList<int>{7, 4, 8, 9, 8, 8, 6, 7};
        QTest::newRow("full list") << 0x12345678u << 16368 << QList<int>{13002, 7800, 13915, 15496};
        QTest::newRow("state zero") << 0u << 3 << QList<int>{0, 0, 2, 0, 0, 2};
        QTest::newRow("state taken as unsigned")
            << 0xffffffffu << 1000 << QList<int>{968, 201, 519, 132};
        // An empty range gives index 0 instead of failing, so a caller must not use the result as
        // an index into an empty list.
        QTest::newRow("no entries") << 0x12345678u << 0 << QList<int>{0, 0};
    }

    void knownStateGivesKnownIndices()
    {
        QFETCH(quint32, state);
        QFETCH(int, range);
        QFETCH(QList<int>, indices);
        randomState = state;
        QList<int> drawn;
        for (qsizetype draw = 0; draw < indices.size(); ++draw)
            drawn.append(Random(range));
        QCOMPARE(drawn, indices);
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
        randomState = 0;
        std::set<int> seen;
        // Far more draws than collecting every index takes; only ends the loop.
        for (long draw = 0; draw < 1000L * range && std::ssize(seen) < range; ++draw) {
            const int index = Random(range);
            // With each index inside the range, a set that has grown to the size of the range must
            // hold every index once.
            QVERIFY2(index >= 0 && index < range, qPrintable(QString::number(index)));
            seen.insert(index);
        }
        QCOMPARE(std::ssize(seen), range);
    }

    void randomizeStartsFromTheTimeOfDay()
    {
        // The clock has to stand still here: two calls at the same time of day must give the same
        // state.
        PinnedClock clock({13, 45, 30, 990});
        Randomize();
        const std::uint32_t before = randomState;
        Randomize();
        QCOMPARE(randomState, before);
        // Only 10 ms later than 13:45:30.990, yet the state must differ.
        clock.set({13, 45, 31, 0});
        Randomize();
        QVERIFY(randomState != before);
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "TestRandom.moc"
