// A table of 256 random values in [-1, 1], refilled from the shell's random source each time the level's
// effects start. The class keeps everything in static members; its one instance object holds nothing.
#pragma once
#include <cstdint>

class utNoise {
 public:
  static constexpr int kTableSize = 256;
  static constexpr unsigned kScratchPadBytes = 32;

  // Refills the table (advancing the shell generator's seed 256 times) and takes 32 bytes of scratchpad.
  static void Startup();
  // The seed word of the program's shared random generator, or null while there is none. The shell's random
  // source registers it when it starts; without one, Startup is fatal.
  using SeedSource = std::uint32_t* (*)();
  static void SetSeedSource(SeedSource source);
  // Returns the scratchpad bytes and drops the instance object.
  static void Shutdown();

  static float m_noiseTable[kTableSize];
  static bool m_initialised;
  static void* m_scratchPad;

 private:
  static utNoise* s_instance;
  static SeedSource s_seedSource;
};
