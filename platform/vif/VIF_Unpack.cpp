#include "platform/vif/VIF_Unpack.h"

#include "platform/ee/EE_Process.h"
#include "platform/vu/VU_Unit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

namespace platform::vif {
namespace {

// Code fields: bits 0-1 element size (32, 16, 8, 5), bits 2-3 components - 1, bit 4 mask, NUM in 16-23.
std::uint32_t VectorLength(std::uint32_t code) {
  return (code >> 24) & 3;
}
std::uint32_t Components(std::uint32_t code) {
  return ((code >> 26) & 3) + 1;
}

// One element of format (VL, C) into `out`: S fills all four fields, V2/V3 leave the rest 0; narrower
// elements are sign-extended unless USN is set. Bits never straddle a word: sizes divide 32.
// Elements fill each word from its low bits up: on this little-endian host, element `index` of a narrow
// format is the `index`-th 16- or 8-bit unit in memory, read as one.
static_assert(std::endian::native == std::endian::little);

template <std::uint32_t VL, bool Unsigned>
inline std::uint32_t Component(const std::uint32_t* data, std::uint32_t index) {
  constexpr std::uint32_t bits = 32u >> VL;
  if constexpr (bits == 32) {
    return data[index];
  } else {
    using Narrow = std::conditional_t<bits == 16, std::conditional_t<Unsigned, std::uint16_t, std::int16_t>,
                                      std::conditional_t<Unsigned, std::uint8_t, std::int8_t>>;
    Narrow v;
    std::memcpy(&v, reinterpret_cast<const std::uint8_t*>(data) + std::size_t{index} * sizeof v, sizeof v);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  }
}

template <std::uint32_t VL, std::uint32_t C, bool Unsigned>
inline void DecodeElement(const std::uint32_t* data, std::uint32_t element, std::uint32_t out[4]) {
  if constexpr (VL == 3) {  // V4-5: 5:5:5:1 into 8-bit channels
    const std::uint32_t v = (data[element / 2] >> (16 * (element % 2))) & 0xFFFF;
    out[0] = (v & 0x1F) << 3;
    out[1] = ((v >> 5) & 0x1F) << 3;
    out[2] = ((v >> 10) & 0x1F) << 3;
    out[3] = ((v >> 15) & 1) << 7;
  } else if constexpr (C == 1) {
    const std::uint32_t v = Component<VL, Unsigned>(data, element);
    out[0] = out[1] = out[2] = out[3] = v;
  } else {
    const std::uint32_t first = element * C;
    out[0] = Component<VL, Unsigned>(data, first);
    out[1] = Component<VL, Unsigned>(data, first + 1);
    out[2] = C > 2 ? Component<VL, Unsigned>(data, first + 2) : 0;
    out[3] = C > 3 ? Component<VL, Unsigned>(data, first + C - 1) : 0;
  }
}

struct UnpackJob {
  std::uint32_t code;
  const std::uint32_t* data;
  UnpackState* state;
  std::uint32_t* base;  // data memory at the first target, whose whole span was checked
  std::uint32_t num;
  bool skipping;
};

// A quadword's four fields held in one vector register: the element is assembled there, never through a
// stack array that a wide load would read back before its narrow stores land.
using Lanes = std::uint32_t __attribute__((vector_size(16)));

template <std::uint32_t VL, std::uint32_t C, bool Unsigned>
inline Lanes DecodeLanes(const std::uint32_t* data, std::uint32_t element) {
#if defined(__SSE2__)
  if constexpr (VL < 3 && C > 1) {
    // The element's bytes alone into the low end of a register (the rest 0), then each component widened to
    // its lane; the lanes past the components stay 0.
    constexpr std::size_t kComponentBytes = 4 >> VL;
    constexpr std::size_t kBytes = C * kComponentBytes;
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(data) + std::size_t{element} * kBytes;
    __m128i v;
    if constexpr (kBytes == 16) {
      v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else if constexpr (kBytes == 12) {
      std::int32_t last;
      std::memcpy(&last, p + 8, 4);
      v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_cvtsi32_si128(last));
    } else if constexpr (kBytes == 8) {
      v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    } else if constexpr (kBytes == 4) {
      std::int32_t bytes;
      std::memcpy(&bytes, p, 4);
      v = _mm_cvtsi32_si128(bytes);
    } else {
      // 6, 3 or 2 bytes, put together in a register: narrow stores read back whole would stall.
      std::uint32_t low = 0;
      std::uint32_t high = 0;
      constexpr std::size_t kLow = kBytes >= 4 ? 4 : 2;
      std::memcpy(&low, p, kLow);
      std::memcpy(&high, p + kLow, kBytes - kLow);
      v = _mm_cvtsi64_si128(static_cast<long long>(low | std::uint64_t{high} << (8 * kLow)));
    }
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kComponentBytes == 2) {
      v = Unsigned ? _mm_unpacklo_epi16(v, zero) : _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    } else if constexpr (kComponentBytes == 1) {
      if constexpr (Unsigned) {
        v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero);
      } else {
        v = _mm_unpacklo_epi8(v, v);
        v = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 24);
      }
    }
    return reinterpret_cast<Lanes>(v);
  }
#endif
  std::uint32_t value[4];
  DecodeElement<VL, C, Unsigned>(data, element, value);
  return Lanes{value[0], value[1], value[2], value[3]};
}

// Every quadword from data with no mask: the common case, one loop per addition mode.
template <std::uint32_t VL, std::uint32_t C, bool Unsigned, std::uint32_t Mode>
void UnpackPlain(const UnpackJob& job) {
  // Everything the loop reads is held locally: its stores into data memory cannot then be taken for
  // writes to the job or the state.
  UnpackState& state = *job.state;
  const std::uint32_t wl = state.wl, cl = state.cl, num = job.num;
  const std::uint32_t* const data = job.data;
  std::uint32_t* out = job.base;
  Lanes row;
  std::memcpy(&row, state.row, sizeof row);
  // Each write cycle's quadwords in a row, then CL - WL skipped.
  const auto write = [&](std::uint32_t i, std::uint32_t* to) {
    const Lanes value = DecodeLanes<VL, C, Unsigned>(data, i);
    if constexpr (Mode == 1) {
      const Lanes sum = value + row;
      std::memcpy(to, &sum, sizeof sum);
    } else if constexpr (Mode == 2) {
      row += value;
      std::memcpy(to, &row, sizeof row);
    } else {
      std::memcpy(to, &value, sizeof value);
    }
  };
  if (wl == 1) {
    const std::size_t stride = std::size_t{4} * cl;
    for (std::uint32_t i = 0; i < num; ++i, out += stride) write(i, out);
  } else {
    std::uint32_t cycle = 0;
    for (std::uint32_t i = 0; i < num; ++i) {
      write(i, out);
      out += 4;
      if (++cycle == wl) {
        cycle = 0;
        out += 4 * (cl - wl);
      }
    }
  }
  if constexpr (Mode == 2) std::memcpy(state.row, &row, sizeof row);
}

// Masked writes or filling cycles (WL > CL): the fields' sources are fixed per write-cycle row.
template <std::uint32_t VL, std::uint32_t C, bool Unsigned>
void UnpackGeneral(const UnpackJob& job) {
  UnpackState& state = *job.state;
  const bool masked = (job.code >> 28) & 1;
  std::uint32_t selects[2][4][4];  // [from data][mask row][field]
  for (int fromData = 0; fromData < 2; ++fromData) {
    for (std::uint32_t r = 0; r < 4; ++r) {
      for (std::uint32_t f = 0; f < 4; ++f) {
        std::uint32_t select = masked ? (state.mask >> (2 * (r * 4 + f))) & 3 : 0;
        if (select == 0 && !fromData) select = 1;
        selects[fromData][r][f] = select;
      }
    }
  }
  std::uint32_t element = 0;
  for (std::uint32_t i = 0; i < job.num; ++i) {
    const std::uint32_t cycle = i % state.wl;
    const std::uint32_t offset = job.skipping ? (i / state.wl) * state.cl + cycle : i;
    const bool fromData = job.skipping || cycle < state.cl;
    const std::uint32_t maskRow = cycle < 3 ? cycle : 3;
    std::uint32_t value[4] = {0, 0, 0, 0};
    if (fromData) DecodeElement<VL, C, Unsigned>(job.data, element++, value);
    std::uint32_t* out = job.base + std::size_t{offset} * 4;
    const std::uint32_t* select = selects[fromData][maskRow];
    for (std::uint32_t f = 0; f < 4; ++f) {
      switch (select[f]) {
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

template <std::uint32_t VL, std::uint32_t C, bool Unsigned>
void UnpackFormat(const UnpackJob& job) {
  const UnpackState& state = *job.state;
  if (((job.code >> 28) & 1) == 0 && job.skipping) {
    switch (state.mode) {
      case 1:
        return UnpackPlain<VL, C, Unsigned, 1>(job);
      case 2:
        return UnpackPlain<VL, C, Unsigned, 2>(job);
      default:
        return UnpackPlain<VL, C, Unsigned, 0>(job);
    }
  }
  UnpackGeneral<VL, C, Unsigned>(job);
}

using UnpackFunction = void (*)(const UnpackJob&);

// Indexed by code bits 24-27 (components - 1 in the high two, element size in the low two), then USN.
template <std::uint32_t Index, bool Unsigned>
constexpr UnpackFunction Entry() {
  return &UnpackFormat<Index & 3, ((Index >> 2) & 3) + 1, Unsigned>;
}
template <bool Unsigned, std::size_t... I>
constexpr std::array<UnpackFunction, 16> Table(std::index_sequence<I...>) {
  return {Entry<static_cast<std::uint32_t>(I), Unsigned>()...};
}
constexpr std::array<UnpackFunction, 16> kSigned = Table<false>(std::make_index_sequence<16>{});
constexpr std::array<UnpackFunction, 16> kUnsigned = Table<true>(std::make_index_sequence<16>{});

}  // namespace

bool UnpackFormatValid(std::uint32_t code) {
  return VectorLength(code) != 3 || Components(code) == 4;
}

void Unpack(std::uint32_t code, const std::uint32_t* data, UnpackState& state, platform::vu::Unit& unit) {
  if (state.wl == 0) platform::ee::Fail("vif1: UNPACK 0x%08X with a write length of 0", code);
  const std::uint32_t num = UnpackQuadwords(code);
  const std::uint32_t address = (code & kUnpackAddressMask) + ((code & kUnpackFlg) ? state.tops : 0);
  const bool skipping = state.wl <= state.cl;
  // One quadword written per cycle (WL 1) needs no division.
  const std::uint64_t last = !skipping ? address + std::uint64_t{num} - 1
                             : state.wl == 1
                                 ? address + std::uint64_t{num - 1} * state.cl
                                 : address + std::uint64_t{(num - 1) / state.wl} * state.cl + (num - 1) % state.wl;
  if (last >= unit.MemoryQuadwords())
    platform::ee::Fail("vif1: UNPACK 0x%08X writes VU1 data quadword 0x%llX, past the end of data memory", code,
                       static_cast<unsigned long long>(last));
  const UnpackJob job{code, data, &state, unit.DataQuadword(address, "vif1 UNPACK"), num, skipping};
  const std::uint32_t format = (code >> 24) & 0xF;
  ((code & kUnpackUsn) ? kUnsigned : kSigned)[format](job);
}

}  // namespace platform::vif
