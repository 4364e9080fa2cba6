/*
 * Asks Qt's accessibility layer about the panel and the dialog and compares the roles, names,
 * actions and values it reports with the expected ones. The forms are made once in initTestCase,
 * which QTest runs before the data functions, so the rows can hold pointers to live controls. With
 * the timer off, time and meter change when a test calls Timer1Timer itself, after it has pinned
 * the clock and written the memory figures.
 */
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "support/MemInfoFixture.h"
#include "support/PinnedClock.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

// Lets QTest keep a TimeOfDay in a data column. The macro has to stand outside any namespace and
// before the first use of the type in a column.
Q_DECLARE_METATYPE(TimeOfDay)

namespace {
// The interface belongs to Qt's cache, so callers must not delete it. It is null when Qt has none
// for the object.
QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}
} // namespace

// What a screen reader finds on the panel and in the dialog.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        createForms();
        // Keeps the clock from changing the meter under the test.
        Form1->Timer1->SetEnabled(false);
    }

    void controlsAreNamed_data()
    {
        // QTest compares the type of each value with its column's, hence the casts to QObject* in
        // the rows. A plain literal goes in as a QString.
        QTest::addColumn<QObject*>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("panel") << static_cast<QObject*>(Form1) << QAccessible::Window << "Orbiphon";
        QTest::newRow("dialog") << static_cast<QObject*>(Form2) << QAccessible::Dialog
                                << "Orbiphon [Console]";
        QTest::newRow("panel badge")
            << static_cast<QObject*>(Form1->Image1) << QAccessible::Graphic << "Orbiphon";
        QTest::newRow("meter") << static_cast<QObject*>(Form1->Gauge1) << QAccessible::ProgressBar
                               << "Freie Systemressourcen";
        QTest::newRow("dialog badge")
            << static_cast<QObject*>(dialog()->Image1) << QAccessible::Graphic << "Orbiphon";
        // The label's own text is the expectation, so the wording can change without touching this
        // row.
        QTest::newRow("dialog text") << static_cast<QObject*>(dialog()->Label2)
                                     << QAccessible::StaticText << dialog()->Label2->text();
        // The blank at the start belongs to the name, as the comparison is exact.
        QTest::newRow("check box") << static_cast<QObject*>(dialog()->CheckBox1)
                                   << QAccessible::CheckBox << " immer im Vordergrund zeigen";
        QTest::newRow("button") << static_cast<QObject*>(dialog()->Button1)
                                << QAccessible::PushButton << "Faszinierend!";
    }

    void controlsAreNamed()
    {
        QFETCH(QObject*, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QAccessibleInterface* accessible = Accessible(control);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void badgeTellsWhatAClickDoes()
    {
        QVERIFY(Accessible(Form1->Image1)->text(QAccessible::Description).contains("sounds.lst"));
    }

    void pressIsOfferedWhereAClickDoesSomething_data()
    {
        QTest::addColumn<QObject*>("control");
        // Empty where no press may be offered.
        QTest::addColumn<QString>("action");
        QTest::newRow("panel") << static_cast<QObject*>(Form1) << "Einstellungen öffnen";
        QTest::newRow("panel badge") << static_cast<QObject*>(Form1->Image1) << "Sound abspielen";
        QTest::newRow("dialog") << static_cast<QObject*>(Form2) << QString();
        QTest::newRow("dialog badge") << static_cast<QObject*>(dialog()->Image1) << QString();
    }

    void pressIsOfferedWhereAClickDoesSomething()
    {
        QFETCH(QObject*, control);
        QFETCH(QString, action);
        QAccessibleActionInterface* actions = Accessible(control)->actionInterface();
        QVERIFY(actions);
        const QString press = QAccessibleActionInterface::pressAction();
        // Covers both cases at once: for "dialog" the action is empty, so the press action must be
        // missing; for "panel" it must be there.
        QCOMPARE(actions->actionNames().contains(press), !action.isEmpty());
        if (action.isEmpty())
            return;
        QCOMPARE(actions->localizedActionName(press), action);
        QCOMPARE(actions->localizedActionDescription(press), action);
    }

    // The time text is the label's name: what a screen reader reads is what the panel shows.
    void tickTellsTimeAndFreeResources_data()
    {
        QTest::addColumn<TimeOfDay>("time");
        QTest::addColumn<int>("free");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("morning") << TimeOfDay{7, 5, 9, 0} << 37 << "07:05:09"
                                 << "37%";
        // 999 in the last field must not round the time up: 22:59:59 is expected, not 23:00:00.
        QTest::newRow("evening, the hundredths left out")
            << TimeOfDay{22, 59, 59, 999} << 100 << "22:59:59"
            << "100%";
        QTest::newRow("midnight") << TimeOfDay{0, 0, 0, 0} << 0 << "00:00:00"
                                  << "0%";
    }

    void tickTellsTimeAndFreeResources()
    {
        QFETCH(TimeOfDay, time);
        QFETCH(int, free);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const PinnedClock clock(time);
        const MemInfoFixture meminfo;
        // Out of 100, the first figure is the percentage itself: 37 must give the value 37 and the
        // text "37%". Both the clock and the figures have to be in place before the tick.
        meminfo.writeFigures(free, 100);
        Form1->Timer1Timer();
        QAccessibleInterface* label = Accessible(Form1->Label1);
        QCOMPARE(label->role(), QAccessible::StaticText);
        QCOMPARE(label->text(QAccessible::Name), name);
        QAccessibleInterface* meter = Accessible(Form1->Gauge1);
        QAccessibleValueInterface* meterValue = meter->valueInterface();
        QVERIFY(meterValue);
        QCOMPARE(meterValue->currentValue().toInt(), free);
        QCOMPARE(meterValue->minimumValue().toInt(), 0);
        QCOMPARE(meterValue->maximumValue().toInt(), 100);
        QCOMPARE(meter->text(QAccessible::Value), value);
    }
};

ORBIPHON_TEST_MAIN(TestAccessibility)
#include "TestAccessibility.moc"
