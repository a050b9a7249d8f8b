// Reads back the A+D register packets the surface operations write into the device's display list: each
// packet is a DMA CNT tag with its VIF codes, a GIF tag, then one (value, register) quadword per write.
#pragma once
#include "graphics/device/GX_PS2DisplayList.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct tsRegisterWrite {
  std::uint64_t value;
  std::uint64_t reg;
};

// The writes of the packet that starts at `at`.
inline std::vector<tsRegisterWrite> tsPacketWrites(const std::uint32_t* at) {
  std::uint64_t gif = 0;
  std::memcpy(&gif, at + 4, 8);
  const auto count = static_cast<int>(gif & 0x7FFF);
  std::vector<tsRegisterWrite> writes(static_cast<std::size_t>(count));
  std::memcpy(writes.data(), at + 8, writes.size() * sizeof(tsRegisterWrite));
  return writes;
}

// Every A+D packet from `at` to the write pointer that draws (writes PRIM): the surface blends among the
// register writes of render states around them.
inline std::vector<std::vector<tsRegisterWrite>> tsDrawingPackets(const std::uint32_t* at) {
  std::vector<std::vector<tsRegisterWrite>> packets;
  for (; at < currentVU1Task; at += 4 * ((at[0] & 0xFFFF) + 1)) {
    std::uint64_t regs = 0;
    std::memcpy(&regs, at + 6, 8);
    if ((at[0] >> 28) != 1 || regs != 0xE) continue;
    std::vector<tsRegisterWrite> writes = tsPacketWrites(at);
    for (const tsRegisterWrite& w : writes) {
      if (w.reg == 0x00) {
        packets.push_back(writes);
        break;
      }
    }
  }
  return packets;
}

inline std::vector<tsRegisterWrite> tsNamedWrites(const std::vector<tsRegisterWrite>& writes, std::uint64_t reg) {
  std::vector<tsRegisterWrite> named;
  for (const tsRegisterWrite& w : writes) {
    if (w.reg == reg) named.push_back(w);
  }
  return named;
}
