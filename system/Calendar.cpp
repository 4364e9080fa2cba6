/*
 * Supplies today's date; todayText asks through GetDate, so a replaced calendar takes effect
 * there.
 */
#include "system/Calendar.h"

#include "system/RegionalFormats.h"

QDate systemDate()
{
    return QDate::currentDate();
}

QString todayText()
{
    return longDateText(GetDate());
}
