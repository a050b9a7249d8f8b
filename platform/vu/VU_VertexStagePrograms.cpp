// Per-vertex stages that change a batch in place before the transform stage draws it, and the line program
// that draws on its own.
// - LineClip (alone): line batches (colour at H + 1 + 2i, position at H + 2 + 2i). Each line (pairs for
//   GS PRIM 1, consecutive vertices for PRIM 2, from the 1023 template) goes to clip space by the context's
//   model-to-clip matrix, is cut at the six clip planes (colour interpolated), and what is left goes to the
//   screen by the clip-to-screen matrix at 17-20 and out as GS lines.
// - TextureTransform: each vertex's (u, v, 0, 1) times the context rows (0, 1 and the translation at 2).
// - AlphaFog: f = context qw 0 . (x, y, z, 1) is 128 (a depth + b); linear fog (qw 1 x set) takes f / 128,
//   exponential fog the float whose bits are f / 128; the vertex alpha is scaled by that factor in [0, 1].
// - MeshVertexTween: position += alpha x the vertex's target delta at H + 63 + i.
// - MeshEnvelope: the envelope block at H + 3n + 10: qw 0-1 the bone count and each bone's matrix offset in
//   the context (its global index x 4), then two qw per vertex: three bone slots (into that list) and two
//   weights, the third weight being 1 minus both. Position and normal become the weighted sum of the bones'
//   transforms (normals by the rotation rows only).
// - ParticlePhysics (before a sprite program, sprite batches): with age t = qw 2 x, each sprite moves by
//   t x the force (qw 1 x, y, z) and its alpha fades by e^(-t / T), computed as the float whose bits are
//   qw 2 z x t + qw 2 w.
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_ShaderPrograms.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::vu {
namespace {

namespace vp = packet;
namespace ctx = context;
using support::Matrix;

constexpr std::uint32_t kLineSlotQuadwords = 2;
constexpr std::uint32_t kMaximumLineBatch = 14;
constexpr std::uint32_t kTweenDeltaOffset = 63;
using vp::kEnvelopeHeaderQuadwords;
using vp::kEnvelopeMaximumBones;
using vp::kEnvelopeVertexQuadwords;
constexpr std::uint64_t kLineRegisters = 0x41;  // RGBAQ XYZF2

bool Compressed(std::uint32_t layout) {
  return layout == vp::kLayoutCompressed || layout == vp::kLayoutCompressedRadius;
}

// A batch position (x, y, z) read and written through the header's layout.
struct Position {
  float* stored;
  bool compressed;
  float row;
  float Get(int k) const { return compressed ? vp::DecodeFraction(stored[k], row) : stored[k]; }
  void Set(int k, float value) const { stored[k] = compressed ? support::EncodeFraction(value, row) : value; }
};

Position PositionOf(const MicroprogramContext& c, const support::BatchHeader& header, std::uint32_t i) {
  return {c.Vector(c.itop + 3 + vp::kSlotQuadwords * i), Compressed(header.layout), header.row};
}

using LineVertex = support::ClipVertex;
using support::ClipLine;

void LineClip(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, kMaximumLineBatch);
  const Matrix toClip(c, c.context);
  const Matrix toScreen(c, vp::kClipToScreen);
  LineVertex vertices[kMaximumLineBatch];
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const std::uint32_t* rgba = c.Quadword(c.itop + 1 + kLineSlotQuadwords * i);
    const float* p = c.Vector(c.itop + 2 + kLineSlotQuadwords * i);
    float model[4] = {p[0], p[1], p[2], 1.0f};
    if (Compressed(header.layout)) {
      for (int k = 0; k < 3; ++k) model[k] = vp::DecodeFraction(p[k], header.row);
    }
    toClip.Transform(model, vertices[i].clip);
    for (int k = 0; k < 4; ++k) vertices[i].colour[k] = static_cast<float>(rgba[k]);
  }
  const std::uint32_t templatePrim = support::TagPrim(c.Quadword(vp::kStripTag));
  const bool strip = (templatePrim & 7) == 2;
  support::GifWriter out(c, c.itop + 1 + kLineSlotQuadwords * header.count + 1);
  const std::uint32_t tag = out.End();
  out.Tag((templatePrim & support::kPrimAttributes) | support::kPrimLine, 0, 2, kLineRegisters);
  std::uint32_t lines = 0;
  for (std::uint32_t i = 1; i < header.count; i += strip ? 1 : 2) {
    LineVertex ends[2] = {vertices[i - 1], vertices[i]};
    if (!ClipLine(ends[0], ends[1])) continue;
    for (const LineVertex& v : ends) {
      float screen[4];
      toScreen.Transform(v.clip, screen);
      const float q = screen[3] != 0.0f ? 1.0f / screen[3] : 1.0f;
      std::uint32_t rgba[4];
      for (int k = 0; k < 4; ++k) rgba[k] = static_cast<std::uint32_t>(std::clamp(v.colour[k], 0.0f, 255.0f));
      out.Rgbaq(rgba);
      out.Xyz(screen[0] * q, screen[1] * q, screen[2] * q);
    }
    ++lines;
  }
  c.Quadword(tag)[0] = 2 * lines;
  out.Kick();
}

void TextureTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, vp::kMaximumBatch);
  const float row = vp::RowFloat(4);
  const float* r0 = c.Vector(c.context);
  const float* r1 = c.Vector(c.context + 1);
  const float* t = c.Vector(c.context + 2);
  for (std::uint32_t i = 0; i < header.count; ++i) {
    float* st = c.Vector(c.itop + 1 + vp::kSlotQuadwords * i);
    const float u = vp::DecodeFraction(st[0], row);
    const float v = vp::DecodeFraction(st[1], row);
    st[0] = support::EncodeFraction(u * r0[0] + v * r1[0] + t[0], row);
    st[1] = support::EncodeFraction(u * r0[1] + v * r1[1] + t[1], row);
  }
}

void AlphaFog(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, vp::kMaximumBatch);
  const float* plane = c.Vector(c.context);
  const bool linear = c.Quadword(c.context + 1)[0] != 0;
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const Position p = PositionOf(c, header, i);
    const float f = (plane[0] * p.Get(0) + plane[1] * p.Get(1) + plane[2] * p.Get(2) + plane[3]) / 128.0f;
    float factor;
    if (linear) {
      factor = f;
    } else {
      factor = f <= 0.0f ? 0.0f : std::bit_cast<float>(static_cast<std::int32_t>(std::min(f, 2147483520.0f)));
    }
    factor = std::clamp(factor, 0.0f, 1.0f);
    std::uint32_t* rgba = c.Quadword(c.itop + 2 + vp::kSlotQuadwords * i);
    rgba[3] = static_cast<std::uint32_t>(static_cast<float>(rgba[3]) * factor);
  }
}

void MeshVertexTween(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, vp::kMaximumBatch);
  const float alpha = c.Vector(c.context)[0];
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const Position p = PositionOf(c, header, i);
    const float* delta = c.Vector(c.itop + kTweenDeltaOffset + i);
    for (int k = 0; k < 3; ++k) p.Set(k, p.Get(k) + alpha * delta[k]);
  }
}

void MeshEnvelope(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, vp::kMaximumBatch);
  const std::uint32_t envelope = vp::EnvelopeAddress(c.itop, header.count);
  std::uint32_t words[kEnvelopeHeaderQuadwords * 4];
  std::memcpy(words, c.Quadword(envelope), 16);
  std::memcpy(words + 4, c.Quadword(envelope + 1), 16);
  const std::uint32_t bones = std::min(words[0], kEnvelopeMaximumBones);
  Matrix matrices[kEnvelopeMaximumBones];
  for (std::uint32_t b = 0; b < bones; ++b) {
    const std::uint32_t offset = std::min(words[1 + b], ctx::kMeshEnvelopeQuadwords - 4);
    matrices[b] = Matrix(c, c.context + offset);
  }
  const bool normals = header.layout == vp::kLayoutNormals;
  const float normalRow = vp::RowFloat(4);
  for (std::uint32_t i = 0; i < header.count && bones > 0; ++i) {
    const float* values = c.Vector(envelope + kEnvelopeHeaderQuadwords + kEnvelopeVertexQuadwords * i);
    const float weights[3] = {values[3], values[4], 1.0f - values[3] - values[4]};
    const Position p = PositionOf(c, header, i);
    const float position[4] = {p.Get(0), p.Get(1), p.Get(2), 1.0f};
    float* n = c.Vector(c.itop + 2 + vp::kSlotQuadwords * i);
    float normal[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (normals) {
      for (int k = 0; k < 3; ++k) normal[k] = vp::DecodeFraction(n[k], normalRow);
    }
    float skinned[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float turned[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t slot = std::min(static_cast<std::uint32_t>(std::max(values[k], 0.0f)), bones - 1);
      float out[4];
      matrices[slot].Transform(position, out);
      for (int j = 0; j < 3; ++j) skinned[j] += weights[k] * out[j];
      matrices[slot].Transform(normal, out);
      for (int j = 0; j < 3; ++j) turned[j] += weights[k] * out[j];
    }
    for (int k = 0; k < 3; ++k) p.Set(k, skinned[k]);
    if (normals) {
      for (int k = 0; k < 3; ++k) n[k] = support::EncodeFraction(turned[k], normalRow);
    }
  }
}

void ParticlePhysics(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  const support::BatchHeader header = support::ReadHeader(c, c.itop, support::kMaximumSpriteBatch);
  const float* force = c.Vector(c.context + ctx::kParticleForces);
  const float* exponent = c.Vector(c.context + ctx::kParticleExponent);
  const float age = exponent[0];
  const float bits = exponent[2] * age + exponent[3];
  const float fade = bits <= 0.0f ? 0.0f : std::min(std::bit_cast<float>(static_cast<std::int32_t>(bits)), 1.0f);
  const bool compressed = header.layout == vp::kLayoutCompressedRadius;
  for (std::uint32_t i = 0; i < header.count; ++i) {
    std::uint32_t* rgba = c.Quadword(c.itop + 1 + support::kSpriteSlotQuadwords * i);
    rgba[3] = static_cast<std::uint32_t>(static_cast<float>(rgba[3]) * fade);
    const Position p{c.Vector(c.itop + 2 + support::kSpriteSlotQuadwords * i), compressed, header.row};
    for (int k = 0; k < 3; ++k) p.Set(k, p.Get(k) + age * force[k]);
  }
}

}  // namespace

void RegisterVertexStagePrograms() {
  RegisterMicroprogram("gxShaderAssembly_LineClip", LineClip);
  RegisterMicroprogram("gxShaderAssembly_TextureTransform", TextureTransform);
  RegisterMicroprogram("gxShaderAssembly_AlphaFog", AlphaFog);
  RegisterMicroprogram("gxShaderAssembly_MeshVertexTween", MeshVertexTween);
  RegisterMicroprogram("gxShaderAssembly_MeshEnvelope", MeshEnvelope);
  RegisterMicroprogram("gxShaderAssembly_ParticlePhysics", ParticlePhysics);
}

}  // namespace platform::vu
