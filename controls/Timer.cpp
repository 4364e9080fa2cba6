#include "controls/Timer.h"

TTimer::TTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TTimer::tick);
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
}

void TTimer::SetEnabled(bool on)
{
    // An interval of zero keeps the timer stopped.
    if (on && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void TTimer::tick()
{
    // Scheduled before the handler runs, so that ticks go on while it shows a
    // modal box, and a handler that disables the timer has the last word.
    timer_.start(nextTickDelay(interval_, GetMilliseconds()));
    emit Timer();
}

int nextTickDelay(int interval, std::int64_t now)
{
    return interval - static_cast<int>(now % interval);
}
