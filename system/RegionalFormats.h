#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The user's formats for dates (LC_TIME) and numbers (LC_NUMERIC), as Qt
// knows them for the locales the C library names.
struct RegionalFormats
{
    QLocale dates = QLocale::c();
    QLocale numbers = QLocale::c();
    // Where Qt has no day and month names for LC_TIME: the C library's long
    // date format (strftime), in the order of the locale's short date.
    QString cLibraryLongDate;
};

// Reads the formats from the C library's current locale; setlocale must have run.
void readRegionalFormats();

// The formats read at start.
const RegionalFormats& regionalFormats();

// A date in the long date format read at start.
QString longDateText(const QDate& date);
