// The panel at work for SOAK_SECONDS simulated seconds (ten hours by default),
// driven in-process as fast as it goes: a tick of a clock of its own every
// simulated second, a click on the badge every other one, the dialog confirmed
// every five minutes, and the real ticks in between. Resident memory and the
// memory held in allocations are measured after the first tenth and at the end.
// Run under a real X server and sound server, built with AddressSanitizer.
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "support/MemInfoFixture.h"
#include "support/OwnFigures.h"
#include "support/PinnedClock.h"
#include "support/TestMain.h"
#include "system/TimeFormat.h"

#include <QTimer>
#include <cstddef>

// AddressSanitizer's count of the bytes held in allocations.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

// How much memory may grow from the end of the first tenth to the end.
// Allocations, which catch a leak in the heap, by the sounds in flight. Resident
// memory by the sanitizer's own areas, which grow with the churn: 1.8-2.9 MiB
// with Debian 12's sanitizer, 2.1-6 MiB with Debian 13's. Twice the most seen
// still catches memory outside the heap left behind by every tick (400 bytes
// each over the 32 400 ticks measured) or every click.
constexpr long ResidentGrowthLimitKiB = 12288;
constexpr long AllocatedGrowthLimitKiB = 1024;

int simulatedSeconds = 0;

TimeOfDay SimulatedTime()
{
    const int second = simulatedSeconds % 86400;
    return {static_cast<std::uint16_t>(second / 3600), static_cast<std::uint16_t>(second / 60 % 60),
            static_cast<std::uint16_t>(second % 60), 0};
}

long AllocatedKiB()
{
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
}

long ResidentKiB()
{
    return static_cast<long>(ownFigure("status", "VmRSS:"));
}

} // namespace

class SoakPanel : public QObject
{
    Q_OBJECT

    MemInfoFixture meminfo_;
    PinnedClock clock_{SimulatedTime()};
    int clicks_ = 0;
    int confirmations_ = 0;

    // Opens the dialog with a click on the free surface, turns the choice over
    // and confirms it: the setting is written and the panel's window made anew.
    void ConfirmDialog()
    {
        QTimer::singleShot(0, Form2, [] {
            dialog()->CheckBox1->setChecked(!dialog()->CheckBox1->isChecked());
            dialog()->Button1->click();
        });
        QTest::mouseClick(Form1, Qt::LeftButton, {}, QPoint(3, 3));
        ++confirmations_;
    }

    void Work(int seconds)
    {
        for (int second = 0; second < seconds; ++second) {
            ++simulatedSeconds;
            clock_.set(SimulatedTime());
            // The free memory's percentage changes every simulated second.
            meminfo_.writeFigures(simulatedSeconds % 101, 100);
            Form1->Timer1Timer();
            if (simulatedSeconds % 2 == 0) {
                QTest::mouseClick(Form1->Image1, Qt::LeftButton);
                ++clicks_;
            }
            if (simulatedSeconds % 300 == 0)
                ConfirmDialog();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void initTestCase()
    {
        createForms();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void runsWithoutGrowing()
    {
        const int seconds = qEnvironmentVariableIntValue("SOAK_SECONDS");
        const int total = seconds > 0 ? seconds : 36000;
        // Caches fill and the sound server connection is made in the first tenth.
        Work(total / 10);
        const long residentAtStart = ResidentKiB();
        const long allocatedAtStart = AllocatedKiB();
        Work(total - total / 10);
        const long residentAtEnd = ResidentKiB();
        const long allocatedAtEnd = AllocatedKiB();

        qInfo("%d simulated seconds: as many ticks, %d clicks, %d confirmations", simulatedSeconds,
              clicks_, confirmations_);
        qInfo("after %d s and at the end: resident %ld and %ld KiB, allocated %ld and %ld KiB",
              total / 10, residentAtStart, residentAtEnd, allocatedAtStart, allocatedAtEnd);
        QCOMPARE_GT(residentAtStart, 0);
        QCOMPARE_LE(residentAtEnd - residentAtStart, ResidentGrowthLimitKiB);
        QCOMPARE_LE(allocatedAtEnd - allocatedAtStart, AllocatedGrowthLimitKiB);
        QCOMPARE(Form1->Label1->text(), TimeToStr(SimulatedTime()));
    }
};

ORBIPHON_TEST_MAIN(SoakPanel)
#include "SoakPanel.moc"
