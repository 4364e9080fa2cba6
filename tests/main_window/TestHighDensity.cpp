/*
 * Checks, at a scale factor of 2, that both windows come out at twice their logical size and that
 * the badge shown in each is the picture made for that density. The forms are created and shown
 * once, then the two data-driven tests grab a window or its badge and compare device pixels. Their
 * data functions read the form pointers, so they depend on initTestCase() having run first.
 */
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "support/TestMain.h"

#include <QImage>

// Run at a scale factor of 2: every window pixel becomes 2 × 2 device pixels.
class TestHighDensity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        createForms();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
    }

    void windowsScale_data()
    {
        QTest::addColumn<QWidget*>("window");
        QTest::addColumn<QSize>("devicePixels");
        // Twice the logical size in each direction: the panel's 156 × 143 becomes 312 × 286.
        QTest::newRow("panel") << static_cast<QWidget*>(Form1) << QSize(312, 286);
        QTest::newRow("dialog") << static_cast<QWidget*>(Form2) << QSize(534, 648);
    }

    void windowsScale()
    {
        QFETCH(QWidget*, window);
        QFETCH(QSize, devicePixels);
        const QPixmap shot = window->grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), devicePixels);
    }

    void badgeIsItsPictureForTheScale_data()
    {
        QTest::addColumn<TImage*>("badge");
        QTest::newRow("panel") << Form1->Image1;
        QTest::newRow("dialog") << dialog()->Image1;
    }

    // Drawn from the picture prepared for twice the density, not the one for
    // scale 1 enlarged.
    void badgeIsItsPictureForTheScale()
    {
        QFETCH(TImage*, badge);
        const QImage prepared =
            QImage(QStringLiteral(":/badge@2x.png")).convertToFormat(QImage::Format_RGB32);
        // Both images go through the same 32-bit format, so a difference in storage or alpha does
        // not count as a different pixel.
        const QImage shown = badge->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A picture that failed to load would be 0 × 0 and stop here.
        QCOMPARE(prepared.size(), QSize(152, 166));
        // Equal sizes also keep the pixel() calls below within both images.
        QCOMPARE(shown.size(), prepared.size());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != prepared.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is %3, picture has %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shown.pixel(x, y), 8, 16)
                                         .arg(prepared.pixel(x, y), 8, 16)));
    }
};

ORBIPHON_TEST_MAIN(TestHighDensity)
#include "TestHighDensity.moc"
