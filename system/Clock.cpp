#include "system/Clock.h"

#include <ctime>

TTimeOfDay SystemClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // localtime_r reads the time zone once; it opens no file on later calls.
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec),
            static_cast<std::uint16_t>(now.tv_nsec / 1'000'000)};
}
