// The seed of the game's random generator at each level start, from the game configuration's "randomSeed":
// -1 from the console's clock (month, day and time of day, not the year), 0 for 1234, any other value as
// it stands.
#pragma once
#include <cstdint>

unsigned int GetRandomSeed();

// The seed word of the program's shared random generator, or null while there is none. The shell's random
// source registers it when it starts (the game cannot reach the shell).
using utRandomSeedWord = std::uint32_t* (*)();
void SetRandomSeedWord(utRandomSeedWord source);
// Stores GetRandomSeed() as the shared generator's seed; false, and nothing stored, while there is none.
bool SeedRandomGenerator();
// Steps the shared generator's seed word (word × 1664525 + 1013904223) and returns the new word; while there
// is no shared generator, a word of this unit's own (starting at 1234) steps instead.
std::uint32_t StepRandomSeed();
