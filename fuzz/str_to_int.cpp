// Converts the input as the flag's number and compares the result with the
// number rule, written here in its plainest form.

#include "settings/StrToInt.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

bool IsDigit(char c, bool hexadecimal)
{
    return (c >= '0' && c <= '9') ||
           (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Leading blanks, an optional sign, then "$" and hexadecimal digits or decimal
// digits up to the end. Without their leading zeros, at most eight hexadecimal
// digits taken as two's complement, or a decimal value in the 32-bit range.
std::optional<std::int32_t> Expected(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const bool hexadecimal = text.starts_with('$');
    if (hexadecimal)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (!IsDigit(c, hexadecimal))
            return std::nullopt;
    }
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));

    if (hexadecimal) {
        std::uint32_t bits = 0;
        if (text.size() > 8 ||
            std::from_chars(text.begin(), text.end(), bits, 16).ptr != text.end())
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    std::int64_t value = 0;
    if (text.size() > 10 || std::from_chars(text.begin(), text.end(), value).ptr != text.end())
        return std::nullopt;
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> converted =
        StrToInt(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    const std::optional<std::int32_t> expected = Expected(text);
    if (converted != expected) {
        std::fprintf(stderr, "converted %s%d, expected %s%d\n", converted ? "" : "nothing ",
                     converted.value_or(0), expected ? "" : "nothing ", expected.value_or(0));
        std::abort();
    }
    return 0;
}
