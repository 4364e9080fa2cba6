/*
 * Converts text to a number: StrToInt strips blanks and the sign and picks the base, then
 * valueOfDigits adds up the digits against a limit that depends on base and sign. A failure at any
 * step gives nothing.
 */
#include "settings/StrToInt.h"

namespace {

// The magnitude of the lowest value, one more than the highest.
constexpr std::uint64_t Int32Limit = std::uint64_t{1} << 31;
constexpr std::uint64_t UInt32Max = 0xFFFFFFFF;

int digitValue(char digit, int base)
{
    // The base stands for "no digit", so the final test also refuses 'a', worth 10, in base 10.
    int value = base;
    if (digit >= '0' && digit <= '9')
        value = digit - '0';
    else if (digit >= 'a' && digit <= 'f')
        value = digit - 'a' + 10;
    else if (digit >= 'A' && digit <= 'F')
        value = digit - 'A' + 10;
    return value < base ? value : -1;
}

// The value of the digits, when there are some and it is at most `limit`;
// leading zeros never count against it.
std::optional<std::uint64_t> valueOfDigits(QByteArrayView digits, int base, std::uint64_t limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : digits) {
        const int figure = digitValue(digit, base);
        if (figure < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(figure);
        // Tested after each digit, so the value stays far below 2^64 however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> StrToInt(QByteArrayView text)
{
    while (text.startsWith(' '))
        text = text.sliced(1);
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);

    if (text.startsWith('$')) {
        const auto value = valueOfDigits(text.sliced(1), 16, UInt32Max);
        if (!value)
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(*value);
        // $FFFFFFFF gives -1, and so does -$1; unsigned subtraction wraps instead of overflowing.
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // -2147483648 fits, 2147483648 does not.
    const auto magnitude = valueOfDigits(text, 10, negative ? Int32Limit : Int32Limit - 1);
    if (!magnitude)
        return std::nullopt;
    // Widened so that 2^31 can be negated before narrowing.
    const auto signedMagnitude = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}
