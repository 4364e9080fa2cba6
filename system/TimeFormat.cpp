#include "system/TimeFormat.h"

#include <array>

namespace {
// Room for "12:59:59 " and a designator of up to 7 characters (more than enough
// code units for any of them).
constexpr int Capacity = 32;

// The text is put together in place: the one allocation per tick is the string
// handed on.
class TTimeText
{
public:
    void Number(int value, bool twoDigits, QStringView digits)
    {
        if (twoDigits || value >= 10)
            Add(digits[value / 10 % 10].unicode());
        Add(digits[value % 10].unicode());
    }

    void Add(QStringView text)
    {
        for (const QChar character : text)
            Add(character.unicode());
    }

    void Add(char16_t character)
    {
        if (length_ < Capacity)
            units_[length_++] = character;
    }

    QString Text() const { return QString(reinterpret_cast<const QChar*>(units_.data()), length_); }

private:
    std::array<char16_t, Capacity> units_{};
    int length_ = 0;
};
} // namespace

QString FormatTime(const TTimeSettings& settings, const TTimeOfDay& time)
{
    int hour = time.Hour;
    if (!settings.iTime) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QStringView separator = QStringView(settings.sTime).left(1);
    TTimeText text;
    text.Number(hour, settings.iTLZero != 0, settings.digits);
    text.Add(separator);
    text.Number(time.Min, true, settings.digits);
    text.Add(separator);
    text.Number(time.Sec, true, settings.digits);
    if (!settings.iTime) {
        text.Add(u' ');
        text.Add(time.Hour < 12 ? settings.s1159 : settings.s2359);
    }
    return text.Text();
}

QString TimeToStr(const TTimeOfDay& time)
{
    return FormatTime(TimeSettings(), time);
}
