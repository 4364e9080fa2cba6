/*
 * Checks which control reports a click when the mouse is used on a form and the controls on it. Qt
 * Test runs init before each test function, so every test starts with a new form and with signal
 * spies at zero. The tests then send mouse events to a widget or through the window and compare
 * the counts of both spies, so that a click reaching the wrong receiver shows as well.
 */
#include "controls/Form.h"
#include "controls/Gauge.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "support/ApplicationTestMain.h"

#include <QSignalSpy>

// A form with a picture, a text and a meter, as the panel has them.
class TestClicks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<TForm>();
        form->resize(156, 143);
        // The form is the parent and owns the three controls; the raw pointers stay valid only
        // until the next init replaces it.
        image = new TImage(form.get());
        image->setGeometry(40, 8, 76, 83);
        label = new TLabel(form.get());
        label->setGeometry(6, 96, 144, 16);
        gauge = new TGauge(form.get());
        gauge->setGeometry(6, 120, 145, 16);
        form->show();
        // The window must be on screen before events are sent; if it does not appear, the test
        // function is not run.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        imageClicks = std::make_unique<QSignalSpy>(image, &TImage::Click);
        formClicks = std::make_unique<QSignalSpy>(form.get(), &TForm::Click);
    }

    void clickOnPictureReachesOnlyThePicture()
    {
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(imageClicks->count(), 1);
        QCOMPARE(formClicks->count(), 0);
    }

    void clickOnFreeSurfaceReachesTheForm()
    {
        // (3, 3) is left of and above all three controls, so it hits the bare form.
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(formClicks->count(), 1);
        QCOMPARE(imageClicks->count(), 0);
    }

    void clicksOnTextAndMeterGoNowhere()
    {
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseClick(gauge, Qt::LeftButton);
        QCOMPARE(formClicks->count(), 0);
        QCOMPARE(imageClicks->count(), 0);
    }

    void pressReleasedOutsideIsNoClick()
    {
        QTest::mousePress(image, Qt::LeftButton);
        // The position counts from the picture's own corner, so x = -5 lies just outside its left
        // edge.
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(-5, 40));
        QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(3, 3));
        // The picture covers x 40 to 115 and y 8 to 90 of the form, so (60, 40) is inside it.
        QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(60, 40)); // over the picture
        QCOMPARE(imageClicks->count(), 0);
        QCOMPARE(formClicks->count(), 0);
    }

    void doubleClickIsOneClick()
    {
        DoubleClick(image, image->rect().center());
        DoubleClick(form.get(), QPoint(3, 3));
        QCOMPARE(imageClicks->count(), 1);
        QCOMPARE(formClicks->count(), 1);
    }

    void otherButtonsDoNotClick()
    {
        QTest::mouseClick(image, Qt::RightButton);
        QTest::mouseClick(form.get(), Qt::MiddleButton, {}, QPoint(3, 3));
        QCOMPARE(imageClicks->count(), 0);
        QCOMPARE(formClicks->count(), 0);
    }

private:
    // Through the window, so that Qt itself turns the second press into a double click.
    void DoubleClick(QWidget* control, QPoint at)
    {
        // The window expects form coordinates: the picture's centre (37, 41) becomes (77, 49),
        // while a point of the form itself stays as it is.
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {},
                           control->mapTo(form.get(), at));
    }

    std::unique_ptr<TForm> form;
    TImage* image = nullptr;
    TLabel* label = nullptr;
    TGauge* gauge = nullptr;
    std::unique_ptr<QSignalSpy> imageClicks;
    std::unique_ptr<QSignalSpy> formClicks;
};

ORBIPHON_TEST_MAIN(TestClicks)
#include "TestClicks.moc"
