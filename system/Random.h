#pragma once

#include <cstdint>

// The state of the run-time's pseudo-random generator.
extern std::uint32_t randomState;

// Sets the generator's state from the time of day.
void Randomize();

// Advances the generator by one step and maps the new state onto 0 .. Range - 1
// (0 when Range is 0), every value with the same chance.
int Random(int Range);
