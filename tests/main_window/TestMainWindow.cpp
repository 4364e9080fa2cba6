/*
 * Pins down the look of the main window: its start values, title, frame, colours, control
 * positions and a size that cannot be changed. initTestCase() checks the start values between
 * creation and the first run of the event loop, then shows the window. The other tests share this
 * one Form1, and the resizing test waits until the size is restored before it ends.
 */
#include "main_window/Unit1.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application->CreateForm(Form1);
        // Checked before the event loop runs, so no tick can have come yet.
        StartsAtMidnightAndFullMeter();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void titleFrameAndSize()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Orbiphon"));
        QCOMPARE(Form1->size(), QSize(156, 143));
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(Form1->palette().color(QPalette::Window), QColor(Qt::black));
    }

    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Image1") << "Image1" << QRect(40, 8, 76, 83);
        QTest::newRow("Label1") << "Label1" << QRect(6, 92, 144, 24);
        QTest::newRow("Gauge1") << "Gauge1" << QRect(6, 120, 145, 16);
    }

    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // The lookup goes by object name, so a renamed control gives null and stops at the next
        // line instead of being dereferenced.
        auto* control = Form1->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void sizeSnapsBack_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(300, 250);
        QTest::newRow("smaller") << QSize(60, 40);
        // The height is already the right 143 here, so the width alone must bring about the
        // correction.
        QTest::newRow("only wider") << QSize(200, 143);
    }

    void sizeSnapsBack()
    {
        QFETCH(QSize, size);
        Form1->resize(size);
        // Polled, so that it passes whether the size is corrected within resize() or only by a
        // later event.
        LET_QTRY_NARROW(QTRY_COMPARE(Form1->size(), QSize(156, 143)));
    }

private:
    static void StartsAtMidnightAndFullMeter()
    {
        QCOMPARE(Form1->Label1->text(), QStringLiteral("00:00:00"));
        QVERIFY(Form1->Label1->font().bold());
        // pixelSize() is -1 for a font sized in points, so this also requires a size given in
        // pixels.
        QCOMPARE(Form1->Label1->font().pixelSize(), 13);
        QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(Form1->Label1->alignment(), Qt::AlignCenter);
        QCOMPARE(Form1->Gauge1->Progress(), 100);
        QCOMPARE(Form1->Image1->pixmap().size(), QSize(76, 83));
    }
};

ORBIPHON_TEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
