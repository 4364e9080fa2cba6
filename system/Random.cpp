/*
 * A linear congruential generator whose whole state is one global word, so equal states give equal
 * sequences.
 */
#include "system/Random.h"

#include "system/Clock.h"

std::uint32_t randomState = 0;

void Randomize()
{
    const TimeOfDay now = GetTime();
    randomState = std::uint32_t{now.Hour} << 24 | std::uint32_t{now.Min} << 16 |
                  std::uint32_t{now.Sec} << 8 | std::uint32_t{now.Sec100()};
}

int Random(int Range)
{
    randomState = randomState * 134775813u + 1u;
    // The upper half of the 64-bit product is the result: state 0x80000000 with Range 6 gives 3.
    return static_cast<int>(std::uint64_t{randomState} * static_cast<std::uint32_t>(Range) >> 32);
}
