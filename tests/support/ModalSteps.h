#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Runs `steps` as soon as the event loop next runs: inside the modal loop that
// the test opens next. A check that fails in them returns from them; every
// modal window still open is then hidden, which ends its loop, so that the test
// goes on to report the failure instead of waiting for its time limit.
template <class Steps> void runInModalLoop(Steps steps)
{
    QTimer::singleShot(0, qApp, [steps] {
        steps();
        if (!QTest::currentTestFailed())
            return;
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
    });
}
