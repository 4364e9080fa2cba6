#include "options_dialog/Unit2.h"
#include "support/TestMain.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <functional>

namespace {
QImage Shot(QWidget* control)
{
    return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A rectangle of the control in the device pixels of its shot.
QRect DevicePixels(const QRect& area, const QWidget* control)
{
    const qreal ratio = control->devicePixelRatioF();
    return QRect(area.topLeft() * ratio, area.size() * ratio);
}

// The pixels in `area` whose grey value passes `test`.
qsizetype CountPixels(const QImage& shot, const QRect& area, const std::function<bool(int)>& test)
{
    qsizetype count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(qGray(shot.pixel(x, y))) ? 1 : 0;
    return count;
}
} // namespace

// The dialog's check box and button as the eye sees them on the black dialog,
// at the scale the test runs with.
class TestDialogLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        createForms();
        Form2->show();
        Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
    }

    void checkMarkStandsOutOnTheWhiteBox()
    {
        TCheckBox* box = dialog()->CheckBox1;
        QStyleOptionButton option;
        option.initFrom(box);
        // Inside the box's border.
        const QRect inside =
            DevicePixels(box->style()
                             ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                             .adjusted(2, 2, -2, -2),
                         box);
        const auto dark = [](int grey) { return grey < 96; };
        const auto light = [](int grey) { return grey > 224; };

        box->setChecked(false);
        const QImage unchecked = Shot(box);
        box->setChecked(true);
        const QImage checked = Shot(box);

        const qsizetype pixels = qsizetype{inside.width()} * inside.height();
        QCOMPARE(CountPixels(unchecked, inside, dark), 0);
        QCOMPARE(CountPixels(unchecked, inside, light), pixels);
        QCOMPARE_GE(CountPixels(checked, inside, dark) * 8, pixels);
        QCOMPARE_GE(CountPixels(checked, inside, light) * 2, pixels);
    }

    void keyboardFocusShowsAFrame_data()
    {
        QTest::addColumn<QWidget*>("control");
        QTest::newRow("check box") << static_cast<QWidget*>(dialog()->CheckBox1);
        QTest::newRow("button") << static_cast<QWidget*>(dialog()->Button1);
    }

    void keyboardFocusShowsAFrame()
    {
        QFETCH(QWidget*, control);
        FocusByKeyboard(control, false);
        const QImage without = Shot(control);
        FocusByKeyboard(control, true);
        const QImage with = Shot(control);

        // The frame runs round the caption: a good part of its length differs
        // from what the control shows without the focus, by far.
        qsizetype changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                changed += std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 128;
        const QRect shown = DevicePixels(control->rect(), control);
        QCOMPARE_GE(changed, shown.height() * 2);
    }

private:
    // Moves the focus with the Tab key, onto the control or away from it.
    static void FocusByKeyboard(QWidget* control, bool onto)
    {
        for (int step = 0; step < 2 && control->hasFocus() != onto; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(control->hasFocus(), onto);
    }
};

ORBIPHON_TEST_MAIN(TestDialogLook)
#include "TestDialogLook.moc"
