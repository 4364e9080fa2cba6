#pragma once

#include "system/Clock.h"

// Stands in for the system clock while it lives: the program reads the time of
// day set here. One at a time.
class PinnedClock
{
public:
    explicit PinnedClock(TimeOfDay time = {});
    ~PinnedClock();
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

    void set(TimeOfDay time);
};
