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
