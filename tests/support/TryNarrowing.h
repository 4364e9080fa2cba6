#pragma once

#include <QTest>

// Qt 6.8's QTRY_* macros keep a std::chrono count in an int, which
// -Wconversion reports in the test's own code; wrapped in this, that one
// expansion goes through and the rest of the test keeps the warning.
#define LET_QTRY_NARROW(...)                                                                       \
    do {                                                                                           \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wconversion\"")          \
            __VA_ARGS__;                                                                           \
        _Pragma("GCC diagnostic pop")                                                              \
    } while (false)
