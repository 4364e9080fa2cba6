#pragma once

#include "system/HeapInfo.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// An amount given in KiB, in the largest binary unit that keeps it at 1 or
// more, with one decimal: "11,3 GiB".
QString formatBinaryAmount(const QLocale& numbers, std::uint64_t kibibytes);

// The figures behind the meter's percentage, in German, one a line:
// "Arbeitsspeicher: 11,3 GiB von 23,4 GiB frei", "Auslagerung: keine".
QString formatMemoryAmounts(const QLocale& numbers, const MemoryAmounts& amounts);

// The figures as the system reports them now, in the number format read at
// start; empty when they cannot be read.
QString memoryAmountsText();
