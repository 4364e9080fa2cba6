#include "controls/EventBinding.h"
#include "files/Exception.h"
#include "main_window/Unit1.h"
#include "support/MemInfoFixture.h"
#include "support/PinnedClock.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <optional>

namespace {

// Counts the paint events a control receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* control) { control->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the control still paints while it is being counted.
        return false;
    }
};

} // namespace

class TestClockAndMeter : public QObject
{
    Q_OBJECT

    MemInfoFixture meminfo;
    PinnedClock clock{{7, 5, 9, 0}};

private slots:
    void initTestCase()
    {
        meminfo.writeFigures(63, 71);
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // The first tick, seen only before any other step.
        LET_QTRY_NARROW(
            QTRY_COMPARE_WITH_TIMEOUT(Form1->Label1->text(), QStringLiteral("07:05:09"), 10000));
        QCOMPARE(Form1->Gauge1->Progress(), 63);
    }

    void meterShowsTheSmallerPercentage_data()
    {
        QTest::addColumn<QString>("figures"); // empty: those of user and gdi
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("gdi");
        QTest::addColumn<int>("freeResources");
        QTest::addColumn<int>("meter");
        // Each row starts from a meter at 30.
        QTest::newRow("USER smaller") << QString() << 63 << 71 << 63 << 63;
        QTest::newRow("GDI smaller") << QString() << 80 << 45 << 45 << 45;
        QTest::newRow("tie") << QString() << 50 << 50 << 50 << 50;
        QTest::newRow("none free") << QString() << 0 << 90 << 0 << 0;
        QTest::newRow("above 100 kept off the meter") << QString() << 150 << 160 << 150 << 30;
        // Unreadable figures keep the last, and the time goes on.
        QTest::newRow("garbage figures") << "garbage" << 0 << 0 << 30 << 30;
        QTest::newRow("no figures file") << "missing" << 0 << 0 << 30 << 30;
        QTest::newRow("a folder in its place") << "folder" << 0 << 0 << 30 << 30;
    }

    void meterShowsTheSmallerPercentage()
    {
        QFETCH(QString, figures);
        QFETCH(int, user);
        QFETCH(int, gdi);
        QFETCH(int, freeResources);
        QFETCH(int, meter);
        clock.set({7, 5, 9, 0});
        // Paths of the row's own, which the program opens afresh: it keeps the
        // figures file open from tick to tick.
        const MemInfoFixture before;
        before.writeFigures(30, 40);
        Form1->Timer1Timer();
        QCOMPARE(Form1->Gauge1->Progress(), 30);

        std::optional<MemInfoFixture> elsewhere;
        if (figures == u"garbage") {
            before.write("MemTotal: ?\n");
        } else if (figures == u"missing") {
            elsewhere.emplace();
        } else if (figures == u"folder") {
            elsewhere.emplace();
            elsewhere->makeFolder();
        } else {
            before.writeFigures(user, gdi);
        }
        Form1->Label1->clear();
        Form1->Timer1Timer();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("07:05:09"));
        QCOMPARE(FreeResources, freeResources);
        QCOMPARE(Form1->Gauge1->Progress(), meter);
        QCOMPARE(Form1->Gauge1->percentDone(), meter);
    }

    void equalTicksRepaintTheTimeButNotTheMeter()
    {
        PaintCounter label(Form1->Label1);
        PaintCounter meter(Form1->Gauge1);
        meminfo.writeFigures(63, 71);
        clock.set({7, 5, 9, 0});
        Form1->Timer1Timer();
        // Delivers the paints still pending, so that both counters start from a quiet state.
        QCoreApplication::processEvents();

        label.paints = 0;
        meter.paints = 0;
        clock.set({7, 5, 10, 0});
        Form1->Timer1Timer();
        LET_QTRY_NARROW(QTRY_COMPARE(label.paints, 1));
        // The label's paint is the sign that the tick's updates have arrived; before it, a count
        // of 0 would prove nothing.
        QCOMPARE(meter.paints, 0);

        // A new value does repaint the meter.
        meminfo.writeFigures(80, 45);
        Form1->Timer1Timer();
        LET_QTRY_NARROW(QTRY_COMPARE(meter.paints, 1));
        clock.set({7, 5, 9, 0});
    }

    void ticksGoOnWhileAnErrorBoxIsOpen()
    {
        meminfo.writeFigures(63, 71);
        bool clockSet = false;
        bool shownWhileOpen = false;
        // Sets the clock once the box is open and closes the box when a tick has shown it.
        // Gives up after a while, so that a failure does not leave the box open.
        QTimer watcher;
        QElapsedTimer waited;
        waited.start();
        connect(&watcher, &QTimer::timeout, &watcher, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The clock moves once the box is up, so 08:00:00 on the label can come from no tick
            // before that.
            if (!clockSet) {
                clock.set({8, 0, 0, 0});
                clockSet = true;
            } else if (Form1->Label1->text() == u"08:00:00") {
                shownWhileOpen = true;
                box->done(QMessageBox::Ok);
            } else if (waited.hasExpired(10000)) {
                // Closes the box but leaves shownWhileOpen false, so the check below still fails.
                box->done(QMessageBox::Ok);
            }
        });
        watcher.start(10);
        QTimer::singleShot(
            0, Form1, [] { callHandler([] { throw Exception(QStringLiteral("Kein Zugriff")); }); });
        LET_QTRY_NARROW(QTRY_VERIFY_WITH_TIMEOUT(shownWhileOpen, 10000));
        clock.set({7, 5, 9, 0});
    }
};

ORBIPHON_TEST_MAIN(TestClockAndMeter)
#include "TestClockAndMeter.moc"
