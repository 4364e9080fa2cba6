#pragma once

#include <cstdint>

// Free percentages of the system's two heaps. On Linux the first is the
// available memory, the second the free swap (100 without swap).
struct SYSHEAPINFO
{
    std::uint32_t dwSize;
    std::uint16_t wUserFreePercent;
    std::uint16_t wGDIFreePercent;
    std::uint16_t hUserSegment;
    std::uint16_t hGDISegment;
};
static_assert(sizeof(SYSHEAPINFO) == 12);

// Fills in the two percentages from the kernel's memory figures. When the
// figures cannot be read, it returns false and leaves the record as it was.
bool SystemHeapInfo(SYSHEAPINFO* info);

// The figures behind the two percentages, in KiB, as the kernel reports them.
struct MemoryAmounts
{
    std::uint64_t availableMemory;
    std::uint64_t totalMemory;
    std::uint64_t freeSwap;
    std::uint64_t totalSwap; // 0 without swap
};

// Reads the same figures as SystemHeapInfo; false when they cannot be read.
bool systemMemoryAmounts(MemoryAmounts* amounts);

// Where the kernel's memory figures are read; tests point it at files of their own.
inline const char* memInfoPath = "/proc/meminfo";
