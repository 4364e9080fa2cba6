#include "controls/Timer.h"
#include "support/ApplicationTestMain.h"
#include "support/PinnedClock.h"

#include <QElapsedTimer>
#include <QSignalSpy>

class TestTimer : public QObject
{
    Q_OBJECT

private slots:
    void nextTickFallsOnTheNextWholeInterval_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<qint64>("now"); // milliseconds since the epoch
        QTest::addColumn<int>("delay");
        // 24 December 2026, 10:00:00 and 23:59:59 UTC.
        const qint64 morning = 1798106400000LL;
        const qint64 lastSecond = 1798156799000LL;
        // Exactly on a boundary the answer is a full interval, never 0, which would tick twice at
        // once.
        QTest::newRow("on a full second") << 1000 << morning << 1000;
        QTest::newRow("within a second") << 1000 << morning + 374 << 626;
        QTest::newRow("last millisecond") << 1000 << morning + 999 << 1;
        QTest::newRow("before midnight") << 1000 << lastSecond + 995 << 5;
        // 873 is 373 past the last half second, and 500 - 373 = 127.
        QTest::newRow("half seconds") << 500 << morning + 873 << 127;
    }

    void nextTickFallsOnTheNextWholeInterval()
    {
        QFETCH(int, interval);
        QFETCH(qint64, now);
        QFETCH(int, delay);
        QCOMPARE(nextTickDelay(interval, now), delay);
    }

    // Timed by the real clock while the pinned one stands still; each gap lies
    // far from what a timer that ignored the clock would take.
    void firstTickAfterOneIntervalThenOnTheClock()
    {
        PinnedClock clock({10, 0, 0, 900});
        TTimer timer;
        QElapsedTimer sinceLast;
        QList<qint64> gaps;
        connect(&timer, &TTimer::Timer, &timer, [&] { gaps << sinceLast.restart(); });
        QSignalSpy ticks(&timer, &TTimer::Timer);

        timer.SetInterval(1000);
        sinceLast.start();
        timer.SetEnabled(true);
        QVERIFY(ticks.wait(10000));
        // The second on the next full second of the clock, 100 ms on; the
        // clock is set meanwhile, and the third goes by it, 500 ms on.
        clock.set({10, 0, 42, 500});
        QVERIFY(ticks.wait(10000));
        QVERIFY(ticks.wait(10000));

        QCOMPARE(gaps.size(), 3);
        QCOMPARE_GE(gaps[0], 995);
        QCOMPARE_GE(gaps[1], 95);
        QCOMPARE_LT(gaps[1], 700);
        QCOMPARE_GE(gaps[2], 495);
        QCOMPARE_LT(gaps[2], 900);
    }

    void handlerCanStopTheTimer()
    {
        TTimer timer;
        // Stops the timer in the middle of its own tick. Planning the next tick must not start it
        // again.
        connect(&timer, &TTimer::Timer, &timer, [&timer] { timer.SetEnabled(false); });
        QSignalSpy ticks(&timer, &TTimer::Timer);
        timer.SetInterval(10);
        timer.SetEnabled(true);
        QVERIFY(ticks.wait(10000));
        QVERIFY(!timer.findChild<QTimer*>()->isActive());
    }
};

ORBIPHON_TEST_MAIN(TestTimer)
#include "TestTimer.moc"
