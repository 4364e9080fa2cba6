#pragma once

#include <QString>
#include <QtGlobal>
#include <cmath>

// Whether `count` of `draws` uniform draws among `values` values is as often as
// chance allows: within six standard deviations of the binomial mean, which a
// uniform generator leaves about once in 500 million tries.
inline bool withinBinomialBound(qsizetype count, qsizetype draws, qsizetype values)
{
    const double p = 1.0 / static_cast<double>(values);
    const double mean = static_cast<double>(draws) * p;
    const double spread = std::sqrt(static_cast<double>(draws) * p * (1 - p));
    return std::abs(static_cast<double>(count) - mean) <= 6 * spread;
}

inline QString countMessage(qsizetype value, qsizetype count, qsizetype draws, qsizetype values)
{
    return QStringLiteral("%1 came %2 times in %3 draws among %4 values")
        .arg(value)
        .arg(count)
        .arg(draws)
        .arg(values);
}
