#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <optional>

// A 32-bit signed integer written as text: leading spaces, an optional sign,
// then decimal digits, or "$" and at most eight significant hexadecimal digits
// taken as two's complement. Nothing when anything else follows or the value
// does not fit.
std::optional<std::int32_t> StrToInt(QByteArrayView text);
