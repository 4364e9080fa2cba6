/*
 * Checks that a timer's ticks fall on whole multiples of its interval by the clock. The arithmetic
 * is tested alone through nextTickDelay; the timer itself is then run with a pinned clock, and the
 * delay it has planned is read from the QTimer among its children.
 */
#include "controls/Timer.h"
#include "support/ApplicationTestMain.h"
#include "support/PinnedClock.h"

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

    void firstTickAfterOneIntervalThenOnTheClock()
    {
        PinnedClock clock({10, 0, 0, 374});
        TTimer timer;
        auto* schedule = timer.findChild<QTimer*>();
        QVERIFY(schedule);
        QSignalSpy ticks(&timer, &TTimer::Timer);

        timer.SetInterval(1000);
        timer.SetEnabled(true);
        // The first delay is the plain interval, although the clock stands at 374 ms.
        QCOMPARE(schedule->interval(), 1000);

        QVERIFY(ticks.wait(10000));
        QCOMPARE(schedule->interval(), 626);

        // The clock was set meanwhile: the next tick goes by it.
        clock.set({10, 0, 42, 918});
        QVERIFY(ticks.wait(10000));
        // 1000 - 918 = 82, taken from the new time and not from the 626 planned before.
        QCOMPARE(schedule->interval(), 82);
        QVERIFY(schedule->isActive());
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
