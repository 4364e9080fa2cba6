#include "system/RegionalFormats.h"

#include <array>
#include <clocale>
#include <ctime>
#include <cwchar>
#include <langinfo.h>
#include <string>

namespace {

RegionalFormats userFormats;

// A C library locale name without its code set: "sr_RS.UTF-8@latin" is
// "sr_RS" with the modifier "latin".
struct LocaleName
{
    QString base;
    QString modifier;
};

LocaleName localeName(int category)
{
    const char* name = std::setlocale(category, nullptr);
    const QString text = name ? QString::fromLatin1(name) : QStringLiteral("C");
    const qsizetype at = text.indexOf(u'@');
    const QString withCodeSet = text.left(at);
    return {withCodeSet.left(withCodeSet.indexOf(u'.')), at < 0 ? QString() : text.mid(at + 1)};
}

// The script a modifier names ("latin", "cyrillic", "devanagari"); none for
// the others ("euro", "valencia").
QLocale::Script scriptOf(const QString& modifier)
{
    if (modifier.isEmpty())
        return QLocale::AnyScript;
    // Tatar's name for its Latin alphabet.
    if (modifier.compare(u"iqtelif", Qt::CaseInsensitive) == 0)
        return QLocale::LatinScript;
    for (int script = QLocale::AnyScript + 1; script <= QLocale::LastScript; ++script)
        if (QLocale::scriptToString(QLocale::Script(script))
                .compare(modifier, Qt::CaseInsensitive) == 0)
            return QLocale::Script(script);
    return QLocale::AnyScript;
}

// The locale Qt has for the name, in the script its modifier names.
QLocale qtLocale(const LocaleName& name)
{
    const QLocale base(name.base);
    const QLocale::Script script = scriptOf(name.modifier);
    if (script == QLocale::AnyScript)
        return base;
    return QLocale(base.language(), script, base.territory());
}

// Whether Qt has day and month names of its own for that locale: for a
// language it does not know Qt gives English, for one it knows without data
// the placeholders "M01" to "M12".
bool hasQtNames(const LocaleName& name, const QLocale& locale)
{
    if (name.base == u"C" || name.base == u"POSIX")
        return true;
    const QLocale::Script script = scriptOf(name.modifier);
    return locale.language() != QLocale::C &&
           (script == QLocale::AnyScript || locale.script() == script) &&
           locale.monthName(1) != u"M01";
}

// The letters of a format's conversions, in order: "%-d.%Om.%Y" gives "dmY".
QString conversionLetters(const QString& format)
{
    QString letters;
    for (qsizetype at = format.indexOf(u'%'); at >= 0 && at + 1 < format.size();
         at = format.indexOf(u'%', at)) {
        ++at;
        while (at < format.size() && QStringView(u"-_0^#EO").contains(format[at]))
            ++at;
        if (at < format.size())
            letters += format[at++];
    }
    return letters;
}

// A long date in the order of the locale's short date (D_FMT): day first,
// month first or year first.
QString cLibraryLongDate()
{
    const QString order = conversionLetters(QString::fromLocal8Bit(nl_langinfo(D_FMT)));
    const auto place = [&](QStringView letters) {
        for (qsizetype at = 0; at < order.size(); ++at)
            if (letters.contains(order[at]))
                return at;
        return order.size();
    };
    const qsizetype day = place(u"de");
    const qsizetype month = place(u"mbBh");
    const qsizetype year = place(u"yYCG");
    if (year < day && year < month)
        return QStringLiteral("%Y %B %-d, %A");
    if (month < day)
        return QStringLiteral("%A, %B %-d, %Y");
    return QStringLiteral("%A, %-d %B %Y");
}

} // namespace

void readRegionalFormats()
{
    const LocaleName dates = localeName(LC_TIME);
    const QLocale qtDates = qtLocale(dates);
    const bool qtNames = hasQtNames(dates, qtDates);
    userFormats = {qtNames ? qtDates : QLocale::c(), qtLocale(localeName(LC_NUMERIC)),
                   qtNames ? QString() : cLibraryLongDate()};
}

const RegionalFormats& regionalFormats()
{
    return userFormats;
}

QString longDateText(const QDate& date)
{
    if (userFormats.cLibraryLongDate.isEmpty())
        return userFormats.dates.toString(date, QLocale::LongFormat);
    tm time{};
    time.tm_year = date.year() - 1900;
    time.tm_mon = date.month() - 1;
    time.tm_mday = date.day();
    time.tm_wday = date.dayOfWeek() % 7;
    time.tm_yday = date.dayOfYear() - 1;
    std::array<wchar_t, 256> text{};
    const std::size_t length = std::wcsftime(
        text.data(), text.size(), userFormats.cLibraryLongDate.toStdWString().c_str(), &time);
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(length));
}
