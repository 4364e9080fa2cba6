#include "support/PinnedClock.h"

#include <QtGlobal>

namespace {
// GetTime takes a plain function, so the time lives outside the object.
TimeOfDay pinned{};

TimeOfDay readPinned()
{
    return pinned;
}
} // namespace

PinnedClock::PinnedClock(TimeOfDay time)
{
    Q_ASSERT(GetTime == systemClock);
    pinned = time;
    GetTime = readPinned;
}

PinnedClock::~PinnedClock()
{
    GetTime = systemClock;
}

void PinnedClock::set(TimeOfDay time)
{
    pinned = time;
}
