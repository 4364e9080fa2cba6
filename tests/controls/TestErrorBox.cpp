/*
 * Checks how exceptions thrown in event handlers reach the user. Each test binds a method of
 * Raiser to a signal with bindHandler(), lets the signal fire and compares what BoxWatcher has
 * recorded with the number of calls or the expected box.
 */
#include "controls/EventBinding.h"
#include "controls/Timer.h"
#include "files/Exception.h"
#include "support/ApplicationTestMain.h"
#include "support/BoxWatcher.h"
#include "support/TryNarrowing.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

class Raiser : public QObject
{
    Q_OBJECT

public:
    int calls = 0;
    void Raise()
    {
        // Counted before the throw, so that calls ending in an exception count as well.
        ++calls;
        throw Exception(QStringLiteral("Kann Datei <b>/tmp/a</b> nicht öffnen"));
    }
    void Abort()
    {
        ++calls;
        throw EAbort();
    }

signals:
    void Event();
};

class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void errorEndsHandlerAndShowsOneBox()
    {
        BoxWatcher boxes;
        Raiser raiser;
        bindHandler(&raiser, &Raiser::Event, &raiser, &Raiser::Raise);
        emit raiser.Event();

        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.title, QStringLiteral("Orbiphon"));
        // The box adds the full stop that the thrown text lacks, and shows the tags as they are.
        QCOMPARE(boxes.texts.first(), QStringLiteral("Kann Datei <b>/tmp/a</b> nicht öffnen."));
        QCOMPARE(boxes.format, Qt::PlainText);
        QCOMPARE(boxes.icon, QMessageBox::Critical);
        QCOMPARE(boxes.buttons, 1);
    }

    void timerKeepsTickingAfterAnError()
    {
        BoxWatcher boxes;
        Raiser raiser;
        TTimer timer;
        bindHandler(&timer, &TTimer::Timer, &raiser, &Raiser::Raise);
        // Short ticks: two of them, each with its box, are what counts.
        timer.SetInterval(50);
        timer.SetEnabled(true);
        LET_QTRY_NARROW(QTRY_VERIFY_WITH_TIMEOUT(raiser.calls >= 2, 10000));
        timer.SetEnabled(false);
        // Compared once the timer is stopped: one box for each tick, none swallowed or doubled.
        QCOMPARE(boxes.texts.size(), raiser.calls);
    }

    void silentAbortShowsNothing()
    {
        BoxWatcher boxes;
        Raiser raiser;
        bindHandler(&raiser, &Raiser::Event, &raiser, &Raiser::Abort);
        emit raiser.Event();
        // Shows that the handler ran, so the missing box is not due to a missing call.
        QCOMPARE(raiser.calls, 1);
        QCOMPARE(boxes.texts.size(), 0);
    }

    void captionIsTheTitleCutTo63Characters()
    {
        BoxWatcher boxes;
        const QString title = Application->Title;
        Application->Title = QString(70, u'x');
        Raiser raiser;
        bindHandler(&raiser, &Raiser::Event, &raiser, &Raiser::Raise);
        emit raiser.Event();
        // Put back before the comparison, which leaves the method when it fails.
        Application->Title = title;
        QCOMPARE(boxes.title, QString(63, u'x'));
    }
};

ORBIPHON_TEST_MAIN(TestErrorBox)
#include "TestErrorBox.moc"
