#pragma once

#include <QDate>
#include <QString>

// Today's date, as the system clock reports it.
QDate systemDate();

// Where the program reads today's date; tests put in a calendar of their own.
inline QDate (*GetDate)() = systemDate;

// Today's date in the long date format read at start:
// "Donnerstag, 24. Dezember 2026".
QString todayText();
