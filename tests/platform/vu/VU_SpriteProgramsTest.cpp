// The sprite programs on VU1 drawing into the GS: sizes, the half-size limit, quads, culling and the two
// fields of the dual-field program.
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace ctx = platform::vu::context;
namespace vp = platform::vu::packet;

constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
// A pixel read back by VuStagePixel has red in its low byte; the alpha of 0x80 that WriteBatch
// sends with the colour is not in the value compared.
constexpr std::uint32_t kRed = 0x80;

struct Sprite {
  float x, y, z, size;
};

// Lays out one header quadword holding the count, then two quadwords per sprite: the colour, and
// the position with the size as fourth component. Three sprites fill kBatch to kBatch + 6.
void WriteBatch(const std::vector<Sprite>& sprites) {
  std::uint32_t header[4] = {static_cast<std::uint32_t>(sprites.size()) | vp::kHeaderFlag, vp::kLayoutPlain, 0, 0};
  ts::WriteVu1(kBatch, header, 1);
  for (std::uint32_t i = 0; i < sprites.size(); ++i) {
    const std::uint32_t colour[4] = {kRed, 0, 0, 0x80};
    ts::WriteVu1(kBatch + 1 + 2 * i, colour, 1);
    ts::WriteVu1Floats(kBatch + 2 + 2 * i, sprites[i].x, sprites[i].y, sprites[i].z, sprites[i].size);
  }
}

// Sprite mode: corners (-scale, -scale) and (scale, scale) pixels per unit of size at depth 1.
void WriteSpriteBlock(std::uint32_t block, float scale, float limit) {
  ts::WriteVu1Floats(block, scale, scale, limit, -limit);
  // Two opposite corners define a sprite, so only the first and last of the four corner slots are
  // written, here and for the offsets below; WriteQuadBlock fills all four.
  ts::WriteVu1Floats(block + 1, 0, 0, 1, 0);
  ts::WriteVu1Floats(block + 4, 1, 1, 1, 0);
  ts::WriteVu1Floats(block + 5, -scale, -scale, 0, 0);
  ts::WriteVu1Floats(block + 8, scale, scale, 0, 0);
}

void WriteQuadBlock(std::uint32_t block, float half) {
  ts::WriteVu1Floats(block, 0, 0, 128, -128);
  const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
  // Bit 0 of k selects the right side and bit 1 the second row, matching the order of the corners
  // array: k = 2 writes (0, 1) and goes with (-half, half).
  for (std::uint32_t k = 0; k < 4; ++k) {
    ts::WriteVu1Floats(block + 1 + k, k & 1, k >> 1, 1, 0);
    ts::WriteVu1Floats(block + 5 + k, corners[k][0], corners[k][1], 0, 0);
  }
}

class SpritePrograms : public ::testing::Test {
 protected:
  // With this matrix a vertex lands at (x / z, y / z) in pixels, so (600, 400) at depth 2 is drawn
  // around (300, 200).
  void SetUp() override {
    ts::PrepareVuStage();
    ts::WriteVu1ScreenMatrix(vp::kContextLoadMatrix);
  }
  void TearDown() override { tsResetPlatform(); }
};

TEST_F(SpritePrograms, SpritesScaleWithSizeOverDepthAndKeepToTheLimit) {
  WriteSpriteBlock(kContext, 10.0f, 20.0f);
  // 10 pixels half-size; size 4 at depth 2 also 20 (at the limit); size 3 at depth 1 would be 30.
  WriteBatch({{100, 100, 1, 1}, {600, 400, 2, 4}, {400, 100, 1, 3}});
  ts::RunVuStage("gxShaderAssembly_TransformSprite", kBatch, kContext);
  // The points bracket the edges: left and top edges are drawn, right ones are not, so the first
  // sprite covers x = 90 to 109. For the third, 381 is red and 379 black because the limit puts
  // its left edge at 380; unlimited it would be 370.
  const struct {
    int x, y;
    std::uint32_t colour;
  } pixels[] = {{100, 100, kRed}, {90, 90, kRed}, {109, 109, kRed}, {89, 100, 0},     {110, 100, 0}, {300, 200, kRed},
                {281, 181, kRed}, {279, 200, 0},  {400, 100, kRed}, {381, 100, kRed}, {379, 100, 0}, {420, 100, 0}};
  for (const auto& p : pixels) EXPECT_EQ(ts::VuStagePixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(SpritePrograms, VerticesBehindTheCameraDrawNothing) {
  WriteSpriteBlock(kContext, 10.0f, 128.0f);
  // Projected through a negative depth this one would land at (100, 100).
  WriteBatch({{-100, -100, -1, 1}});
  ts::RunVuStage("gxShaderAssembly_TransformSprite", kBatch, kContext);
  EXPECT_EQ(ts::VuStagePixel(100, 100), 0u);
  EXPECT_EQ(ts::VuStagePixel(0, 0), 0u);
}

TEST_F(SpritePrograms, QuadModeDrawsModelSpaceCornersScaledBySize) {
  WriteQuadBlock(kContext, 10.0f);
  // Size 1 spans x = 90 to 110 and size 2 spans 280 to 320. The point at 285 is therefore red only
  // if the size scales the corners, as an unscaled quad would begin at 290.
  WriteBatch({{100, 100, 1, 1}, {300, 100, 1, 2}});
  ts::RunVuStage("gxShaderAssembly_TransformSprite", kBatch, kContext);
  EXPECT_EQ(ts::VuStagePixel(100, 100), kRed);
  EXPECT_EQ(ts::VuStagePixel(95, 104), kRed);
  EXPECT_EQ(ts::VuStagePixel(85, 100), 0u);
  EXPECT_EQ(ts::VuStagePixel(285, 100), kRed);
  EXPECT_EQ(ts::VuStagePixel(275, 100), 0u);
}

TEST_F(SpritePrograms, DualFieldDrawsEachCameraOnItsOwnLines) {
  // The matrix from SetUp serves the first camera; this one shifts the second by 200 pixels,
  // taking the same vertex from x = 100 to 300.
  ts::WriteVu1ScreenMatrix(kContext + ctx::kDualSpriteSecondFieldMatrix, 200.0f);
  ts::WriteVu1FieldBlock(kContext + ctx::kDualSpriteFirstFieldBlock, 3);
  ts::WriteVu1FieldBlock(kContext + ctx::kDualSpriteSecondFieldBlock, 2);
  WriteSpriteBlock(kContext + ctx::kDualSpriteBlock, 10.0f, 128.0f);
  WriteBatch({{100, 100, 1, 1}});
  ts::RunVuStage("gxShaderAssembly_DualTransformSprite", kBatch, kContext);
  // Camera 1 at x = 100 on even lines, camera 2 at x = 300 on odd ones.
  EXPECT_EQ(ts::VuStagePixel(100, 100), kRed);
  EXPECT_EQ(ts::VuStagePixel(100, 101), 0u);
  EXPECT_EQ(ts::VuStagePixel(300, 101), kRed);
  EXPECT_EQ(ts::VuStagePixel(300, 100), 0u);
}

}  // namespace
