#include "platform/vu/VU_EnginePrograms.h"

#include "platform/ee/EE_Process.h"
#include "platform/vu/VU_LightPrograms.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ParticlePrograms.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_ShaderPrograms.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::vu {
namespace {

namespace vp = packet;
namespace ctx = context;

constexpr int kBatchEntry = 1;

float* Vec(MicroprogramContext& c, std::uint32_t address) {
  return c.Vector(address);
}

void Renderer(MicroprogramContext& c);

std::uint32_t ActiveCount(const MicroprogramContext& c) {
  const std::uint32_t count = c.Quadword(vp::kActiveList)[0];
  if (count > vp::kMaximumActive) platform::ee::Fail("vu renderer: %u active shaders", count);
  return count;
}

// The registered program whose image carries `hash`. Programs never leave the registry, so the last few
// found are kept by hash rather than searched for at every batch (a draw's shaders, whatever their hashes).
Microprogram StageProgram(std::uint32_t hash) {
  struct Found {
    std::uint32_t hash;
    Microprogram program;
  };
  constexpr std::uint32_t kKept = 8;
  static thread_local Found found[kKept] = {};
  static thread_local std::uint32_t next = 0;
  for (const Found& f : found) {
    if (f.program != nullptr && f.hash == hash) return f.program;
  }
  const Microprogram program = FindMicroprogram(hash);
  if (program != nullptr) found[next++ % kKept] = {hash, program};
  return program;
}

// Active shader k on the batch at ITOP.
void RunActiveStage(const MicroprogramContext& c, std::uint32_t k) {
  // UNPACK V2-32 put each (program, context) pair in a quadword of its own.
  const std::uint32_t* entry = c.Quadword(vp::kActiveList + 1 + k);
  const std::uint32_t program = entry[0];
  std::uint32_t head[4];
  c.unit.ReadMicro(program * 8, head, sizeof head, "vu renderer: shader program");
  const Microprogram stage =
      head[kImageSignatureWord] == kImageSignature ? StageProgram(head[kImageNameWord]) : nullptr;
  if (stage == nullptr || stage == Renderer) {
    platform::ee::Fail("vu renderer: no shader program at micro address 0x%X", program);
  }
  MicroprogramContext sub{c.unit, vp::kStageEntry, 0, c.itop, c.top};
  sub.context = entry[1];
  stage(sub);
}

// The renderer: MSCAL makes it ready; each MSCNT runs the active shaders on the batch at ITOP.
void Renderer(MicroprogramContext& c) {
  c.resume = kBatchEntry;
  if (c.entry == 0) return;
  const std::uint32_t count = ActiveCount(c);
  for (std::uint32_t k = 0; k < count; ++k) RunActiveStage(c, k);
}

// Instance groups: one batch drawn once per entry of the context (see VU_ShaderContextFormat.h). For each
// entry the batch's positions are placed by it and the active shaders after this one run on the placed
// batch, which is then put back; afterwards the batch is emptied, so those shaders find nothing more to
// draw when the renderer reaches them. With no entries the batch is left as it came: drawn once, in place.
// Shaders before this one (lighting) act once for all instances.
void InstanceGroup(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) {
    c.resume = c.entry;
    return;
  }
  const std::uint32_t entries = std::min(c.Quadword(c.context)[0], ctx::kInstanceGroupMaximumEntries);
  if (entries == 0) return;
  const std::uint32_t active = ActiveCount(c);
  std::uint32_t self = 0;
  while (self < active && c.Quadword(vp::kActiveList + 1 + self)[1] != c.context) ++self;
  const std::uint32_t h = c.itop;
  const std::uint32_t* header = c.Quadword(h);
  const std::uint32_t n = std::min<std::uint32_t>(header[0] & 0x7FFF, vp::kMaximumBatch);
  const bool compressed = header[1] == vp::kLayoutCompressed;
  float row = 0.0f;
  std::memcpy(&row, &header[2], sizeof row);
  for (std::uint32_t e = 0; e < entries; ++e) {
    float placement[4];
    std::memcpy(placement, c.Vector(c.context + ctx::kInstanceGroupEntries + e), sizeof placement);
    const support::Saved batch(c, h, vp::kBufferSize);
    for (std::uint32_t i = 0; i < n; ++i) {
      float* p = Vec(c, h + 3 + vp::kSlotQuadwords * i);
      for (int k = 0; k < 3; ++k) {
        const float model = compressed ? vp::DecodeFraction(p[k], row) : p[k];
        const float placed = model * placement[3] + placement[k];
        p[k] = compressed ? support::EncodeFraction(placed, row) : placed;
      }
    }
    for (std::uint32_t k = self + 1; k < active; ++k) RunActiveStage(c, k);
    batch.Restore();
  }
  c.Quadword(h)[0] = vp::kHeaderFlag;
}

struct Vertex {
  float clip[4];
  float st[2];
  float colour[4];
};

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  Vertex r{};
  for (int i = 0; i < 4; ++i) r.clip[i] = a.clip[i] + (b.clip[i] - a.clip[i]) * t;
  for (int i = 0; i < 2; ++i) r.st[i] = a.st[i] + (b.st[i] - a.st[i]) * t;
  for (int i = 0; i < 4; ++i) r.colour[i] = a.colour[i] + (b.colour[i] - a.colour[i]) * t;
  return r;
}

// Distance to clip plane k (inside when >= 0): -W <= X, Y, Z <= W.
float PlaneDistance(const Vertex& v, int k) {
  const float w = v.clip[3];
  const float x = v.clip[k / 2];
  return (k % 2 == 0) ? w + x : w - x;
}

// The matrix at `address` (four quadwords, one row each).
struct Matrix {
  float m[4][4];
  Matrix(MicroprogramContext& c, std::uint32_t address) {
    for (std::uint32_t i = 0; i < 4; ++i) std::memcpy(m[i], Vec(c, address + i), sizeof m[i]);
  }
  // Row vector times the matrix.
  void Transform(const float in[4], float out[4]) const {
    for (int j = 0; j < 4; ++j) out[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + in[3] * m[3][j];
  }
};

// A quadword's four lanes in one vector register: the batch loops work a vertex's fields at once, each lane
// through the same operations, in the same order, as one field alone.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));

Floats LoadFloats(const void* quadword) {
  Floats v;
  std::memcpy(&v, quadword, sizeof v);
  return v;
}

template <typename Vector>
void Store(void* quadword, const Vector& v) {
  std::memcpy(quadword, &v, sizeof v);
}

Ints Clamp(Ints v, std::int32_t low, std::int32_t high) {
  v = v < low ? Ints{} + low : v;
  return v > high ? Ints{} + high : v;
}

// Float to integer as the scalar conversion does it here: truncation, and 0x80000000 for what lies outside.
Ints Truncate(Floats v) {
#if defined(__SSE2__)
  return reinterpret_cast<Ints>(_mm_cvttps_epi32(reinterpret_cast<__m128>(v)));
#else
  Ints out;
  for (int k = 0; k < 4; ++k) out[k] = static_cast<int>(v[k]);
  return out;
#endif
}

// Four colours clamped to 0-255 each: through signed 16-bit and unsigned 8-bit saturation where the host
// has it, which gives the same values as Clamp.
void ClampColours(Ints& a, Ints& b, Ints& c, Ints& d) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)),
                                         _mm_packs_epi32(reinterpret_cast<__m128i>(c), reinterpret_cast<__m128i>(d)));
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  a = reinterpret_cast<Ints>(_mm_unpacklo_epi16(low, zero));
  b = reinterpret_cast<Ints>(_mm_unpackhi_epi16(low, zero));
  c = reinterpret_cast<Ints>(_mm_unpacklo_epi16(high, zero));
  d = reinterpret_cast<Ints>(_mm_unpackhi_epi16(high, zero));
#else
  a = Clamp(a, 0, 255);
  b = Clamp(b, 0, 255);
  c = Clamp(c, 0, 255);
  d = Clamp(d, 0, 255);
#endif
}

Ints LoadInts(const void* quadword) {
  Ints v;
  std::memcpy(&v, quadword, sizeof v);
  return v;
}

// One GIF vertex (ST, RGBAQ, XYZF2) from a screen-space position, perspective-correct texture coordinates.
void WriteGifVertex(std::uint32_t* slot, const float screen[4], const float st[2], const float colour[4], bool noKick) {
  const float q = screen[3] != 0.0f ? 1.0f / screen[3] : 1.0f;
  float* stq = reinterpret_cast<float*>(slot);
  stq[0] = st[0] * q;
  stq[1] = st[1] * q;
  stq[2] = q;
  stq[3] = 0.0f;
  std::uint32_t* rgba = slot + 4;
  for (int i = 0; i < 4; ++i) rgba[i] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(colour[i]), 0, 255));
  std::uint32_t* xyz = slot + 8;
  const float x = screen[0] * q;
  const float y = screen[1] * q;
  const float z = std::clamp(screen[2] * q, 0.0f, 16777215.0f);
  xyz[0] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(x * 16.0f), 0, 0xFFFF));
  xyz[1] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(y * 16.0f), 0, 0xFFFF));
  xyz[2] = static_cast<std::uint32_t>(z) << 4;
  xyz[3] = noKick ? 0x8000u : 0u;
}

// Four quadwords as rows in, as columns out: lane k of result j is lane j of row k.
template <typename Vector>
void Transpose(Vector& a, Vector& b, Vector& c, Vector& d) {
  const Vector ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const Vector ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const Vector cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const Vector cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
  b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
  c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
  d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// Vertex i's slot (ST, RGBA, XYZ) in a batch whose header is at `batch`.
std::uint32_t* Slot(std::uint32_t* batch, std::uint32_t i) {
  return batch + 4 * (1 + vp::kSlotQuadwords * i);
}

// The unclipped transform of a batch's vertices in place, four at once: each lane is one vertex and goes
// through the same operations, in the same order, as that vertex would alone.
class UnclippedTransform {
 public:
  UnclippedTransform(const Matrix& toScreen, bool compressed, float row, float textureRow)
      : m_m(Spread(toScreen)), m_compressed(compressed), m_row(row), m_textureRow(textureRow) {}

  // Vertices `first` to `first + 3`, their slots `stride` words apart from `slot0`; the kick mask decides
  // each one's ADC bit.
  void Four(std::uint32_t* slot0, std::size_t stride, const std::uint32_t maskWords[2], std::uint32_t first) const {
    std::uint32_t* const slots[4] = {slot0, slot0 + stride, slot0 + 2 * stride, slot0 + 3 * stride};
    Floats x = LoadFloats(slots[0] + 8), y = LoadFloats(slots[1] + 8), z = LoadFloats(slots[2] + 8),
           w = LoadFloats(slots[3] + 8);
    if (m_compressed) {
      x = (x - m_row) * (32768.0f / 32767.0f);
      y = (y - m_row) * (32768.0f / 32767.0f);
      z = (z - m_row) * (32768.0f / 32767.0f);
      w = (w - m_row) * (32768.0f / 32767.0f);
    }
    Transpose(x, y, z, w);
    Floats h[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) h[j] = x * m_m[0][j] + y * m_m[1][j] + z * m_m[2][j] + 1.0f * m_m[3][j];
    const Floats q = h[3] != 0.0f ? 1.0f / h[3] : Floats{} + 1.0f;

    Floats s = LoadFloats(slots[0]), t = LoadFloats(slots[1]), unused0 = LoadFloats(slots[2]),
           unused1 = LoadFloats(slots[3]);
    Transpose(s, t, unused0, unused1);
    s = (s - m_textureRow) * (32768.0f / 32767.0f) * q;
    t = (t - m_textureRow) * (32768.0f / 32767.0f) * q;
    Floats stq = q, zero{};
    Transpose(s, t, stq, zero);
    Store(slots[0], s);
    Store(slots[1], t);
    Store(slots[2], stq);
    Store(slots[3], zero);

    // Colour words above 2^31 become negative here and 0 after the clamp, as they do through a float.
    Ints rgba[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) rgba[k] = Truncate(__builtin_convertvector(LoadInts(slots[k] + 4), Floats));
    ClampColours(rgba[0], rgba[1], rgba[2], rgba[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) Store(slots[k] + 4, rgba[k]);

    Ints sx = Clamp(Truncate(h[0] * q * 16.0f), 0, 0xFFFF);
    Ints sy = Clamp(Truncate(h[1] * q * 16.0f), 0, 0xFFFF);
    // Depth as the scalar form takes it: clamped (NaN passes), truncated, four bits up; NaN ends as 0.
    Floats depth = h[2] * q;
    depth = depth < 0.0f ? Floats{} : depth;
    depth = 16777215.0f < depth ? Floats{} + 16777215.0f : depth;
    Ints sz = reinterpret_cast<Ints>(reinterpret_cast<Words>(Truncate(depth)) << 4);
    // Vertex i's mask bit is bit 31 - i of the two mask words side by side.
    const std::uint32_t bits = (maskWords[0] << 16 | maskWords[1]) << first;
    const Words lanes = {1u << 31, 1u << 30, 1u << 29, 1u << 28};
    Ints adc = reinterpret_cast<Ints>(((Words{} + bits) & lanes) != 0u) & 0x8000;
    Transpose(sx, sy, sz, adc);
    Store(slots[0] + 8, sx);
    Store(slots[1] + 8, sy);
    Store(slots[2] + 8, sz);
    Store(slots[3] + 8, adc);
  }

 private:
  using SpreadMatrix = Floats[4][4];
  // Each matrix element in all four lanes, kept while the matrix stays the same (a draw's batches share it).
  static const SpreadMatrix& Spread(const Matrix& toScreen) {
    struct Kept {
      float source[4][4];
      SpreadMatrix spread;
      bool valid;
    };
    static thread_local Kept kept{};
    if (!kept.valid || std::memcmp(kept.source, toScreen.m, sizeof kept.source) != 0) {
      std::memcpy(kept.source, toScreen.m, sizeof kept.source);
      for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) kept.spread[r][k] = Floats{} + toScreen.m[r][k];
      }
      kept.valid = true;
    }
    return kept.spread;
  }

  const SpreadMatrix& m_m;
  bool m_compressed;
  float m_row;
  float m_textureRow;
};

void SetTagLoop(std::uint32_t* tag, const std::uint32_t* templateTag, std::uint32_t nloop) {
  std::memcpy(tag, templateTag, 16);
  tag[0] = (tag[0] & ~0x7FFFu) | (nloop & 0x7FFF);
}

// Transform and clip: positions (and ST) decoded, transformed to the screen and kicked in place as one
// strip; with the clip flag set each triangle is clipped in clip space and sent as a fan.
void TransformClip(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) {
    c.resume = c.entry;
    return;
  }
  const std::uint32_t h = c.itop;
  const std::uint32_t n = std::min<std::uint32_t>(c.Quadword(h)[0] & 0x7FFF, vp::kMaximumBatch);
  std::uint32_t* const batch = c.Span(h, 1 + vp::kSlotQuadwords * n);
  const std::uint32_t* header = batch;
  const std::uint32_t layout = header[1];
  float row = 0.0f;
  std::memcpy(&row, &header[2], sizeof row);
  const float textureRow = vp::RowFloat(4);
  const bool compressed = layout == vp::kLayoutCompressed || layout == vp::kLayoutCompressedRadius;
  const std::uint32_t* mask = c.Quadword(vp::KickMaskAddress(h, n, layout));
  const std::uint32_t maskWords[2] = {mask[0] & 0xFFFF, mask[1] & 0xFFFF};
  const bool clip = c.Quadword(vp::kClipFlag)[0] != 0;

  if (!clip) {
    // Four vertices at a time, each in its own slot; the last few share the work with spare lanes.
    const Matrix toScreen(c, vp::kContextLoadMatrix);
    const UnclippedTransform transform(toScreen, compressed, row, textureRow);
    constexpr std::size_t kStride = 4 * vp::kSlotQuadwords;
    std::uint32_t i = 0;
    for (; i + 4 <= n; i += 4) transform.Four(Slot(batch, i), kStride, maskWords, i);
    if (i < n) {
      // The last few copied out beside zero slots and back.
      std::uint32_t spare[4 * kStride] = {};
      const std::size_t words = (n - i) * kStride;
      std::memcpy(spare, Slot(batch, i), words * 4);
      transform.Four(spare, kStride, maskWords, i);
      std::memcpy(Slot(batch, i), spare, words * 4);
    }
    SetTagLoop(c.Quadword(h), c.Quadword(vp::kStripTag), n);
    c.Xgkick(h);
    return;
  }
  const Matrix toClipOrScreen(c, vp::kClipContext);
  Vertex vertices[vp::kMaximumBatch];
  bool noKick[vp::kMaximumBatch];
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t* slot = batch + 4 * (1 + vp::kSlotQuadwords * i);
    const float* p = reinterpret_cast<const float*>(slot + 8);
    float model[4] = {p[0], p[1], p[2], 1.0f};
    if (compressed) {
      for (int k = 0; k < 3; ++k) model[k] = vp::DecodeFraction(p[k], row);
    }
    Vertex& v = vertices[i];
    toClipOrScreen.Transform(model, v.clip);
    const float* st = reinterpret_cast<const float*>(slot);
    v.st[0] = vp::DecodeFraction(st[0], textureRow);
    v.st[1] = vp::DecodeFraction(st[1], textureRow);
    const std::uint32_t* rgba = slot + 4;
    for (int k = 0; k < 4; ++k) v.colour[k] = static_cast<float>(rgba[k]);
    noKick[i] = vp::NoKick(maskWords, i);
  }
  // Clipped: each drawing vertex closes a triangle with the two before it (strips), with the one before it
  // and the first of its run (fans), or every third vertex closes one (lists, no mask bits).
  const std::uint32_t out = h + vp::kSlotQuadwords * n + 5;
  const Matrix clipToScreen(c, vp::kClipToScreen);
  const std::uint32_t prim = c.Quadword(vp::kStripTag)[1] >> 15 & 7;
  const bool strip = prim == 4 || prim == 5;
  const bool fan = prim == 5;
  std::uint32_t runStart = 0;
  for (std::uint32_t i = 2; i < n; ++i) {
    // A run opens with its no-draw vertices after a drawn one.
    if (noKick[i - 1] && !noKick[i - 2]) runStart = i - 1;
    if (strip ? noKick[i] : (i % 3) != 2) continue;
    Vertex polygon[12];
    int count = 3;
    polygon[0] = vertices[fan ? runStart : i - 2];
    polygon[1] = vertices[i - 1];
    polygon[2] = vertices[i];
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
      Vertex next[12];
      int kept = 0;
      for (int k = 0; k < count; ++k) {
        const Vertex& a = polygon[k];
        const Vertex& b = polygon[(k + 1) % count];
        const float da = PlaneDistance(a, plane);
        const float db = PlaneDistance(b, plane);
        if (da >= 0.0f) next[kept++] = a;
        if ((da >= 0.0f) != (db >= 0.0f) && kept < 12) next[kept++] = Lerp(a, b, da / (da - db));
      }
      std::copy(next, next + kept, polygon);
      count = kept;
    }
    if (count < 3) continue;
    std::uint32_t* const polygonOut = c.Span(out, 1 + vp::kSlotQuadwords * static_cast<std::uint32_t>(count));
    for (int k = 0; k < count; ++k) {
      float screen[4];
      clipToScreen.Transform(polygon[k].clip, screen);
      WriteGifVertex(polygonOut + 4 * (1 + vp::kSlotQuadwords * k), screen, polygon[k].st, polygon[k].colour, false);
    }
    SetTagLoop(c.Quadword(out), c.Quadword(vp::kPolygonTag), static_cast<std::uint32_t>(count));
    c.Xgkick(out);
  }
}

// The context-load program: the model-to-screen matrix already sits at 0-3 where the transform reads it.
void TransformClipLoadContext(MicroprogramContext& c) {
  c.resume = c.entry;
}

// Diffuse lighting, four vertices at once with each lane one vertex through the operations it would take alone.
class DiffuseLight {
 public:
  DiffuseLight(const Floats& light, const Floats& colour, const Floats& material)
      : m_light(light), m_ambient(Floats{} + 128.0f * light[3]) {
    for (int k = 0; k < 3; ++k) {
      m_colour[k] = Floats{} + colour[k];
      m_material[k] = Floats{} + material[k];
    }
    m_alpha = Ints{} + std::clamp(static_cast<int>(material[3] * 128.0f), 0, 255);
  }

  // The colour quadwords (normals on the way in) of four vertices, `stride` words apart from `rgba0`.
  void Four(std::uint32_t* rgba0, std::size_t stride) const {
    std::uint32_t* const rgba[4] = {rgba0, rgba0 + stride, rgba0 + 2 * stride, rgba0 + 3 * stride};
    const float row = vp::RowFloat(4);
    Floats x = (LoadFloats(rgba[0]) - row) * (32768.0f / 32767.0f) * m_light;
    Floats y = (LoadFloats(rgba[1]) - row) * (32768.0f / 32767.0f) * m_light;
    Floats z = (LoadFloats(rgba[2]) - row) * (32768.0f / 32767.0f) * m_light;
    Floats w = (LoadFloats(rgba[3]) - row) * (32768.0f / 32767.0f) * m_light;
    Transpose(x, y, z, w);
    Floats d = Floats{} + x + y + z;
    d = d < 0.0f ? Floats{} : d;
    Ints lit[4];
#pragma GCC unroll 4
    for (int k = 0; k < 3; ++k) lit[k] = Truncate(m_material[k] * (m_ambient + d * m_colour[k]));
    lit[3] = m_alpha;
    ClampColours(lit[0], lit[1], lit[2], lit[3]);
    Transpose(lit[0], lit[1], lit[2], lit[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) Store(rgba[k], lit[k]);
  }

 private:
  Floats m_light;
  Floats m_ambient;
  Floats m_colour[3];
  Floats m_material[3];
  Ints m_alpha;
};

// Diffuse lighting: the normal at the colour slot becomes the lit colour.
// Context: (direction x light scale, ambient scale); 128 x light colour; material colour.
void LightDiffuse(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) return;
  const std::uint32_t h = c.itop;
  const std::uint32_t n = std::min<std::uint32_t>(c.Quadword(h)[0] & 0x7FFF, vp::kMaximumBatch);
  const DiffuseLight light(LoadFloats(Vec(c, c.context)), LoadFloats(Vec(c, c.context + 1)),
                           LoadFloats(Vec(c, c.context + 2)));
  std::uint32_t* const batch = c.Span(h, 1 + vp::kSlotQuadwords * n);
  std::uint32_t i = 0;
  for (; i + 4 <= n; i += 4) light.Four(Slot(batch, i) + 4, 4 * vp::kSlotQuadwords);
  if (i < n) {
    // The last few colour quadwords copied out beside zero ones and back.
    std::uint32_t spare[4 * 4] = {};
    for (std::uint32_t k = i; k < n; ++k) std::memcpy(spare + 4 * (k - i), Slot(batch, k) + 4, 16);
    light.Four(spare, 4);
    for (std::uint32_t k = i; k < n; ++k) std::memcpy(Slot(batch, k) + 4, spare + 4 * (k - i), 16);
  }
}

// One colour for every vertex: context 128 x (r, g, b, a).
void ConstantMaterial(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) return;
  const std::uint32_t h = c.itop;
  const std::uint32_t n = std::min<std::uint32_t>(c.Quadword(h)[0] & 0x7FFF, vp::kMaximumBatch);
  const float* colour = Vec(c, c.context);
  std::uint32_t* const batch = c.Span(h, 1 + vp::kSlotQuadwords * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t* rgba = batch + 4 * (2 + vp::kSlotQuadwords * i);
    for (int k = 0; k < 4; ++k) rgba[k] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(colour[k]), 0, 255));
  }
}

// Vertex colours times the context colour (r, g, b, a).
void MaterialAndVertex(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) return;
  const std::uint32_t h = c.itop;
  const std::uint32_t n = std::min<std::uint32_t>(c.Quadword(h)[0] & 0x7FFF, vp::kMaximumBatch);
  const float* scale = Vec(c, c.context);
  std::uint32_t* const batch = c.Span(h, 1 + vp::kSlotQuadwords * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t* rgba = batch + 4 * (2 + vp::kSlotQuadwords * i);
    for (int k = 0; k < 4; ++k) {
      rgba[k] =
          static_cast<std::uint32_t>(std::clamp(static_cast<int>(static_cast<float>(rgba[k]) * scale[k]), 0, 255));
    }
  }
}

}  // namespace

void RegisterEnginePrograms() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMicroprogram("gxShaderAssembly_ShaderManager", Renderer);
  RegisterMicroprogram("gxShaderAssembly_TransformClip_PCT", TransformClip);
  RegisterMicroprogram("gxShaderAssembly_TransformClip_PCT_LoadContext", TransformClipLoadContext);
  RegisterMicroprogram("gxShaderAssembly_LightDiffuse", LightDiffuse);
  RegisterMicroprogram("gxShaderAssembly_ConstantMaterial", ConstantMaterial);
  RegisterMicroprogram("gxShaderAssembly_MaterialAndVertex", MaterialAndVertex);
  RegisterLightPrograms();
  RegisterMicroprogram("gxShaderAssembly_InstanceGroup", InstanceGroup);
  RegisterSpritePrograms();
  RegisterDualPrograms();
  RegisterVertexStagePrograms();
  RegisterScatterPrograms();
  RegisterParticlePrograms();
}

}  // namespace platform::vu
