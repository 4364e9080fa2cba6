#pragma once

#include "system/Clock.h"
#include "system/RegionalTime.h"

#include <QString>

// A time of day in the long time format of the settings; the hundredths do not
// count.
QString formatTime(const TimeSettings& settings, const TimeOfDay& time);

// A time of day in the long time format of the settings read at start.
QString TimeToStr(const TimeOfDay& time);
