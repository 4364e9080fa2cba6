/*
 * Checks where a window's frame is moved when too little of it lies on the monitors. Each row
 * gives a frame, the monitors and the expected top left corner; an empty Place means the frame
 * stays where it is.
 */
#include "desktop/OnScreen.h"

#include <QTest>

using Place = std::optional<QPoint>;
Q_DECLARE_METATYPE(Place)

class TestOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void placeBackOnScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<Place>("place");
        const QRect left(0, 0, 1280, 1024);
        const QRect right(1280, 0, 1280, 1024);
        QTest::newRow("fully on") << QRect(100, 100, 158, 168) << QList{left} << Place();
        // 1280 - 1201 = 79 of the 158 columns are on the monitor, exactly half.
        QTest::newRow("half on stays") << QRect(1201, 100, 158, 168) << QList{left} << Place();
        QTest::newRow("24 columns on: to the right edge")
            << QRect(1256, 380, 158, 168) << QList{left} << Place(QPoint(1122, 380));
        QTest::newRow("across two monitors stays")
            << QRect(1256, 380, 158, 168) << QList{left, right} << Place();
        // The corner is 1280 - 158 = 1122 and 1024 - 168 = 856.
        QTest::newRow("below and right: the corner")
            << QRect(1270, 1000, 158, 168) << QList{left} << Place(QPoint(1122, 856));
        // The right monitor ends at 2560, and 2560 - 158 = 2402.
        QTest::newRow("nearest of two")
            << QRect(3000, 500, 158, 168) << QList{left, right} << Place(QPoint(2402, 500));
        QTest::newRow("above the top: to the top")
            << QRect(300, -150, 158, 168) << QList{left} << Place(QPoint(300, 0));
        QTest::newRow("larger than the monitor: its corner")
            << QRect(-1000, -50, 1400, 1100) << QList{QRect(0, 0, 1024, 768)}
            << Place(QPoint(0, 0));
        QTest::newRow("no monitor") << QRect(0, 0, 10, 10) << QList<QRect>() << Place();
    }

    void placeBackOnScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, monitors);
        QFETCH(Place, place);
        // The leading colons reach the function under test, which this slot's own name hides.
        QCOMPARE(::placeBackOnScreen(frame, monitors), place);
    }
};

QTEST_APPLESS_MAIN(TestOnScreen)
#include "TestOnScreen.moc"
