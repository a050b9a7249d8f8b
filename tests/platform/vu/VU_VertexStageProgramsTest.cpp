// The per-vertex stages on a batch in data memory, the line program and the dual-texture passes drawn
// through the transform stage into the GS.
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;

struct Vertex {
  float s, t;
  std::uint32_t rgba[4];
  float x, y, z;
};

// A plain batch of the transform stage's layout (ST, RGBAQ, XYZ per vertex), every vertex drawing.
void WriteBatch(const std::vector<Vertex>& vertices) {
  const float row = vp::RowFloat(4);
  std::uint32_t header[4] = {static_cast<std::uint32_t>(vertices.size()) | vp::kHeaderFlag, vp::kLayoutTextured, 0, 0};
  ts::WriteVu1(kBatch, header, 1);
  for (std::uint32_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    const float st[4] = {row + v.s * (32767.0f / 32768.0f), row + v.t * (32767.0f / 32768.0f),
                         row + 0.5f * (32767.0f / 32768.0f), row};
    ts::WriteVu1(kBatch + 1 + 3 * i, st, 1);
    ts::WriteVu1(kBatch + 2 + 3 * i, v.rgba, 1);
    ts::WriteVu1Floats(kBatch + 3 + 3 * i, v.x, v.y, v.z, 1.0f);
  }
  const std::uint32_t mask[4] = {0xC000, 0, 0, 0};  // the first two vertices close no triangle
  ts::WriteVu1(vp::KickMaskAddress(kBatch, static_cast<std::uint32_t>(vertices.size())), mask, 1);
}

float StoredSt(std::uint32_t vertex, int k) {
  return vp::DecodeFraction(reinterpret_cast<float*>(ts::Vu1Quadword(kBatch + 1 + 3 * vertex))[k], vp::RowFloat(4));
}

// GIF tag: NLOOP 0, EOP, PRE, PRIM `prim`, PACKED, the registers given.
void WriteTemplate(std::uint32_t address, std::uint32_t prim, std::uint32_t nreg, std::uint32_t regs) {
  const std::uint32_t tag[4] = {0x8000, 1u << 14 | prim << 15 | nreg << 28, regs, 0};
  ts::WriteVu1(address, tag, 1);
}

void WriteIdentity(std::uint32_t address) {
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ts::WriteVu1Matrix(address, rows);
}

class VertexStagePrograms : public ::testing::Test {
 protected:
  void SetUp() override { ts::PrepareVuStage(); }
  void TearDown() override { tsResetPlatform(); }
};

TEST_F(VertexStagePrograms, StagesChangeTheBatchInPlace) {
  const Vertex v{0.25f, 0.5f, {128, 128, 128, 128}, 0.0f, 0.0f, 40.0f};
  // Texture transform: u' = 2u + 0.1, v' = 3v + 0.2.
  WriteBatch({v});
  ts::WriteVu1Floats(kContext, 2, 0, 0, 0);
  ts::WriteVu1Floats(kContext + 1, 0, 3, 0, 0);
  ts::WriteVu1Floats(kContext + 2, 0.1f, 0.2f, 0, 1);
  ts::RunVuStage("gxShaderAssembly_TextureTransform", kBatch, kContext);
  EXPECT_NEAR(StoredSt(0, 0), 0.6f, 1e-3f);
  EXPECT_NEAR(StoredSt(0, 1), 1.7f, 1e-3f);

  // Linear alpha fog: 128 (1 - z / 80) gives half at z = 40.
  WriteBatch({v});
  ts::WriteVu1Floats(kContext, 0, 0, -128.0f / 80.0f, 128.0f);
  const std::uint32_t linear[4] = {1, 0, 0, 0};
  ts::WriteVu1(kContext + 1, linear, 1);
  ts::RunVuStage("gxShaderAssembly_AlphaFog", kBatch, kContext);
  EXPECT_EQ(ts::Vu1Quadword(kBatch + 2)[3], 64u);
  EXPECT_EQ(ts::Vu1Quadword(kBatch + 2)[0], 128u);

  // Tween: position + 0.25 x the delta at H + 63.
  WriteBatch({v});
  ts::WriteVu1Floats(kContext, 0.25f, 0, 0, 0);
  ts::WriteVu1Floats(kBatch + 63, 4.0f, 8.0f, -16.0f, 0);
  ts::RunVuStage("gxShaderAssembly_MeshVertexTween", kBatch, kContext);
  const float* p = reinterpret_cast<float*>(ts::Vu1Quadword(kBatch + 3));
  EXPECT_FLOAT_EQ(p[0], 1.0f);
  EXPECT_FLOAT_EQ(p[1], 2.0f);
  EXPECT_FLOAT_EQ(p[2], 36.0f);
}

TEST_F(VertexStagePrograms, LinesAreCutAtTheClipVolume) {
  // Model (x, y, z) to clip (x, y, 0.5, z): W is the depth. Clip to screen: (320 + 320 X / W, 224 - 224 Y / W).
  const float toClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0};
  ts::WriteVu1Matrix(kContext, toClip);
  const float toScreen[16] = {320, 0, 0, 0, 0, -224, 0, 0, 0, 0, 1, 0, 320, 224, 0, 1};
  ts::WriteVu1Matrix(vp::kClipToScreen, toScreen);
  WriteTemplate(vp::kStripTag, 1, 2, 0x41);
  // From in front of the camera to behind it: unclipped it would run to (160, 336) through (320, 224).
  const float line[2][4] = {{0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, -1.0f, 0.0f}};
  // Wholly beyond the right plane.
  const float outside[2][4] = {{2.0f, 0.0f, 1.0f, 0.0f}, {3.0f, -0.5f, 1.0f, 0.0f}};
  const std::uint32_t header[4] = {4 | vp::kHeaderFlag, vp::kLayoutPlain, 0, 0};
  ts::WriteVu1(kBatch, header, 1);
  const float* ends[4] = {line[0], line[1], outside[0], outside[1]};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t colour[4] = {0x80, 0x80, 0, 0x80};
    ts::WriteVu1(kBatch + 1 + 2 * i, colour, 1);
    ts::WriteVu1Floats(kBatch + 2 + 2 * i, ends[i][0], ends[i][1], ends[i][2], ends[i][3]);
  }
  ts::RunVuStage("gxShaderAssembly_LineClip", kBatch, kContext);
  // The part in front runs from (480, 112) to the corner (640, 0).
  int drawn = 0;
  for (int y = 1; y < 112; ++y) {
    const int x = 480 + (112 - y) * 160 / 112;
    bool near = false;
    for (int dx = -1; dx <= 1; ++dx) near = near || ts::VuStagePixel(x + dx, y) == 0x8080;
    drawn += near ? 1 : 0;
  }
  EXPECT_EQ(drawn, 111);
  EXPECT_EQ(ts::VuStagePixel(320, 224), 0u);
  EXPECT_EQ(ts::VuStagePixel(200, 308), 0u);
}

TEST_F(VertexStagePrograms, DualTextureDrawsTheSecondPassItselfAndLeavesNothingAfter) {
  WriteIdentity(vp::kContextLoadMatrix);
  const std::uint32_t clipFlag[4] = {0, 0, 0, 0};
  ts::WriteVu1(vp::kClipFlag, clipFlag, 1);
  // Both passes untextured strips of the vertex colour; the second pass at half colour.
  WriteTemplate(vp::kStripTag, 4, 3, 0x412);
  WriteTemplate(vp::kSecondPassStripTag, 4 | 8, 3, 0x412);
  ts::WriteVu1Floats(kContext, 0.5f, 1.0f, 1.0f, 1.0f);
  const std::uint32_t red[4] = {0xFE, 0, 0, 0x80};
  WriteBatch({{0, 0, {red[0], red[1], red[2], red[3]}, 100, 100, 1000},
              {0, 0, {red[0], red[1], red[2], red[3]}, 200, 100, 1000},
              {0, 0, {red[0], red[1], red[2], red[3]}, 100, 200, 1000},
              {0, 0, {red[0], red[1], red[2], red[3]}, 200, 200, 1000}});
  ts::RunVuStage("gxShaderAssembly_DualTexture", kBatch, kContext);
  EXPECT_EQ(ts::VuStagePixel(150, 150), 0x7Fu);
  // The first-pass templates are back and the batch is empty: the transform stage after it draws nothing.
  EXPECT_EQ(ts::Vu1Quadword(vp::kStripTag)[1], 1u << 14 | 4u << 15 | 3u << 28);
  EXPECT_EQ(ts::Vu1Quadword(kBatch)[0] & 0x7FFF, 0u);
  ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
  EXPECT_EQ(ts::VuStagePixel(150, 150), 0x7Fu);
}

// Both fields of a dual-texture draw: the field blocks move the drawing offset of the first context, and the
// second pass, drawn in the second context, lands in the same field as the first pass of its field.
TEST_F(VertexStagePrograms, DualTextureDualTransformDrawsEachFieldsSecondPassInThatField) {
  namespace ctx = platform::vu::context;
  // The second context as the first: the frame, the whole screen, the first field's offset (200 lines up).
  constexpr std::uint64_t kFirstFieldOffset = (200ull * 16) << 32;
  // PRMODECONT: the primitive's own attributes (its context bit) rule.
  const std::uint64_t setup[][2] = {{0x8000 | 6ull, 0xE},  // A+D, six writes, EOP (NREG 1 set below)
                                    {1, 0x1A},
                                    {10ull << 16, 0x4D},
                                    {639ull << 16 | 447ull << 48, 0x41},
                                    {kFirstFieldOffset, 0x19},
                                    {1ull << 16 | 1ull << 17, 0x48},
                                    {1ull << 32, 0x4F}};
  std::uint64_t words[14];
  for (int i = 0; i < 7; ++i) {
    words[2 * i] = setup[i][0];
    words[2 * i + 1] = setup[i][1];
  }
  words[0] |= 1ull << 60;
  platform::gs::Transfer(3, words, 7);

  WriteIdentity(vp::kContextLoadMatrix);
  WriteIdentity(vp::kClipContext);
  const std::uint32_t clipFlag[4] = {0, 0, 0, 0};
  ts::WriteVu1(vp::kClipFlag, clipFlag, 1);
  // First pass: the vertex colour in the first context; second pass: green alone, in the second context.
  WriteTemplate(vp::kStripTag, 4, 3, 0x412);
  WriteTemplate(vp::kSecondPassStripTag, 4 | 1u << 9, 3, 0x412);
  WriteIdentity(kContext + ctx::kDualSecondFieldModelToScreen);
  WriteIdentity(kContext + ctx::kDualSecondFieldModelToClip);
  // The first field drawn 200 lines up (lines 100-150), the second where the square lies (lines 300-350).
  const std::uint64_t firstBlock[8] = {0x1000000000000002ull, 0xE, kFirstFieldOffset, 0x18, 0, 0x22, 0x8000, 0};
  const std::uint64_t secondBlock[8] = {0x1000000000000002ull, 0xE, 0, 0x18, 0, 0x22, 0x8000, 0};
  ts::WriteVu1(kContext + ctx::kDualFirstFieldBlock, firstBlock, 4);
  ts::WriteVu1(kContext + ctx::kDualSecondFieldBlock, secondBlock, 4);
  ts::WriteVu1Floats(kContext + ctx::kDualTextureMultiplier, 0.0f, 1.0f, 0.0f, 1.0f);
  const std::uint32_t orange[4] = {0xFE, 0x80, 0, 0x80};
  WriteBatch({{0, 0, {orange[0], orange[1], orange[2], orange[3]}, 100, 300, 1000},
              {0, 0, {orange[0], orange[1], orange[2], orange[3]}, 150, 300, 1000},
              {0, 0, {orange[0], orange[1], orange[2], orange[3]}, 100, 350, 1000},
              {0, 0, {orange[0], orange[1], orange[2], orange[3]}, 150, 350, 1000}});
  const auto* block = reinterpret_cast<const std::uint64_t*>(ts::Vu1Quadword(kContext + ctx::kDualSecondFieldBlock));
  const std::vector<std::uint64_t> savedSecond(block, block + 6);

  ts::RunVuStage("gxShaderAssembly_DualTextureDualTransform", kBatch, kContext);
  // Green over orange in both fields, and nothing between them.
  EXPECT_EQ(ts::VuStagePixel(125, 125), 0x8000u) << "first field";
  EXPECT_EQ(ts::VuStagePixel(125, 325), 0x8000u) << "second field";
  EXPECT_EQ(ts::VuStagePixel(125, 225), 0u);
  // The field blocks are left as they were, and the transform stage after it draws nothing.
  EXPECT_EQ(std::vector<std::uint64_t>(block, block + 6), savedSecond);
  EXPECT_EQ(ts::Vu1Quadword(kBatch)[0] & 0x7FFF, 0u);

  // The second context is back at the first field's offset: a second-context strip lands 200 lines up.
  WriteTemplate(vp::kStripTag, 4 | 1u << 9, 3, 0x412);
  const std::uint32_t blue[4] = {0, 0, 0xFE, 0x80};
  WriteBatch({{0, 0, {blue[0], blue[1], blue[2], blue[3]}, 300, 300, 1000},
              {0, 0, {blue[0], blue[1], blue[2], blue[3]}, 350, 300, 1000},
              {0, 0, {blue[0], blue[1], blue[2], blue[3]}, 300, 350, 1000},
              {0, 0, {blue[0], blue[1], blue[2], blue[3]}, 350, 350, 1000}});
  ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
  EXPECT_EQ(ts::VuStagePixel(325, 125), 0xFE0000u);
  EXPECT_EQ(ts::VuStagePixel(325, 325), 0u);
}

}  // namespace
