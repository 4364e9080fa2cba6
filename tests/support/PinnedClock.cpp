#include "support/PinnedClock.h"

#include <QtGlobal>

namespace {
// GetTime takes a plain function, so the time lives outside the object.
TimeOfDay pinned{};

TimeOfDay readPinned()
{
    return pinned;
}

// As the epoch's first day: the phase within the day is what timers use.
std::int64_t readPinnedMilliseconds()
{
    return ((pinned.Hour * 60 + pinned.Min) * 60 + pinned.Sec) * std::int64_t{1000} + pinned.Msec;
}
} // namespace

PinnedClock::PinnedClock(TimeOfDay time)
{
    Q_ASSERT(GetTime == systemClock);
    pinned = time;
    GetTime = readPinned;
    GetMilliseconds = readPinnedMilliseconds;
}

PinnedClock::~PinnedClock()
{
    GetTime = systemClock;
    GetMilliseconds = systemMilliseconds;
}

void PinnedClock::set(TimeOfDay time)
{
    pinned = time;
}
