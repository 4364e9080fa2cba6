#pragma once

#include <QLocale>

// The user's formats for dates (LC_TIME) and numbers (LC_NUMERIC), as Qt
// knows them for the locales the C library names.
struct TRegionalFormats
{
    QLocale Dates = QLocale::c();
    QLocale Numbers = QLocale::c();
};

// Reads the formats from the C library's current locale; setlocale must have run.
void ReadRegionalFormats();

// The formats read at start.
const TRegionalFormats& RegionalFormats();
