#include "system/RegionalFormats.h"

#include <clocale>

namespace {

TRegionalFormats UserFormats;

// "de_DE.UTF-8" names German as written in Germany; Qt ignores the code set.
QLocale LocaleOf(int category)
{
    const char* name = std::setlocale(category, nullptr);
    return name ? QLocale(QString::fromLatin1(name)) : QLocale::c();
}

} // namespace

void ReadRegionalFormats()
{
    UserFormats = {LocaleOf(LC_TIME), LocaleOf(LC_NUMERIC)};
}

const TRegionalFormats& RegionalFormats()
{
    return UserFormats;
}
