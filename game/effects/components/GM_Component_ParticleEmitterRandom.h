// The random source of the sprite and suck-in particle components: one seed for both, 0 when the program
// starts and never reset (seed x 1103515245 + 12345, bits 16 to 23 of the new seed).
#pragma once
#include <cstdint>

// A draw from -1.0 to 0.9921875 in steps of 1/128.
float gmParticleEmitterRandom();
// The seed word, for tests that repeat a run of draws.
std::uint32_t& gmParticleEmitterRandomSeed();
