/*
 * Writes a time of day as text: TimeToStr passes the settings read at start to formatTime, which
 * builds each field with number in the locale's digits.
 */
#include "system/TimeFormat.h"

namespace {

QString number(int value, bool twoDigits, QStringView digits)
{
    QString text;
    if (twoDigits || value >= 10)
        text += digits[value / 10 % 10];
    text += digits[value % 10];
    return text;
}

} // namespace

QString formatTime(const TimeSettings& settings, const TimeOfDay& time)
{
    int hour = time.Hour;
    if (!settings.iTime) {
        // Hours 0 and 12 both leave 0 and read 12; 13 reads 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Only the first character separates; an empty setting leaves the fields joined.
    const QString separator = settings.sTime.left(1);
    QString text = number(hour, settings.iTLZero != 0, settings.digits) + separator +
                   number(time.Min, true, settings.digits) + separator +
                   number(time.Sec, true, settings.digits);
    // Tests time.Hour, since hour has already lost its half of the day.
    if (!settings.iTime)
        text += u' ' + (time.Hour < 12 ? settings.s1159 : settings.s2359);
    return text;
}

QString TimeToStr(const TimeOfDay& time)
{
    return formatTime(timeSettings(), time);
}
