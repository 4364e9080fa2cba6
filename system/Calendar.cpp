#include "system/Calendar.h"

#include "system/RegionalFormats.h"

QDate SystemDate()
{
    return QDate::currentDate();
}

QString TodayText()
{
    return RegionalFormats().Dates.toString(GetDate(), QLocale::LongFormat);
}
