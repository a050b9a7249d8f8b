// VU1's two memories as one byte image, for tests of code that borrows VU1 and must give it back as it found
// it, and the light of a displayed picture for tests of what it showed. Header-only.
#pragma once
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_Unit.h"

#include <cstdint>
#include <vector>

namespace ts {

// Micro memory, then data memory.
inline std::vector<std::uint8_t> Vu1Memories() {
  namespace vu = platform::vu;
  std::vector<std::uint8_t> bytes(2 * vu::kVu1MemoryBytes);
  vu::ReadMemory(vu::kVu1MicroAddress, bytes.data(), vu::kVu1MemoryBytes);
  vu::ReadMemory(vu::kVu1DataAddress, bytes.data() + vu::kVu1MemoryBytes, vu::kVu1MemoryBytes);
  return bytes;
}

// Fills both memories with a pattern no program image or data block repeats; returns what it wrote.
inline std::vector<std::uint8_t> FillVu1() {
  namespace vu = platform::vu;
  std::vector<std::uint8_t> bytes(2 * vu::kVu1MemoryBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
  vu::WriteMemory(vu::kVu1MicroAddress, bytes.data(), vu::kVu1MemoryBytes);
  vu::WriteMemory(vu::kVu1DataAddress, bytes.data() + vu::kVu1MemoryBytes, vu::kVu1MemoryBytes);
  return bytes;
}

// The sum of the red, green and blue values of every pixel: 0 for a black picture.
inline std::uint64_t PictureLight(const platform::gs::Picture& picture) {
  std::uint64_t sum = 0;
  for (std::uint32_t pixel : picture.pixels) sum += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
  return sum;
}

}  // namespace ts
