/*
 * Turns memory amounts in KiB into the German text of two lines. memoryAmountsText fetches the
 * system's figures, formatMemoryAmounts puts the lines together, and both sides of each "free of
 * total" pair go through formatBinaryAmount.
 */
#include "system/MemoryText.h"

#include "system/RegionalFormats.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<QStringView, 6> BinaryUnits = {u"KiB", u"MiB", u"GiB", u"TiB", u"PiB", u"EiB"};

QString freeOfTotal(const QLocale& numbers, std::uint64_t free, std::uint64_t total)
{
    // One arg call fills both places in a single pass, so inserted text is never searched for
    // placeholders.
    return QStringLiteral("%1 von %2 frei")
        .arg(formatBinaryAmount(numbers, free), formatBinaryAmount(numbers, total));
}

} // namespace

QString formatBinaryAmount(const QLocale& numbers, std::uint64_t kibibytes)
{
    auto amount = static_cast<double>(kibibytes);
    std::size_t unit = 0;
    // Compared as shown, so that 1023.96 MiB reads 1.0 GiB, not 1024.0 MiB.
    while (unit + 1 < BinaryUnits.size() && std::round(amount * 10) >= 1024 * 10) {
        amount /= 1024;
        ++unit;
    }
    // 1048524 KiB is divided once to 1023.949 MiB; ten times that rounds to 10239, below 10240, so
    // it stays "1023.9 MiB" in an English locale.
    return QStringLiteral("%1 %2").arg(numbers.toString(amount, 'f', 1), BinaryUnits[unit]);
}

QString formatMemoryAmounts(const QLocale& numbers, const MemoryAmounts& amounts)
{
    // Only a total of zero means no swap; a full one still shows its amounts.
    const QString swap = amounts.totalSwap == 0
                             ? QStringLiteral("keine")
                             : freeOfTotal(numbers, amounts.freeSwap, amounts.totalSwap);
    return QStringLiteral("Arbeitsspeicher: %1\nAuslagerung: %2")
        .arg(freeOfTotal(numbers, amounts.availableMemory, amounts.totalMemory), swap);
}

QString memoryAmountsText()
{
    MemoryAmounts amounts{};
    if (!systemMemoryAmounts(&amounts))
        return {};
    return formatMemoryAmounts(regionalFormats().numbers, amounts);
}
