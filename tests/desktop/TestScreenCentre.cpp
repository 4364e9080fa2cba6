/*
 * Checks the arithmetic that places a window in the middle of a screen and carries its frame's
 * margins from one device pixel ratio to another. Both functions under test work on plain values,
 * so the tables hold sizes, margins and rectangles and no window is opened.
 */
#include "desktop/ScreenCentre.h"

#include <QTest>

class TestScreenCentre : public QObject
{
    Q_OBJECT

private slots:
    void outerSizeIsCentredOnTheScreen_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("position");

        const QMargins none;
        const QMargins titleBar(4, 24, 4, 4);
        const QSize dialog(400, 300);
        // The room left over is halved on each axis: (1280 - 400) / 2 = 440 and (1024 - 300) / 2 =
        // 362.
        QTest::newRow("no frame") << dialog << none << QRect(0, 0, 1280, 1024) << QPoint(440, 362);
        // The outer size is centred, but the position is that of the client area inside it. The
        // outer height is 300 + 24 + 4 = 328, its top lies at (1024 - 328) / 2 = 348, and the
        // client begins 24 below, at 372.
        QTest::newRow("frame") << dialog << titleBar << QRect(0, 0, 1280, 1024) << QPoint(440, 372);
        QTest::newRow("uneven frame")
            << dialog << QMargins(10, 30, 2, 6) << QRect(0, 0, 1280, 1024) << QPoint(444, 374);
        QTest::newRow("second monitor to the right")
            << dialog << titleBar << QRect(1280, 0, 1920, 1080) << QPoint(2040, 400);
        // The screen's own corner is added, negative or not: -1920 + (1920 - 408) / 2 + 4 = -1160.
        QTest::newRow("monitor above and left of the origin")
            << dialog << titleBar << QRect(-1920, -200, 1920, 1080) << QPoint(-1160, 200);
        QTest::newRow("odd room rounds toward the corner")
            << dialog << none << QRect(0, 0, 1001, 601) << QPoint(300, 150);
        QTest::newRow("exactly the screen's size")
            << QSize(792, 572) << titleBar << QRect(100, 50, 800, 600) << QPoint(104, 74);
        // An axis without enough room starts at the screen's edge, so the left frame and title bar
        // stay visible. The other axis is still centred: (600 - 328) / 2 + 24 = 160.
        QTest::newRow("wider than the screen")
            << QSize(1000, 300) << titleBar << QRect(0, 0, 800, 600) << QPoint(4, 160);
        QTest::newRow("taller than the screen")
            << QSize(400, 700) << titleBar << QRect(0, 0, 800, 600) << QPoint(200, 24);
        QTest::newRow("larger than a monitor off the origin")
            << QSize(2000, 1500) << titleBar << QRect(1280, 100, 1024, 768) << QPoint(1284, 124);
    }

    void outerSizeIsCentredOnTheScreen()
    {
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, screen);
        QFETCH(QPoint, position);
        QCOMPARE(centredClientPosition(client, frame, screen), position);
    }

    void marginsGoToTheOtherRatio_data()
    {
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        QTest::addColumn<QMargins>("converted");

        const QMargins titleBar(4, 24, 4, 4);
        QTest::newRow("same ratio") << titleBar << 1.0 << 1.0 << titleBar;
        QTest::newRow("same fractional ratio")
            << QMargins(5, 27, 3, 1) << 1.25 << 1.25 << QMargins(5, 27, 3, 1);
        // A margin is multiplied by `from` and divided by `to`, which keeps its size in device
        // pixels: 24 at ratio 2 is 48 at ratio 1.
        QTest::newRow("2 to 1") << titleBar << 2.0 << 1.0 << QMargins(8, 48, 8, 8);
        QTest::newRow("1 to 2") << titleBar << 1.0 << 2.0 << QMargins(2, 12, 2, 2);
        QTest::newRow("1 to 2, halves round away from zero")
            << QMargins(5, 25, 3, 1) << 1.0 << 2.0 << QMargins(3, 13, 2, 1);
        QTest::newRow("1.25 to 1") << titleBar << 1.25 << 1.0 << QMargins(5, 30, 5, 5);
        QTest::newRow("1 to 1.5") << titleBar << 1.0 << 1.5 << QMargins(3, 16, 3, 3);
        // Each side is rounded on its own: 24 * 1.75 / 1.25 = 33.6 becomes 34, and 3 becomes 4.2
        // and then 4.
        QTest::newRow("1.75 to 1.25")
            << QMargins(5, 24, 3, 1) << 1.75 << 1.25 << QMargins(7, 34, 4, 1);
        QTest::newRow("no frame") << QMargins() << 1.5 << 1.0 << QMargins();
    }

    void marginsGoToTheOtherRatio()
    {
        QFETCH(QMargins, margins);
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        QFETCH(QMargins, converted);
        QCOMPARE(marginsAtRatio(margins, from, to), converted);
    }
};

QTEST_GUILESS_MAIN(TestScreenCentre)
#include "TestScreenCentre.moc"
