// The GIF: reads GIF tags and their PACKED, REGLIST or IMAGE data on each of the three paths and turns
// them into register writes and image data. A packet may arrive over several calls.
#pragma once
#include <cstdint>

namespace platform::gs {

struct GS_State;

// GIF tag fields.
constexpr int kGifPacked = 0, kGifReglist = 1, kGifImage = 2;

// PACKED register descriptors that are not plain register numbers.
enum : std::uint32_t {
  kPackedAD = 0xE,
  kPackedNop = 0xF,
};

void gsGifTransfer(GS_State& gs, int path, const std::uint8_t* data, std::uint32_t quadwords);

}  // namespace platform::gs
