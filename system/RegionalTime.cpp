#include "system/RegionalTime.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <array>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <langinfo.h>
#include <vector>

namespace {

constexpr qsizetype MaxDesignatorLength = 7;

TimeSettings userSettings;

// A conversion of the format, such as %H, %-I or %OM.
struct Conversion
{
    QChar flag;
    QChar letter;
    qsizetype end;
    bool alternativeDigits = false; // %O
};

// The conversion whose '%' stands at `start`.
Conversion conversionAt(QStringView format, qsizetype start)
{
    qsizetype at = start + 1;
    QChar flag;
    if (at < format.size() && QStringView(u"-_0^#").contains(format[at]))
        flag = format[at++];
    bool alternativeDigits = false;
    while (at < format.size() && (format[at].isDigit() || format[at] == u'E' || format[at] == u'O'))
        alternativeDigits = alternativeDigits || format[at++] == u'O';
    const QChar letter = at < format.size() ? format[at] : QChar();
    return {flag, letter, at + 1, alternativeDigits};
}

// The format with its shorthands %T, %R and %r spelt out.
QString expanded(QStringView format, QStringView amPmFormat)
{
    QString spelt;
    for (qsizetype at = 0; at < format.size();) {
        if (format[at] != u'%') {
            spelt += format[at++];
            continue;
        }
        const Conversion conversion = conversionAt(format, at);
        if (conversion.letter == u'T')
            spelt += u"%H:%M:%S";
        else if (conversion.letter == u'R')
            spelt += u"%H:%M";
        else if (conversion.letter == u'r')
            spelt += expanded(amPmFormat, {});
        else
            spelt += format.mid(at, conversion.end - at);
        at = conversion.end;
    }
    return spelt;
}

// At most seven characters, cut after the last whole letter among them (a
// letter with its combining marks), without a blank at the end.
QString designator(QStringView text, QStringView fallback)
{
    if (text.isEmpty())
        return fallback.toString();
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype boundary = letters.toNextBoundary(); boundary > 0;
         boundary = letters.toNextBoundary()) {
        if (text.first(boundary).toUcs4().size() > MaxDesignatorLength)
            break;
        end = boundary;
    }
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.first(end).toString();
}

// The ten digits, when they are one decimal digit each.
bool areDigits(QStringView digits)
{
    if (digits.size() != 10)
        return false;
    for (int value = 0; value < 10; ++value)
        if (digits[value].digitValue() != value)
            return false;
    return true;
}

// The locale's alternative digits 0 to 9, as its %OS writes them ("۰۵" for 5
// in Persian: the last character is the digit).
QString alternativeDigits()
{
    QString digits;
    for (int value = 0; value < 10; ++value) {
        tm time{};
        time.tm_sec = value;
        std::array<wchar_t, 16> text{};
        const std::size_t length = std::wcsftime(text.data(), text.size(), L"%OS", &time);
        if (length == 0)
            return {};
        digits += QString::fromWCharArray(text.data(), static_cast<qsizetype>(length)).back();
    }
    return digits;
}

// A text of the C library's LC_TIME, decoded from the locale's character set.
QString localeText(nl_item item)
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

TimeSettings timeSettingsFromLocale(QStringView timeFormat, QStringView amPmFormat, QStringView am,
                                    QStringView pm, QStringView altDigits)
{
    TimeSettings settings;
    settings.s1159 = designator(am, u"am");
    settings.s2359 = designator(pm, u"pm");

    const QString format = expanded(timeFormat, amPmFormat);
    for (qsizetype at = format.indexOf(u'%'); at >= 0; at = format.indexOf(u'%', at)) {
        const Conversion hour = conversionAt(format, at);
        at = hour.end;
        if (!QStringView(u"HkIl").contains(hour.letter))
            continue;
        settings.iTime = hour.letter == u'H' || hour.letter == u'k';
        const bool padded = hour.letter == u'H' || hour.letter == u'I';
        settings.iTLZero = hour.flag == u'0' || (padded && hour.flag != u'-' && hour.flag != u'_');
        if (hour.alternativeDigits && areDigits(altDigits))
            settings.digits = altDigits.toString();

        const qsizetype minute = format.indexOf(u'%', hour.end);
        const bool singleSeparator = minute == hour.end + 1 && format[hour.end].isPunct();
        if (singleSeparator && conversionAt(format, minute).letter == u'M')
            settings.sTime = format[hour.end];
        break;
    }
    return settings;
}

void readTimeSettings()
{
    userSettings =
        timeSettingsFromLocale(localeText(T_FMT), localeText(T_FMT_AMPM), localeText(AM_STR),
                               localeText(PM_STR), alternativeDigits());
}

const TimeSettings& timeSettings()
{
    return userSettings;
}
