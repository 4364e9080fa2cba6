#pragma once

#include "system/Clock.h"

#include <QObject>
#include <QTimer>

// An invisible timer control. Its first tick comes one interval after it is
// enabled; every later one just after the clock's next whole multiple of the
// interval, so a one-second timer ticks just after each full second of the
// system clock and follows the clock when it is set.
class TTimer : public QObject
{
    Q_OBJECT

public:
    explicit TTimer(QObject* parent = nullptr);

    void SetInterval(int milliseconds);
    void SetEnabled(bool on);

signals:
    void Timer();

private:
    void tick();

    QTimer timer_{this};
    int interval_ = 1000;
};

// Milliseconds from `now` (milliseconds since the epoch) to the next whole
// multiple of `interval`: for intervals that divide a minute, the same as
// counted from local midnight.
int nextTickDelay(int interval, std::int64_t now);
