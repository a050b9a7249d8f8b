#include "platform/gs/GS_State.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Texture.h"
#include "platform/gs/GS_Transfer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace platform::gs {

namespace {

// The register writes store attribute groups whole; the vertex keeps each group together in register order.
static_assert(offsetof(GS_Vertex, g) == offsetof(GS_Vertex, r) + 1 &&
              offsetof(GS_Vertex, b) == offsetof(GS_Vertex, r) + 2 &&
              offsetof(GS_Vertex, a) == offsetof(GS_Vertex, r) + 3);
static_assert(offsetof(GS_Vertex, t) == offsetof(GS_Vertex, s) + 4 &&
              offsetof(GS_Vertex, v) == offsetof(GS_Vertex, u) + 4);
static_assert(std::endian::native == std::endian::little);

// Vertices each primitive kind needs before it draws.
constexpr int kVerticesPerPrimitive[8] = {1, 2, 2, 3, 3, 3, 2, 1};

int PrivilegedIndex(std::uint32_t address) {
  if (address % 16 != 0) return -1;
  if (address >= PMODE_ADDRESS && address <= BGCOLOR_ADDRESS) return static_cast<int>((address - PMODE_ADDRESS) / 16);
  if (address >= CSR_ADDRESS && address <= SIGLBLID_ADDRESS) return 16 + static_cast<int>((address - CSR_ADDRESS) / 16);
  return -1;
}

// The current attributes into a queued vertex, each group copied at the width the register write stored it,
// so that the loads take the stores still on their way to memory.
void TakeAttributes(GS_Vertex& to, const GS_Vertex& from) {
  std::memcpy(&to.r, &from.r, 4);
  to.f = from.f;
  std::memcpy(&to.s, &from.s, 8);
  std::memcpy(&to.q, &from.q, 4);
  std::memcpy(&to.u, &from.u, 8);
}

// A PACKED quadword's double word at `p`, and `count` bits of one from `shift`.
std::uint64_t PackedWord(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint32_t PackedField(std::uint64_t v, int shift, int count) {
  return static_cast<std::uint32_t>((v >> shift) & ((1ull << count) - 1));
}

// Where the queue stands: the vertex run below keeps it in registers and writes it back before anything
// that may look at it.
struct QueuePosition {
  int start;
  int queued;
};

// Queues a vertex with `attributes` at (x, y, z) and draws the primitive it completes.
[[gnu::always_inline]] inline void Kick(GS_State& gs, const GS_KickContext& context, QueuePosition& at,
                                        const GS_Vertex& attributes, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                        bool draw) {
  if (at.start + at.queued == GS_State::kQueueSlots) {
    std::copy(gs.queue + at.start, gs.queue + at.start + at.queued, gs.queue);
    at.start = 0;
  }
  GS_Vertex* const queue = gs.queue + at.start;
  GS_Vertex& vertex = queue[at.queued++];
  TakeAttributes(vertex, attributes);
  vertex.x = static_cast<int>(x) - context.offsetX;
  vertex.y = static_cast<int>(y) - context.offsetY;
  vertex.z = z;
  if (at.queued < context.vertices) return;
  if (draw && context.kind != 7) {
    gs.queueStart = at.start;
    gs.queued = at.queued;
    gsDrawPrimitive(gs, queue, context.kind);
  }
  switch (context.kind) {
    case kLineStrip:
      ++at.start;
      at.queued = 1;
      break;
    case kTriangleStrip:
      ++at.start;
      at.queued = 2;
      break;
    case kTriangleFan:
      queue[1] = queue[2];
      at.queued = 2;
      break;
    default:
      at.start = 0;
      at.queued = 0;
      break;
  }
}

[[gnu::always_inline]] inline void Kick(GS_State& gs, const GS_KickContext& context, std::uint32_t x, std::uint32_t y,
                                        std::uint32_t z, bool draw) {
  QueuePosition at{gs.queueStart, gs.queued};
  Kick(gs, context, at, gs.current, x, y, z, draw);
  gs.queueStart = at.start;
  gs.queued = at.queued;
}

void WriteSignal(GS_State& gs, std::uint64_t value, bool label) {
  const GS_SIGNAL signal = gsFields<GS_SIGNAL>(value);
  GS_SIGLBLID id = gsFields<GS_SIGLBLID>(gs.Privileged(SIGLBLID_ADDRESS));
  if (label) {
    id.LBLID = (id.LBLID & ~signal.IDMSK) | (signal.ID & signal.IDMSK);
  } else {
    id.SIGID = (id.SIGID & ~signal.IDMSK) | (signal.ID & signal.IDMSK);
  }
  gs.Privileged(SIGLBLID_ADDRESS) = gsValue(id);
}

}  // namespace

GS_State::GS_State() : memory(kLocalMemoryWords, 0) {}

std::uint64_t& GS_State::Privileged(std::uint32_t address) {
  const int index = PrivilegedIndex(address);
  if (index < 0) platform::ee::Fail("gs: no privileged register at 0x%08X", address);
  return privileged[index];
}

// Lives as long as the process, like the VU units: statics destroyed at exit may still talk to the GS.
GS_State& gsState() {
  static GS_State& state = *new GS_State;
  return state;
}

void gsResetState(GS_State& gs) {
  std::vector<std::uint32_t> memory = std::move(gs.memory);
  std::fill(memory.begin(), memory.end(), 0u);
  // The cleared CLUT counts as a load: no copy made of the one before stands for it.
  const std::uint64_t clutLoads = gs.clutLoads + 1;
  gs = GS_State{std::move(memory)};
  gs.clutLoads = clutLoads;
}

GS_State::GS_State(std::vector<std::uint32_t>&& cleared) : memory(std::move(cleared)) {}

void gsWriteRegister(GS_State& gs, std::uint32_t reg, std::uint64_t value) {
  if (reg >= kGeneralRegisterCount) return;  // unassigned addresses are ignored, as on the hardware
  gs.regs[reg] = value;
  switch (reg) {
    case PRIM:
      gs.queueStart = 0;
      gs.queued = 0;
      break;
    case RGBAQ:
      gsWriteRgbaq(gs, value);
      return;
    case ST:
      gsWriteSt(gs, value);
      return;
    case UV: {
      const GS_UV uv = gsFields<GS_UV>(value);
      const int coordinates[2] = {static_cast<int>(uv.U), static_cast<int>(uv.V)};
      std::memcpy(&gs.current.u, coordinates, 8);
      break;
    }
    case FOG:
      gs.current.f = static_cast<std::uint8_t>(gsFields<GS_FOG>(value).F);
      break;
    case XYZF2:
    case XYZF3:
    case XYZ2:
    case XYZ3:
      gsWriteVertex(gs, reg, value);
      return;
    case TEX0_1:
    case TEX0_2:
      gsLoadClut(gs, gsFields<GS_TEX0>(value));
      break;
    case TEX2_1:
    case TEX2_2: {
      // TEX2 changes only the format and CLUT fields of the context's TEX0.
      const std::uint32_t target = reg == TEX2_1 ? TEX0_1 : TEX0_2;
      const GS_TEX0 part = gsFields<GS_TEX0>(value);
      GS_TEX0 tex0 = gsFields<GS_TEX0>(gs.regs[target]);
      tex0.PSM = part.PSM;
      tex0.CBP = part.CBP;
      tex0.CPSM = part.CPSM;
      tex0.CSM = part.CSM;
      tex0.CSA = part.CSA;
      tex0.CLD = part.CLD;
      gs.regs[target] = gsValue(tex0);
      gsLoadClut(gs, tex0);
      break;
    }
    case TRXDIR:
      gsStartTransfer(gs);
      break;
    case HWREG:
      gsTransferData(gs, reinterpret_cast<const std::uint8_t*>(&value), 8);
      break;
    case SIGNAL: {
      WriteSignal(gs, value, false);
      GS_CSR csr = gsFields<GS_CSR>(gs.Privileged(CSR_ADDRESS));
      csr.SIGNAL = 1;
      gs.Privileged(CSR_ADDRESS) = gsValue(csr);
      break;
    }
    case FINISH: {
      GS_CSR csr = gsFields<GS_CSR>(gs.Privileged(CSR_ADDRESS));
      csr.FINISH = 1;  // drawing is never behind: everything before FINISH is done
      gs.Privileged(CSR_ADDRESS) = gsValue(csr);
      break;
    }
    case LABEL:
      WriteSignal(gs, value, true);
      break;
    default:
      break;
  }
}

void gsWriteRgbaq(GS_State& gs, std::uint64_t value) {
  gs.regs[RGBAQ] = value;
  // R, G, B, A are the register's low bytes in the vertex's own order: one store for them, one for Q.
  const std::uint32_t rgba = static_cast<std::uint32_t>(value);
  const std::uint32_t q = static_cast<std::uint32_t>(value >> 32);
  std::memcpy(&gs.current.r, &rgba, 4);
  std::memcpy(&gs.current.q, &q, 4);
}

void gsWriteSt(GS_State& gs, std::uint64_t value) {
  gs.regs[ST] = value;
  const std::uint32_t st[2] = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  std::memcpy(&gs.current.s, st, 8);
}

GS_KickContext gsKickContext(const GS_State& gs) {
  const GS_PRIM prim = gsDrawingAttributes(gs);
  const GS_XYOFFSET offset = gsFields<GS_XYOFFSET>(gs.regs[prim.CTXT ? XYOFFSET_2 : XYOFFSET_1]);
  const std::uint32_t kind = gsFields<GS_PRIM>(gs.regs[PRIM]).PRIM;
  return {kind, kVerticesPerPrimitive[kind], static_cast<int>(offset.OFX), static_cast<int>(offset.OFY)};
}

void gsWriteVertex(GS_State& gs, std::uint32_t reg, std::uint64_t value) {
  gsWriteVertex(gs, gsKickContext(gs), reg, value);
}

namespace {

[[gnu::always_inline]] inline void WriteVertex(GS_State& gs, const GS_KickContext& context, std::uint32_t reg,
                                               std::uint64_t value) {
  gs.regs[reg] = value;
  if (reg == XYZF2 || reg == XYZF3) {
    const GS_XYZF xyz = gsFields<GS_XYZF>(value);
    gs.current.f = static_cast<std::uint8_t>(xyz.F);
    Kick(gs, context, static_cast<std::uint32_t>(xyz.X), static_cast<std::uint32_t>(xyz.Y),
         static_cast<std::uint32_t>(xyz.Z), reg == XYZF2);
  } else {
    const GS_XYZ xyz = gsFields<GS_XYZ>(value);
    Kick(gs, context, static_cast<std::uint32_t>(xyz.X), static_cast<std::uint32_t>(xyz.Y),
         static_cast<std::uint32_t>(xyz.Z), reg == XYZ2);
  }
}

// The colour bytes of a PACKED RGBAQ (Q comes from the last PACKED ST).
std::uint32_t PackedRgba(std::uint64_t lo, std::uint64_t hi) {
  return PackedField(lo, 0, 8) | PackedField(lo, 32, 8) << 8 | PackedField(hi, 0, 8) << 16 |
         PackedField(hi, 32, 8) << 24;
}

// The XYZF register value of a PACKED XYZF2; ADC (bit 47) makes it XYZF3.
std::uint64_t PackedXyzf(std::uint64_t lo, std::uint64_t hi) {
  return PackedField(lo, 0, 16) | (static_cast<std::uint64_t>(PackedField(lo, 32, 16)) << 16) |
         (static_cast<std::uint64_t>(PackedField(hi, 4, 24)) << 32) |
         (static_cast<std::uint64_t>(PackedField(hi, 36, 8)) << 56);
}

bool PackedAdc(std::uint64_t hi) {
  return (hi >> 47) & 1;
}

}  // namespace

void gsWriteVertex(GS_State& gs, const GS_KickContext& context, std::uint32_t reg, std::uint64_t value) {
  WriteVertex(gs, context, reg, value);
}

void gsWritePackedSt(GS_State& gs, std::uint64_t lo, std::uint64_t hi) {
  gs.packedQ = static_cast<std::uint32_t>(hi);
  gsWriteSt(gs, lo);
}

void gsWritePackedRgbaq(GS_State& gs, std::uint64_t lo, std::uint64_t hi) {
  gsWriteRgbaq(gs, PackedRgba(lo, hi) | (static_cast<std::uint64_t>(gs.packedQ) << 32));
}

void gsWritePackedXyzf(GS_State& gs, std::uint64_t lo, std::uint64_t hi) {
  WriteVertex(gs, gsKickContext(gs), PackedAdc(hi) ? XYZF3 : XYZF2, PackedXyzf(lo, hi));
}

namespace {

// A PACKED ST, RGBAQ, XYZF2 triple straight into its queue slot, with the (u, v) the run leaves as they are.
// The colour bytes, fog and coordinates are picked out of the quadwords as the register writes take them.
[[gnu::always_inline]] inline void BuildVertex(GS_Vertex& vertex, const std::uint8_t* data, const int offset[2],
                                               const int uv[2]) {
#if defined(__SSE2__)
  static_assert(offsetof(GS_Vertex, r) == 12 && offsetof(GS_Vertex, f) == 16 && offsetof(GS_Vertex, s) == 20 &&
                offsetof(GS_Vertex, u) == 32 && sizeof(GS_Vertex) == 40);
  const __m128i st = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
  const __m128i xyzf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32));
  const __m128i shifted = _mm_srli_epi32(xyzf, 4);
  // (X, Y) are the low 16 bits of words 0 and 1, Z bits 4-27 of word 2, F bits 4-11 of word 3.
  __m128i position = _mm_or_si128(_mm_and_si128(xyzf, _mm_set_epi32(0, 0, 0xFFFF, 0xFFFF)),
                                  _mm_and_si128(shifted, _mm_set_epi32(0, 0xFFFFFF, 0, 0)));
  position = _mm_sub_epi32(position, _mm_set_epi32(0, 0, offset[1], offset[0]));
  // Each colour word's low byte, side by side in the first lane, then moved up to the last.
  const __m128i bytes = _mm_and_si128(colour, _mm_set1_epi32(0xFF));
  const __m128i rgba = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&vertex.x), _mm_or_si128(position, _mm_slli_si128(rgba, 12)));
  // F (and three zero padding bytes), then S, T, Q.
  const __m128i fog = _mm_and_si128(_mm_srli_si128(shifted, 12), _mm_set_epi32(0, 0, 0, 0xFF));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&vertex.f), _mm_or_si128(_mm_slli_si128(st, 4), fog));
  std::memcpy(&vertex.u, uv, 8);
#else
  const std::uint64_t xyHi = PackedWord(data + 40);
  const GS_XYZF xyz = gsFields<GS_XYZF>(PackedXyzf(PackedWord(data + 32), xyHi));
  const std::uint32_t rgba = PackedRgba(PackedWord(data + 16), PackedWord(data + 24));
  vertex.x = static_cast<int>(xyz.X) - offset[0];
  vertex.y = static_cast<int>(xyz.Y) - offset[1];
  vertex.z = static_cast<std::uint32_t>(xyz.Z);
  std::memcpy(&vertex.r, &rgba, 4);
  vertex.f = static_cast<std::uint8_t>(xyz.F);
  std::memcpy(&vertex.s, data, 12);
  std::memcpy(&vertex.u, uv, 8);
#endif
}

// The vertices of a run under one primitive kind, each built in its queue slot and kicked.
template <std::uint32_t Kind>
void KickVertices(GS_State& gs, const GS_KickContext& context, const std::uint8_t* data, std::uint32_t vertices,
                  std::uint32_t& lastKick, std::uint32_t& lastNoKick) {
  constexpr int kNeeded = kVerticesPerPrimitive[Kind];
  const int offset[2] = {context.offsetX, context.offsetY};
  int uv[2];
  std::memcpy(uv, &gs.current.u, 8);
  int start = gs.queueStart;
  int queued = gs.queued;
  std::uint32_t kick = lastKick, noKick = lastNoKick;
  for (std::uint32_t i = 0; i < vertices; ++i, data += 48) {
    if (start + queued == GS_State::kQueueSlots) {
      std::copy(gs.queue + start, gs.queue + start + queued, gs.queue);
      start = 0;
    }
    GS_Vertex* const queue = gs.queue + start;
    BuildVertex(queue[queued++], data, offset, uv);
    std::uint32_t adcWord;
    std::memcpy(&adcWord, data + 44, 4);
    const bool adc = (adcWord >> 15) & 1;
    kick = adc ? kick : i;
    noKick = adc ? i : noKick;
    if (queued < kNeeded) continue;
    if (Kind != 7 && !adc) {
      gs.queueStart = start;
      gs.queued = queued;
      gsDrawPrimitive(gs, queue, Kind);
    }
    if constexpr (Kind == kLineStrip) {
      ++start;
      queued = 1;
    } else if constexpr (Kind == kTriangleStrip) {
      ++start;
      queued = 2;
    } else if constexpr (Kind == kTriangleFan) {
      queue[1] = queue[2];
      queued = 2;
    } else {
      start = 0;
      queued = 0;
    }
  }
  gs.queueStart = start;
  gs.queued = queued;
  lastKick = kick;
  lastNoKick = noKick;
}

using VertexRun = void (*)(GS_State&, const GS_KickContext&, const std::uint8_t*, std::uint32_t, std::uint32_t&,
                           std::uint32_t&);
constexpr VertexRun kVertexRuns[8] = {KickVertices<0>, KickVertices<1>, KickVertices<2>, KickVertices<3>,
                                      KickVertices<4>, KickVertices<5>, KickVertices<6>, KickVertices<7>};

}  // namespace

void gsWritePackedVertices(GS_State& gs, const std::uint8_t* data, std::uint32_t vertices) {
  if (vertices == 0) return;
  // The vertex registers are written back once, from the last vertex to set each: nothing the kicks reach
  // in between reads them.
  const GS_KickContext context = gsKickContext(gs);
  constexpr std::uint32_t kNone = ~0u;
  std::uint32_t lastKick = kNone, lastNoKick = kNone;
  kVertexRuns[context.kind & 7](gs, context, data, vertices, lastKick, lastNoKick);
  const std::uint8_t* const last = data + std::size_t{vertices - 1} * 48;
  const std::uint64_t st = PackedWord(last);
  const std::uint64_t q = static_cast<std::uint32_t>(PackedWord(last + 8));
  const std::uint32_t rgba = PackedRgba(PackedWord(last + 16), PackedWord(last + 24));
  const GS_XYZF xyz = gsFields<GS_XYZF>(PackedXyzf(PackedWord(last + 32), PackedWord(last + 40)));
  std::memcpy(&gs.current.s, &st, 8);
  std::memcpy(&gs.current.r, &rgba, 4);
  std::memcpy(&gs.current.q, &q, 4);
  gs.current.f = static_cast<std::uint8_t>(xyz.F);
  gs.packedQ = static_cast<std::uint32_t>(q);
  gs.regs[ST] = st;
  gs.regs[RGBAQ] = rgba | q << 32;
  for (const auto& [index, reg] : {std::pair{lastKick, XYZF2}, std::pair{lastNoKick, XYZF3}}) {
    if (index == kNone) continue;
    const std::uint8_t* const vertex = data + std::size_t{index} * 48;
    gs.regs[reg] = PackedXyzf(PackedWord(vertex + 32), PackedWord(vertex + 40));
  }
}

}  // namespace platform::gs
