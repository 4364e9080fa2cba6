#include "support/PinnedClock.h"

#include <QtGlobal>

namespace {
// GetTime takes a plain function, so the time lives outside the object.
TTimeOfDay pinned{};

TTimeOfDay Pinned()
{
    return pinned;
}
} // namespace

PinnedClock::PinnedClock(TTimeOfDay time)
{
    Q_ASSERT(GetTime == SystemClock);
    pinned = time;
    GetTime = Pinned;
}

PinnedClock::~PinnedClock()
{
    GetTime = SystemClock;
}

void PinnedClock::set(TTimeOfDay time)
{
    pinned = time;
}
