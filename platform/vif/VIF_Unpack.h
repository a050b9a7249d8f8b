// UNPACK: the VIF's expansion of packed vertex data into vector-unit data memory quadwords, with the
// write cycle (CL, WL), the mask (STMASK), the row/column registers (STROW, STCOL) and the addition
// mode (STMOD). Every format: S/V2/V3/V4 of 32, 16 or 8 bits and V4-5.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::vu {
class Unit;
}

namespace platform::vif {

// UNPACK code fields.
constexpr std::uint32_t kUnpackCommand = 0x60;  // 0x60-0x7F; bit 4 (0x10) is the mask bit
constexpr std::uint32_t kUnpackUsn = 1u << 14;  // immediate: unsigned 8/16-bit data
constexpr std::uint32_t kUnpackFlg = 1u << 15;  // immediate: address relative to TOPS
constexpr std::uint32_t kUnpackAddressMask = 0x3FF;

struct UnpackState {
  std::uint32_t cl;      // cycle length (STCYCL low byte)
  std::uint32_t wl;      // write length (STCYCL high byte)
  std::uint32_t mode;    // STMOD: 0 none, 1 offset (data + row), 2 difference (row += data, written)
  std::uint32_t mask;    // STMASK: 2 bits per field (x, y, z, w) per write-cycle row (0-3)
  std::uint32_t row[4];  // R0-R3; mode 2 updates them
  std::uint32_t col[4];  // C0-C3
  std::uint32_t tops;
};

// False for the four codes that name no format (V2-5, V3-5, S-5).
bool UnpackFormatValid(std::uint32_t code);
// Quadwords written (NUM; 0 means 256).
inline std::uint32_t UnpackQuadwords(std::uint32_t code) {
  const std::uint32_t num = (code >> 16) & 0xFF;
  return num == 0 ? 256 : num;
}
// Data words that follow the code (the elements packed and rounded up to whole words). Inline: the stream
// decoder asks for every code.
inline std::uint32_t UnpackDataWords(std::uint32_t code, const UnpackState& state) {
  const std::uint32_t num = UnpackQuadwords(code);
  // With WL greater than CL only the first CL quadwords of each cycle take an element.
  std::uint32_t elements = num;
  if (state.wl > state.cl) {
    const std::uint32_t rest = num % state.wl;
    elements = (num / state.wl) * state.cl + (rest < state.cl ? rest : state.cl);
  }
  // Element size: bits 24-25 the component size (32, 16, 8 or V4-5's 16 bits), bits 26-27 components - 1.
  const std::uint32_t vl = (code >> 24) & 3;
  const std::uint32_t bits = vl == 3 ? 16 : (((code >> 26) & 3) + 1) * (32u >> vl);
  return static_cast<std::uint32_t>((std::uint64_t{elements} * bits + 31) / 32);
}

// Writes the quadwords into `unit`'s data memory. Elements fill fields as the format gives them (S to all
// four, V2 to x and y, V3 to x, y and z; the fields a format leaves are 0 before mask and mode). With WL
// greater than CL, the last WL - CL quadwords of every cycle carry no data: their fields take what the
// mask names, and a field masked as data takes the row register. A quadword beyond data memory, or a
// write length of 0, is a platform failure.
void Unpack(std::uint32_t code, const std::uint32_t* data, UnpackState& state, platform::vu::Unit& unit);

}  // namespace platform::vif
