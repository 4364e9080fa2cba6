#include "system/RegionalTime.h"

#include <cstdlib>
#include <langinfo.h>
#include <vector>

namespace {

constexpr qsizetype MaxDesignatorLength = 7;

TTimeSettings UserSettings;

// A conversion of the format, such as %H, %-I or %OM.
struct Conversion
{
    QChar flag;
    QChar letter;
    qsizetype end;
};

// The conversion whose '%' stands at `start`.
Conversion ConversionAt(QStringView format, qsizetype start)
{
    qsizetype at = start + 1;
    QChar flag;
    if (at < format.size() && QStringView(u"-_0^#").contains(format[at]))
        flag = format[at++];
    while (at < format.size() && (format[at].isDigit() || format[at] == u'E' || format[at] == u'O'))
        ++at;
    const QChar letter = at < format.size() ? format[at] : QChar();
    return {flag, letter, at + 1};
}

// The format with its shorthands %T, %R and %r spelt out.
QString Expanded(QStringView format, QStringView amPmFormat)
{
    QString expanded;
    for (qsizetype at = 0; at < format.size();) {
        if (format[at] != u'%') {
            expanded += format[at++];
            continue;
        }
        const Conversion conversion = ConversionAt(format, at);
        if (conversion.letter == u'T')
            expanded += u"%H:%M:%S";
        else if (conversion.letter == u'R')
            expanded += u"%H:%M";
        else if (conversion.letter == u'r')
            expanded += Expanded(amPmFormat, {});
        else
            expanded += format.mid(at, conversion.end - at);
        at = conversion.end;
    }
    return expanded;
}

QString Designator(QStringView text, QStringView fallback)
{
    if (text.isEmpty())
        return fallback.toString();
    // Characters, not UTF-16 units: a surrogate pair stays whole.
    qsizetype end = 0;
    for (qsizetype count = 0; count < MaxDesignatorLength && end < text.size(); ++count)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.first(end).toString();
}

// A text of the C library's LC_TIME, decoded from the locale's character set.
QString LocaleText(nl_item item)
{
    const char* text = nl_langinfo(item);
    const std::size_t length = std::mbstowcs(nullptr, text, 0);
    if (length == static_cast<std::size_t>(-1))
        return {};
    std::vector<wchar_t> wide(length + 1);
    std::mbstowcs(wide.data(), text, wide.size());
    return QString::fromWCharArray(wide.data(), static_cast<qsizetype>(length));
}

} // namespace

TTimeSettings TimeSettingsFromLocale(QStringView timeFormat, QStringView amPmFormat, QStringView am,
                                     QStringView pm)
{
    TTimeSettings settings;
    settings.s1159 = Designator(am, u"am");
    settings.s2359 = Designator(pm, u"pm");

    const QString format = Expanded(timeFormat, amPmFormat);
    for (qsizetype at = format.indexOf(u'%'); at >= 0; at = format.indexOf(u'%', at)) {
        const Conversion hour = ConversionAt(format, at);
        at = hour.end;
        if (!QStringView(u"HkIl").contains(hour.letter))
            continue;
        settings.iTime = hour.letter == u'H' || hour.letter == u'k';
        const bool padded = hour.letter == u'H' || hour.letter == u'I';
        settings.iTLZero = hour.flag == u'0' || (padded && hour.flag != u'-' && hour.flag != u'_');

        const qsizetype minute = format.indexOf(u'%', hour.end);
        const bool singleSeparator = minute == hour.end + 1 && format[hour.end].isPunct();
        if (singleSeparator && ConversionAt(format, minute).letter == u'M')
            settings.sTime = format[hour.end];
        break;
    }
    return settings;
}

void ReadTimeSettings()
{
    UserSettings = TimeSettingsFromLocale(LocaleText(T_FMT), LocaleText(T_FMT_AMPM),
                                          LocaleText(AM_STR), LocaleText(PM_STR));
}

const TTimeSettings& TimeSettings()
{
    return UserSettings;
}
