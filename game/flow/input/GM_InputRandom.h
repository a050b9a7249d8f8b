// The random input's generator: one 32-bit state for the program, 0 at start and never reseeded, stepped as
// state * 1664525 + 1013904223 (mod 2^32); a draw is the state's upper 16 bits. Header-only so that the tests'
// process-state reset can put it back without the game library.
#pragma once
#include <cstdint>

class gmInputRandom {
 public:
  // The next draw, 0 to 65535.
  static unsigned Draw() {
    s_state = s_state * 1664525u + 1013904223u;
    return s_state >> 16;
  }
  // Whether the next draw falls below `percent` per cent.
  static bool Below(unsigned percent) { return ((Draw() * 100u) >> 16) < percent; }
  static void Reset() { s_state = 0; }
  static std::uint32_t State() { return s_state; }

 private:
  static inline std::uint32_t s_state = 0;
};
