/*
 * Passes a QTimer's timeout on as the Timer signal.
 */
#include "platform/Timer.h"

TTimer::TTimer(QObject* parent) : QObject(parent)
{
    // Qt's default coarse type may be off by 5%, which is 50 ms in a second.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Timer);
}

void TTimer::SetInterval(int milliseconds)
{
    timer_.setInterval(milliseconds);
}

void TTimer::SetEnabled(bool on)
{
    if (on)
        timer_.start();
    else
        timer_.stop();
}
