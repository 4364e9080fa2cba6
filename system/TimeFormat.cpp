#include "system/TimeFormat.h"

namespace {

QString Number(int value, bool twoDigits, QStringView digits)
{
    QString text;
    if (twoDigits || value >= 10)
        text += digits[value / 10 % 10];
    text += digits[value % 10];
    return text;
}

} // namespace

QString FormatTime(const TTimeSettings& settings, const TTimeOfDay& time)
{
    int hour = time.Hour;
    if (!settings.iTime) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QString separator = settings.sTime.left(1);
    QString text = Number(hour, settings.iTLZero != 0, settings.digits) + separator +
                   Number(time.Min, true, settings.digits) + separator +
                   Number(time.Sec, true, settings.digits);
    if (!settings.iTime)
        text += u' ' + (time.Hour < 12 ? settings.s1159 : settings.s2359);
    return text;
}

QString TimeToStr(const TTimeOfDay& time)
{
    return FormatTime(TimeSettings(), time);
}
