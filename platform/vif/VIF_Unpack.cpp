#include "platform/vif/VIF_Unpack.h"

#include "platform/ee/EE_Process.h"
#include "platform/vu/VU_Unit.h"

namespace platform::vif {
namespace {

// Code fields: bits 0-1 element size (32, 16, 8, 5), bits 2-3 components - 1, bit 4 mask, NUM in 16-23.
std::uint32_t VectorLength(std::uint32_t code) {
  return (code >> 24) & 3;
}
std::uint32_t Components(std::uint32_t code) {
  return ((code >> 26) & 3) + 1;
}
bool Masked(std::uint32_t code) {
  return (code >> 28) & 1;
}

std::uint32_t UnpackElementBits(std::uint32_t code) {
  const std::uint32_t vl = VectorLength(code);
  return vl == 3 ? 16 : Components(code) * (32u >> vl);
}

std::uint32_t UnpackElements(std::uint32_t code, const UnpackState& state) {
  const std::uint32_t num = UnpackQuadwords(code);
  if (state.wl <= state.cl || state.wl == 0) return num;
  return (num / state.wl) * state.cl + (num % state.wl < state.cl ? num % state.wl : state.cl);
}

// `bits` bits of the packed stream starting at bit `offset` (bits never straddle a word: sizes divide 32).
std::uint32_t UnpackBits(const std::uint32_t* data, std::uint32_t offset, std::uint32_t bits) {
  const std::uint32_t word = data[offset / 32];
  if (bits == 32) return word;
  return (word >> (offset % 32)) & ((1u << bits) - 1);
}

void UnpackElement(std::uint32_t code, const std::uint32_t* data, std::uint32_t element, std::uint32_t out[4]) {
  const std::uint32_t vl = VectorLength(code);
  const std::uint32_t immediate = code & 0xFFFF;
  if (vl == 3) {  // V4-5: 5:5:5:1 into 8-bit channels
    const std::uint32_t v = UnpackBits(data, element * 16, 16);
    out[0] = (v & 0x1F) << 3;
    out[1] = ((v >> 5) & 0x1F) << 3;
    out[2] = ((v >> 10) & 0x1F) << 3;
    out[3] = ((v >> 15) & 1) << 7;
    return;
  }
  const std::uint32_t bits = 32u >> vl;
  const std::uint32_t components = Components(code);
  std::uint32_t values[4] = {0, 0, 0, 0};
  for (std::uint32_t c = 0; c < components; ++c) {
    std::uint32_t v = UnpackBits(data, (element * components + c) * bits, bits);
    if (bits < 32 && !(immediate & kUnpackUsn) && (v >> (bits - 1)) & 1) v |= ~((1u << bits) - 1);
    values[c] = v;
  }
  for (int f = 0; f < 4; ++f) out[f] = components == 1 ? values[0] : values[f];
}

}  // namespace

bool UnpackFormatValid(std::uint32_t code) {
  return VectorLength(code) != 3 || Components(code) == 4;
}

std::uint32_t UnpackQuadwords(std::uint32_t code) {
  const std::uint32_t num = (code >> 16) & 0xFF;
  return num == 0 ? 256 : num;
}

std::uint32_t UnpackDataWords(std::uint32_t code, const UnpackState& state) {
  const std::uint64_t bits = std::uint64_t{UnpackElements(code, state)} * UnpackElementBits(code);
  return static_cast<std::uint32_t>((bits + 31) / 32);
}

void Unpack(std::uint32_t code, const std::uint32_t* data, UnpackState& state, platform::vu::Unit& unit) {
  if (state.wl == 0) platform::ee::Fail("vif1: UNPACK 0x%08X with a write length of 0", code);
  const std::uint32_t num = UnpackQuadwords(code);
  const std::uint32_t address = (code & kUnpackAddressMask) + ((code & kUnpackFlg) ? state.tops : 0);
  const bool skipping = state.wl <= state.cl;
  const std::uint64_t last = skipping ? address + std::uint64_t{(num - 1) / state.wl} * state.cl + (num - 1) % state.wl
                                      : address + std::uint64_t{num} - 1;
  if (last >= unit.MemoryQuadwords())
    platform::ee::Fail("vif1: UNPACK 0x%08X writes VU1 data quadword 0x%llX, past the end of data memory", code,
                       static_cast<unsigned long long>(last));
  const bool masked = Masked(code);
  std::uint32_t element = 0;
  for (std::uint32_t i = 0; i < num; ++i) {
    const std::uint32_t cycle = i % state.wl;
    const std::uint32_t target = skipping ? address + (i / state.wl) * state.cl + cycle : address + i;
    const bool fromData = skipping || cycle < state.cl;
    const std::uint32_t maskRow = cycle < 3 ? cycle : 3;
    std::uint32_t value[4] = {0, 0, 0, 0};
    if (fromData) UnpackElement(code, data, element++, value);
    std::uint32_t* out = unit.DataQuadword(target, "vif1 UNPACK");
    for (std::uint32_t f = 0; f < 4; ++f) {
      std::uint32_t select = masked ? (state.mask >> (2 * (maskRow * 4 + f))) & 3 : 0;
      if (select == 0 && !fromData) select = 1;
      switch (select) {
        case 0:
          if (state.mode == 1) {
            out[f] = value[f] + state.row[f];
          } else if (state.mode == 2) {
            state.row[f] += value[f];
            out[f] = state.row[f];
          } else {
            out[f] = value[f];
          }
          break;
        case 1:
          out[f] = state.row[f];
          break;
        case 2:
          out[f] = state.col[maskRow];
          break;
        default:
          break;  // write-protected
      }
    }
  }
}

}  // namespace platform::vif
