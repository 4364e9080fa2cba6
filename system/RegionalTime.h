#pragma once

#include <QString>
#include <QStringView>

// The regional time settings, as the "intl" section of a Windows profile holds
// them. The defaults are those of an empty profile.
struct TimeSettings
{
    int iTime = 0;   // non-zero: 24-hour clock
    int iTLZero = 0; // non-zero: hours with a leading zero
    QString sTime = QStringLiteral(":");
    QString s1159 = QStringLiteral("am");
    QString s2359 = QStringLiteral("pm");
    // The ten digits the clock writes: the locale's own where its time format
    // asks for them (%OH), otherwise ASCII.
    QString digits = QStringLiteral("0123456789");
};

// Maps a locale's LC_TIME time format (T_FMT, with T_FMT_AMPM standing for %r),
// its morning and afternoon designators and its alternative digits 0 to 9
// (empty where it has none) onto the settings.
TimeSettings timeSettingsFromLocale(QStringView timeFormat, QStringView amPmFormat, QStringView am,
                                    QStringView pm, QStringView altDigits = {});

// Reads the settings from the user's LC_TIME; setlocale must have run.
void readTimeSettings();

// The settings read at start.
const TimeSettings& timeSettings();
