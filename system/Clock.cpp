#include "system/Clock.h"

#include <ctime>

TimeOfDay systemClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // localtime_r keeps the zone it read first; tzset() looks at the zone
    // file again (one stat while TZ is unset), so a zone change shows at once.
    tzset();
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec),
            static_cast<std::uint16_t>(now.tv_nsec / 1'000'000)};
}

std::int64_t systemMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}
