#pragma once

#include <cstdint>

// A local time of day, as the system clock reports it.
struct TimeOfDay
{
    std::uint16_t Hour;
    std::uint16_t Min;
    std::uint16_t Sec;
    std::uint16_t Msec;

    std::uint16_t Sec100() const { return Msec / 10; }
};

// Reads the system clock.
TimeOfDay systemClock();

// Where the program reads the time of day; tests put in a clock of their own.
inline TimeOfDay (*GetTime)() = systemClock;

// Milliseconds since the epoch by the system clock. Zones differ by whole
// minutes, so a timer keeps its ticks on the full seconds by these without
// reading the time of day (and the zone file) a second time each tick.
std::int64_t systemMilliseconds();

// Where timers read the clock; a pinned clock puts in its own.
inline std::int64_t (*GetMilliseconds)() = systemMilliseconds;
