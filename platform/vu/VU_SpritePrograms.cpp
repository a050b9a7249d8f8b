// The sprite programs. Each runs alone on a sprite-radius batch (colour at H + 1 + 2i, position and size at
// H + 2 + 2i) and draws, per vertex, either
// - a GS sprite: the vertex projected by the model-to-screen matrix at 0-3, its two corners offset in
//   pixels by the block's corner offsets times size / W (each offset held to the block's largest half-size
//   on x and y), texture coordinates from the block's corner (s, t, q); or
// - a quad (the block's x scale is 0): four model-space corners at position + size x the block's quad
//   corners, each projected, drawn as a strip of its own with the corners' (s, t, q).
// Vertices behind the camera, or whose projection lies outside the GS screen range, draw nothing. PRIM
// attributes come from the batch's tag templates (1023 sprites, 1022 quads).
// The dual-field program draws the batch twice: the first field's register block and the sprites through
// 0-3, then the second field's block and the sprites through the context's second-field matrix.
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_ShaderPrograms.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <cmath>

namespace platform::vu {
namespace {

namespace vp = packet;
namespace ctx = context;
using support::GifWriter;
using support::Matrix;
using support::SpriteVertex;

constexpr std::uint64_t kSpriteRegisters = 0x42412;  // ST RGBAQ XYZF2 ST XYZF2
constexpr std::uint32_t kSpriteRegisterCount = 5;
constexpr std::uint64_t kQuadRegisters = 0x412412412412;  // (ST RGBAQ XYZF2) x 4
constexpr std::uint32_t kQuadRegisterCount = 12;

float Hold(float offset, float limit) {
  limit = std::fabs(limit);
  return std::clamp(offset, -limit, limit);
}

void DrawSprites(GifWriter& out, const MicroprogramContext& c, const Matrix& toScreen, const float* block,
                 const SpriteVertex* vertices, std::uint32_t n) {
  const float* st0 = block + 4 * ctx::kSpriteTexCoords;
  if (block[ctx::kSpriteScaleX] == 0.0f) {
    const std::uint32_t prim =
        (support::TagPrim(c.Quadword(vp::kPolygonTag)) & support::kPrimAttributes) | support::kPrimTriangleStrip;
    for (std::uint32_t i = 0; i < n; ++i) {
      const SpriteVertex& v = vertices[i];
      float corners[4][3];
      bool visible = true;
      for (int k = 0; k < 4 && visible; ++k) {
        const float* offset = block + 4 * (ctx::kSpriteCorners + static_cast<unsigned>(k));
        const float model[4] = {v.model[0] + v.size * offset[0], v.model[1] + v.size * offset[1],
                                v.model[2] + v.size * offset[2], 1.0f};
        visible = support::Project(toScreen, model, corners[k]) && support::OnScreen(corners[k]);
      }
      if (!visible) continue;
      out.Tag(prim, 1, kQuadRegisterCount, kQuadRegisters);
      for (int k = 0; k < 4; ++k) {
        const float* st = st0 + 4 * k;
        out.St(st[0], st[1], st[2]);
        out.Rgbaq(v.rgba);
        out.Xyz(corners[k][0], corners[k][1], corners[k][2]);
      }
    }
    return;
  }
  const std::uint32_t prim =
      (support::TagPrim(c.Quadword(vp::kStripTag)) & support::kPrimAttributes) | support::kPrimSprite;
  const float* corner0 = block + 4 * ctx::kSpriteCorners;
  const float* corner1 = block + 4 * (ctx::kSpriteCorners + 3);
  const float* st1 = block + 4 * (ctx::kSpriteTexCoords + 3);
  const float maxX = block[ctx::kSpriteRadiusMaxX];
  const float maxY = block[ctx::kSpriteRadiusMaxY];
  std::uint32_t drawn = 0;
  const std::uint32_t tag = out.End();
  out.Tag(prim, 0, kSpriteRegisterCount, kSpriteRegisters);
  for (std::uint32_t i = 0; i < n; ++i) {
    const SpriteVertex& v = vertices[i];
    float centre[3];
    if (!support::Project(toScreen, v.model, centre) || !support::OnScreen(centre)) continue;
    float h[4];
    toScreen.Transform(v.model, h);
    const float scale = v.size / h[3];
    out.St(st0[0], st0[1], st0[2]);
    out.Rgbaq(v.rgba);
    out.Xyz(centre[0] + Hold(corner0[0] * scale, maxX), centre[1] + Hold(corner0[1] * scale, maxY), centre[2]);
    out.St(st1[0], st1[1], st1[2]);
    out.Xyz(centre[0] + Hold(corner1[0] * scale, maxX), centre[1] + Hold(corner1[1] * scale, maxY), centre[2]);
    ++drawn;
  }
  c.Quadword(tag)[0] = drawn;
}

// Output goes after the batch's vertices.
std::uint32_t OutputAddress(std::uint32_t h, std::uint32_t n) {
  return h + 1 + support::kSpriteSlotQuadwords * n;
}

void TransformSprite(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) {
    c.resume = c.entry;
    return;
  }
  SpriteVertex vertices[support::kMaximumSpriteBatch];
  const std::uint32_t n = support::ReadSpriteBatch(c, c.itop, vertices);
  const float* block = c.Vector(c.context + ctx::kTransformSpriteBlock);
  GifWriter out(c, OutputAddress(c.itop, n));
  DrawSprites(out, c, Matrix(c, vp::kContextLoadMatrix), block, vertices, n);
  out.Kick();
}

void DualTransformSprite(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) {
    c.resume = c.entry;
    return;
  }
  SpriteVertex vertices[support::kMaximumSpriteBatch];
  const std::uint32_t n = support::ReadSpriteBatch(c, c.itop, vertices);
  const float* block = c.Vector(c.context + ctx::kDualSpriteBlock);
  GifWriter out(c, OutputAddress(c.itop, n));
  out.Copy(c.context + ctx::kDualSpriteFirstFieldBlock, ctx::kFieldBlockQuadwords);
  DrawSprites(out, c, Matrix(c, vp::kContextLoadMatrix), block, vertices, n);
  out.Copy(c.context + ctx::kDualSpriteSecondFieldBlock, ctx::kFieldBlockQuadwords);
  DrawSprites(out, c, Matrix(c, c.context + ctx::kDualSpriteSecondFieldMatrix), block, vertices, n);
  out.Kick();
}

}  // namespace

void RegisterSpritePrograms() {
  RegisterMicroprogram("gxShaderAssembly_TransformSprite", TransformSprite);
  RegisterMicroprogram("gxShaderAssembly_DualTransformSprite", DualTransformSprite);
}

}  // namespace platform::vu
