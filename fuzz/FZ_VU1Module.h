// What the VU1 module's fuzz target and its seed maker share: the input is a mode byte, the code's size
// (16 bits, little-endian), the code, then the data. Mode bit 0 runs the linked boot program instead of the
// input's code (the data still comes from the input); bit 1 asks the program to fade out; bit 2 sets up a PAL
// display.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kFzVu1HeaderBytes = 3;
constexpr std::uint8_t kFzVu1LinkedCode = 1;
constexpr std::uint8_t kFzVu1Ending = 2;
constexpr std::uint8_t kFzVu1Pal = 4;
// Fields run between Start and Stop: one of each parity (each clears a whole buffer, the GS's costliest work).
constexpr int kFzVu1Fields = 2;
