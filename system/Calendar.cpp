#include "system/Calendar.h"

#include "system/RegionalFormats.h"

QDate SystemDate()
{
    return QDate::currentDate();
}

QString TodayText()
{
    return LongDateText(GetDate());
}
