/*
 * Checks what particle primitive contexts upload and what they report about themselves. A context
 * is created by name through gxxContextManager, in some tests given new variable data, and then
 * handed to a ts::Block, which captures the upload. F(qw, w) reads one word of a quadword as a
 * float and W(qw, w) reads it as raw bits. The expected sizes depend on two globals, the camera
 * projection and g_spriteSizeCorrection, so both must hold their test values before a block is
 * built.
 */
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_Shader_TransformSprite.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleContext_Primitive.h"
#include "tests/support/TS_ParticleBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

class PrimitiveBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The projection is global, so the whole matrix is kept for TearDown. Just the two scale
    // entries change, and the round 200 makes sizes easy to work out: 0.15625 * 200 = 31.25.
    m_saved = g_ps2ProjectionMatrices.camera1ViewToScreen;
    g_ps2ProjectionMatrices.camera1ViewToScreen.row0.x = 200.0f;
    g_ps2ProjectionMatrices.camera1ViewToScreen.row1.y = 200.0f;
  }
  void TearDown() override { g_ps2ProjectionMatrices.camera1ViewToScreen = m_saved; }

  // The caller owns the returned context. The cast is unchecked, so the name must belong to a type
  // derived from gxxParticleContext_Primitive.
  std::unique_ptr<gxxParticleContext_Primitive> Make(const char* name) {
    return std::unique_ptr<gxxParticleContext_Primitive>(
        static_cast<gxxParticleContext_Primitive*>(gxxContextManager::CreateContext(name)));
  }
  // Variable indices belong to one context type, so the search goes through the context's own type
  // index. -1 means that no variable has that name.
  static int Find(const gxxContext& context, const char* name) {
    for (int i = 0; i < gxxContextManager::GetVariableCount(context.GetTypeIndex()); ++i)
      if (gxxContextManager::GetVariableName(context.GetTypeIndex(), i) == name) return i;
    return -1;
  }

  ts::ParticleSystem system;

 private:
  mlMatrix4x4 m_saved;
};

TEST_F(PrimitiveBlocks, TagsAndCountsFollowThePrimitive) {
  struct Row {
    const char* name;
    unsigned prim;
    unsigned nreg;
    std::uint64_t regs;
    int outputs;
    int vertices;
  };
  // nreg counts the 4-bit register codes in regs, which are taken from the low end: 0x412 is 2, 1,
  // 4. One shape outputs nreg times its vertices, so a sprite gives 3 * 2 = 6. Motion blur gives
  // 48, eight times that, while its vertex count stays 2. The low three bits of prim select the
  // shape: 6 is a sprite, 4 a triangle strip, 1 a line and 2 a line strip.
  const Row rows[] = {
      {"gxxParticleContext_PrimitiveSprite", 0x56, 3, 0x412, 6, 2},
      {"gxxParticleContext_PrimitiveSpriteTextureAnimation", 0x56, 3, 0x412, 6, 2},
      {"gxxParticleContext_PrimitiveSpriteMotionBlur", 0x56, 3, 0x412, 48, 2},
      {"gxxParticleContext_PrimitiveQuad", 0x54, 3, 0x412, 12, 4},
      {"gxxParticleContext_PrimitiveQuadTextureAnimation", 0x54, 3, 0x412, 12, 4},
      {"gxxParticleContext_PrimitiveQuadBlur", 0x54, 3, 0x412, 12, 4},
      {"gxxParticleContext_PrimitiveStripBlur", 0x54, 3, 0x412, 24, 8},
      {"gxxParticleContext_PrimitiveLine", 0x49, 2, 0x41, 4, 2},
      {"gxxParticleContext_PrimitiveLineTexture", 0x51, 3, 0x412, 6, 2},
      {"gxxParticleContext_PrimitiveLineAnimation", 0x51, 3, 0x412, 6, 2},
      {"gxxParticleContext_PrimitiveLineStrip", 0x0A, 2, 0x41, 2, 1},
      {"gxxParticleContext_Ribbon", 0x54, 3, 0x412, 6, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto primitive = Make(row.name);
    const std::uint64_t* tag = primitive->GetGifTag();
    EXPECT_EQ(tag[0] & 0x7FFF, 0u);     // NLOOP
    EXPECT_EQ((tag[0] >> 15) & 1, 1u);  // EOP
    EXPECT_EQ((tag[0] >> 46) & 1, 1u);  // PRE
    EXPECT_EQ((tag[0] >> 47) & 0x7FF, row.prim);
    EXPECT_EQ((tag[0] >> 58) & 3, 0u);  // PACKED
    // NREG fills the top four bits, so the unsigned shift needs no mask.
    EXPECT_EQ(tag[0] >> 60, row.nreg);
    EXPECT_EQ(tag[1], row.regs);
    EXPECT_EQ(primitive->GetOutputQuadwordsPerParticle(), row.outputs);
    EXPECT_EQ(primitive->GetVerticesPerParticle(), row.vertices);
  }
}

TEST_F(PrimitiveBlocks, SpriteScalesBySizeCorrectionAndTextureAspect) {
  auto sprite = Make("gxxParticleContext_PrimitiveSprite");
  const ts::Block block(*sprite);
  const float expected[4][4] = {
      {0, 1, 1, 0}, {1, 0, 1, 0}, {0.15625f * 200.0f, -0.15625f * 200.0f, 1.0f, 133.31123f}, {128, -128, 0, 0}};
  for (int qw = 0; qw < 4; ++qw)
    for (int w = 0; w < 4; ++w) EXPECT_FLOAT_EQ(block.F(qw, w), expected[qw][w]) << qw << "," << w;
  auto animated = Make("gxxParticleContext_PrimitiveSpriteTextureAnimation");
  const ts::Block frames(*animated);
  EXPECT_EQ(frames.F(4, 0), 64.0f);
  // kUntouched marks a word that the upload did not write, so this checks a gap in the layout as
  // well as the values around it.
  EXPECT_EQ(frames.W(4, 1), ts::Block::kUntouched);
  EXPECT_EQ(frames.F(4, 2), 1.0f / 64.0f);
  EXPECT_EQ(frames.F(3, 2), 0.125f);
}

// Every sprite, quad and streak block takes the device's sprite size correction as it stands at the upload.
TEST_F(PrimitiveBlocks, SizesFollowTheDevicesSpriteSizeCorrection) {
  const struct {
    const char* name;
    int quadword;  // where (k X sx, -k Y sy) go
    mlVector2D screenScale;
  } rows[] = {
      {"gxxParticleContext_PrimitiveSprite", 2, {1.0f, 1.0f}},
      {"gxxParticleContext_PrimitiveSpriteTextureAnimation", 2, {2.0f, 0.5f}},
      {"gxxParticleContext_PrimitiveSpriteMotionBlur", 2, {1.0f, 1.0f}},
      {"gxxParticleContext_PrimitiveQuad", 2, {1.0f, 1.0f}},
      {"gxxParticleContext_PrimitiveQuadTextureAnimation", 2, {0.5f, 3.0f}},
      {"gxxParticleContext_PrimitiveQuadBlur", 0, {1.0f, 1.0f}},
      {"gxxParticleContext_PrimitiveStripBlur", 0, {0.25f, 1.5f}},
  };
  const float saved = g_spriteSizeCorrection;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto primitive = Make(row.name);
    // The scale is set once, before the loop over k, so the later blocks also show that an upload
    // leaves it in place.
    primitive->SetVariableData(Find(*primitive, "Screen Scale"), &row.screenScale, gxxContextMemberType_Vector2D);
    for (const float k : {0.15625f, 0.3f, 0.05f}) {
      // The context already exists when the global changes, so a value cached at creation would
      // fail here. For the animated sprite k = 0.3 gives x = 0.3 * 200 * 2 = 120 and y = -0.3 *
      // 200 * 0.5 = -30.
      g_spriteSizeCorrection = k;
      const ts::Block block(*primitive);
      EXPECT_FLOAT_EQ(block.F(row.quadword, 0), k * 200.0f * row.screenScale.x) << k;
      EXPECT_FLOAT_EQ(block.F(row.quadword, 1), -k * 200.0f * row.screenScale.y) << k;
    }
  }
  // EXPECT macros carry on after a failure, so this restore is reached. An ASSERT in the loop
  // could return early and leave the global changed for later tests.
  g_spriteSizeCorrection = saved;
}

TEST_F(PrimitiveBlocks, AnimatedQuadGivesFramesSpinAndItsFlagWord) {
  auto quad = Make("gxxParticleContext_PrimitiveQuadTextureAnimation");
  const ts::Block block(*quad);
  const float q0[4] = {64.0f, 1.0f, 0.015625f, 64.0f};
  const float q3[4] = {256.0f, 256.0f, 0.125f, 0.125f};
  const float q4[4] = {0.0f, 2.0f, -0.5f, 1.0f};
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(block.F(0, w), q0[w]);
    EXPECT_EQ(block.F(3, w), q3[w]);
    EXPECT_EQ(block.F(4, w), q4[w]);
  }
  EXPECT_EQ(block.F(1, 0), 0.5f);
  EXPECT_EQ(block.F(1, 3), 0.0f);
  EXPECT_FLOAT_EQ(block.F(2, 2), 133.31123f);
  // Compared as bits, because 0x8000 read as a float is a tiny denormal number that says nothing
  // useful in a failure message.
  EXPECT_EQ(block.W(2, 3), 0x8000u);
}

TEST_F(PrimitiveBlocks, EmptyAnimationCountsUploadAsOneFrame) {
  for (const char* name :
       {"gxxParticleContext_PrimitiveQuadTextureAnimation", "gxxParticleContext_PrimitiveSpriteTextureAnimation"}) {
    SCOPED_TRACE(name);
    auto primitive = Make(name);
    // The blocks hold reciprocals of these counts, such as 1/64 for 64 frames, so a plain division
    // by zero would upload infinity.
    const int zero = 0;
    for (const char* count : {"Animation Frame Count", "Animation Row Count", "Animation Column Count"})
      primitive->SetVariableData(Find(*primitive, count), &zero, gxxContextMemberType_Int);
    const ts::Block block(*primitive);
    for (int qw = 0; qw < primitive->GetContextSize(); ++qw)
      for (int w = 0; w < 4; ++w)
        if (block.W(qw, w) != ts::Block::kUntouched) {
          EXPECT_TRUE(std::isfinite(block.F(qw, w))) << qw << "," << w;
        }
    // With the counts taken as 1 these reciprocals become 1/1, where the default sheet gives
    // 0.125.
    EXPECT_EQ(block.F(3, 2), 1.0f);
    EXPECT_EQ(block.F(3, 3), 1.0f);
  }
}

TEST_F(PrimitiveBlocks, BlurAndLinesUploadTheirFixedBlocks) {
  auto blur = Make("gxxParticleContext_PrimitiveStripBlur");
  const ts::Block block(*blur);
  EXPECT_FLOAT_EQ(block.F(0, 0), 31.25f);
  EXPECT_EQ(block.F(0, 2), 0.5f);
  EXPECT_EQ(block.W(0, 3), 0x8000u);
  EXPECT_EQ(block.F(1, 1), 256.0f);
  EXPECT_EQ(block.W(2, 0), ts::Block::kUntouched);
  auto line = Make("gxxParticleContext_PrimitiveLineStrip");
  // A context size of 0 quadwords means there is no block to compare.
  EXPECT_EQ(line->GetContextSize(), 0);
}

}  // namespace
