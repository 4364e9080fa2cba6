/*
 * Checks the tooltips of the time and the memory meter, and that a screen reader gets the same
 * text as the description. The tests control three inputs: the C locale, the memory figures
 * written through the fixture, and the date from the function pointer GetDate. cleanup() puts all
 * three back to a known state after each test or data row. Hover() sends the tooltip event
 * straight to a control, so no mouse movement is involved.
 */
#include "main_window/Unit1.h"
#include "support/MemInfoFixture.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"
#include "system/Calendar.h"
#include "system/RegionalFormats.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>
#include <clocale>

namespace {

// Raised by each call of ChristmasEve(), which lets a test tell whether a date was asked for at
// all.
int datesRead = 0;

QDate ChristmasEve()
{
    ++datesRead;
    return {2026, 12, 24};
}

// 11.3 GiB of 23.4 GiB available, 2.0 GiB of 4.0 GiB swap free.
constexpr char WithSwap[] = "MemTotal:       24536678 kB\n"
                            "MemFree:         1051336 kB\n"
                            "MemAvailable:   11848909 kB\n"
                            "SwapTotal:       4194304 kB\n"
                            "SwapFree:        2097152 kB\n";
// The same memory as in WithSwap, but a swap size of 0, which the tooltip words as "keine" instead
// of giving two zeros.
constexpr char WithoutSwap[] = "MemTotal: 24536678 kB\nMemAvailable: 11848909 kB\n"
                               "SwapTotal: 0 kB\nSwapFree: 0 kB\n";

// What a hover over the control shows; empty when no tooltip comes up.
QString Hover(QWidget* control)
{
    // Qt lets a tip fade out before it is gone.
    QToolTip::hideText();
    // The sentence returned here matches no expected text, so a tip that stays makes the caller's
    // comparison fail and names the reason.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("an earlier tip that stays");
    const QPoint inside = control->rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, control->mapToGlobal(inside));
    // sendEvent() returns only after the control has handled the event, so the visibility can be
    // asked right away.
    QApplication::sendEvent(control, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString Description(QWidget* control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}

} // namespace

// The tooltips of the time and the meter, in the formats of two locales.
class TestToolTips : public QObject
{
    Q_OBJECT

    const MemInfoFixture figures;

    void UseLocale(const char* name)
    {
        // setlocale() returns null and leaves the locale as it was when the name is not available.
        // That is a failure where the variable CI is "true" and a skip elsewhere.
        if (!std::setlocale(LC_ALL, name)) {
            const QByteArray missing = QByteArray("locale ") + name + " is not installed";
            if (qEnvironmentVariable("CI") == u"true")
                QFAIL(missing.constData());
            QSKIP(missing.constData());
        }
        // Has to come after the switch of locale, as in cleanup(), so that the formats are those
        // of the new one.
        readRegionalFormats();
    }

private slots:
    void initTestCase()
    {
        // Figures and date are replaced before the form exists, so its creation already meets the
        // fixed values.
        figures.write(WithSwap);
        GetDate = ChristmasEve;
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanupTestCase() { GetDate = systemDate; }

    void cleanup()
    {
        GetDate = ChristmasEve;
        // An empty name selects the locale set in the environment.
        std::setlocale(LC_ALL, "");
        readRegionalFormats();
        figures.write(WithSwap);
    }

    void hoverAndScreenReaderGetTheSameText_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("memory");
        // The figures are in kB and the text in GiB: 11848909 / 1048576 gives 11.3. MemFree would
        // give 1.0, so the row also shows that MemAvailable is the one used.
        QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << QByteArray(WithSwap)
                               << "Donnerstag, 24. Dezember 2026"
                               << "Arbeitsspeicher: 11,3 GiB von 23,4 GiB frei\n"
                                  "Auslagerung: 2,0 GiB von 4,0 GiB frei";
        // The words stay German in this locale too; the date and the decimal sign are what
        // changes.
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << QByteArray(WithSwap)
                               << "Thursday, December 24, 2026"
                               << "Arbeitsspeicher: 11.3 GiB von 23.4 GiB frei\n"
                                  "Auslagerung: 2.0 GiB von 4.0 GiB frei";
        QTest::newRow("de_DE without swap")
            << QByteArray("de_DE.UTF-8") << QByteArray(WithoutSwap)
            << "Donnerstag, 24. Dezember 2026"
            << "Arbeitsspeicher: 11,3 GiB von 23,4 GiB frei\nAuslagerung: keine";
        // The empty text stands for no visible tip as well as an empty description. The date must
        // come up regardless of the bad figures.
        QTest::newRow("unreadable figures give no meter tip")
            << QByteArray("de_DE.UTF-8") << QByteArray("MemTotal: ?\n")
            << "Donnerstag, 24. Dezember 2026" << QString();
    }

    void hoverAndScreenReaderGetTheSameText()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, meminfo);
        QFETCH(QString, date);
        QFETCH(QString, memory);
        UseLocale(locale.constData());
        figures.write(meminfo);

        QCOMPARE(Hover(Form1->Label1), date);
        QCOMPARE(Description(Form1->Label1), date);
        // The tip is the description; the name stays the time shown.
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Label1)->text(QAccessible::Name),
                 Form1->Label1->text());
        QCOMPARE(Hover(Form1->Gauge1), memory);
        QCOMPARE(Description(Form1->Gauge1), memory);
    }

    void figuresAreReadAtTheHoverNotBefore()
    {
        UseLocale("de_DE.UTF-8");
        QVERIFY(Hover(Form1->Gauge1).startsWith(u"Arbeitsspeicher: 11,3 GiB"));
        // These are 2.0 GiB in total and 1.0 GiB available. A text kept from the first hover would
        // still say 11,3 and fail.
        figures.write("MemTotal: 2097152 kB\nMemAvailable: 1048576 kB\n"
                      "SwapTotal: 0 kB\nSwapFree: 0 kB\n");
        QCOMPARE(Hover(Form1->Gauge1),
                 QStringLiteral("Arbeitsspeicher: 1,0 GiB von 2,0 GiB frei\nAuslagerung: keine"));
    }

    void aShownDateFollowsMidnight()
    {
        UseLocale("de_DE.UTF-8");
        QCOMPARE(Hover(Form1->Label1), QStringLiteral("Donnerstag, 24. Dezember 2026"));
        GetDate = [] { return QDate(2026, 12, 25); };
        // No second hover is sent: the tip already open has to change its own text within ten
        // seconds.
        LET_QTRY_NARROW(QTRY_COMPARE_WITH_TIMEOUT(
            QToolTip::text(), QStringLiteral("Freitag, 25. Dezember 2026"), 10000));
        QVERIFY(QToolTip::isVisible());
    }

    void ticksLeaveTheTooltipsUnmade()
    {
        // Hovers in earlier tests have raised the count, so it starts again from zero.
        datesRead = 0;
        for (int tick = 0; tick < 3; ++tick)
            Form1->Timer1Timer();
        QCOMPARE(datesRead, 0);
        // The property stays empty because the text is made for the hover and not stored on the
        // control.
        QVERIFY(Form1->Label1->toolTip().isEmpty());
        QVERIFY(Form1->Gauge1->toolTip().isEmpty());
        // The same counter must now reach 1, which shows that the zero above was no accident of a
        // date taken from elsewhere.
        Hover(Form1->Label1);
        QCOMPARE(datesRead, 1);
    }
};

ORBIPHON_TEST_MAIN(TestToolTips)
#include "TestToolTips.moc"
