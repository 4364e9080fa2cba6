#include "system/MemoryText.h"

#include "system/RegionalFormats.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<QStringView, 6> BinaryUnits = {u"KiB", u"MiB", u"GiB", u"TiB", u"PiB", u"EiB"};

QString FreeOfTotal(const QLocale& numbers, std::uint64_t free, std::uint64_t total)
{
    return QStringLiteral("%1 von %2 frei")
        .arg(FormatBinaryAmount(numbers, free), FormatBinaryAmount(numbers, total));
}

} // namespace

QString FormatBinaryAmount(const QLocale& numbers, std::uint64_t kibibytes)
{
    auto amount = static_cast<double>(kibibytes);
    std::size_t unit = 0;
    // Compared as shown, so that 1023.96 MiB reads 1.0 GiB, not 1024.0 MiB.
    while (unit + 1 < BinaryUnits.size() && std::round(amount * 10) >= 1024 * 10) {
        amount /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(numbers.toString(amount, 'f', 1), BinaryUnits[unit]);
}

QString FormatMemoryAmounts(const QLocale& numbers, const TMemoryAmounts& amounts)
{
    const QString swap = amounts.TotalSwap == 0
                             ? QStringLiteral("keine")
                             : FreeOfTotal(numbers, amounts.FreeSwap, amounts.TotalSwap);
    return QStringLiteral("Arbeitsspeicher: %1\nAuslagerung: %2")
        .arg(FreeOfTotal(numbers, amounts.AvailableMemory, amounts.TotalMemory), swap);
}

QString MemoryAmountsText()
{
    TMemoryAmounts amounts{};
    if (!SystemMemoryAmounts(&amounts))
        return {};
    return FormatMemoryAmounts(RegionalFormats().Numbers, amounts);
}
