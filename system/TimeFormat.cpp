#include "system/TimeFormat.h"

namespace {

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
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
    QString text = settings.iTLZero ? TwoDigits(hour) : QString::number(hour);
    const QString separator = settings.sTime.left(1);
    text += separator + TwoDigits(time.Min) + separator + TwoDigits(time.Sec);
    if (!settings.iTime)
        text += u' ' + (time.Hour < 12 ? settings.s1159 : settings.s2359);
    return text;
}

QString TimeToStr(const TTimeOfDay& time)
{
    return FormatTime(TimeSettings(), time);
}
