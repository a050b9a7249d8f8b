/*
 * Checks the uploads of the plain, fractal and trailing ribbon contexts, which share a layout
 * built round ten control points. Quadwords 14 to 23 hold width, texture coordinate and opacity
 * for each point, and in the plain ribbon and the trail quadwords 26 to 39 hold the positions,
 * with the end points repeated. Building a ts::Block performs an upload, and uploads change state:
 * the plain ribbon rewrites its texture coordinates after the first, and a trail ages and adds
 * points. The number and order of blocks in a test therefore matter.
 */
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleContext_FractalRibbon.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"
#include "graphics/effects/GX_ParticleContext_RibbonTrail.h"
#include "tests/support/TS_ParticleBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class RibbonBlocks : public ::testing::Test {
 protected:
  // T must be the type that the name creates, since the cast is unchecked. The caller owns the
  // result.
  template <typename T>
  static std::unique_ptr<T> Make(const char* name) {
    return std::unique_ptr<T>(static_cast<T*>(gxxContextManager::CreateContext(name)));
  }
  static int Find(const gxxContext& context, const char* name) {
    for (int i = 0; i < gxxContextManager::GetVariableCount(context.GetTypeIndex()); ++i)
      if (gxxContextManager::GetVariableName(context.GetTypeIndex(), i) == name) return i;
    return -1;
  }

  ts::ParticleSystem system;
  // The trail tests do not pass this effect to the trail. They change its position, lifetime and
  // time step here, and the trail's next upload reflects them.
  ts::DrawnEffect drawn{"gxxPPP_RibbonTrail"};
};

TEST_F(RibbonBlocks, ControlPointsOutsideTheTenAreIgnoredAndWeightsHalve) {
  auto ribbon = Make<gxxParticleContext_Ribbon>("gxxParticleContext_Ribbon");
  EXPECT_EQ(ribbon->GetControlPointCount(), 4);
  // A point's weight is 2 to the power of minus its index: 1/8 for point 3 and 1/128 for point 7.
  EXPECT_EQ(ribbon->GetControlPoint(3).w, 0.125f);
  ribbon->SetControlPoint(12, mlVector3D(1.0f, 1.0f, 1.0f));
  ribbon->SetControlPoint(-1, mlVector3D(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(ribbon->GetControlPointCount(), 4);
  // Setting a point past the current end raises the count to its index plus one, so 7 gives 8.
  ribbon->SetControlPoint(7, mlVector3D(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(ribbon->GetControlPointCount(), 8);
  EXPECT_EQ(ribbon->GetControlPoint(7).w, 1.0f / 128.0f);
}

TEST_F(RibbonBlocks, HeaderCarriesSettingsTagAndScreenMapping) {
  auto ribbon = Make<gxxParticleContext_Ribbon>("gxxParticleContext_Ribbon");
  const ts::Block block(*ribbon);
  EXPECT_EQ(block.W(0, 0), 5u);
  EXPECT_EQ(block.W(0, 1), 4u);
  EXPECT_EQ(block.W(0, 2), ts::Block::kUntouched);
  EXPECT_EQ(block.W(0, 3), 0x8000u);
  EXPECT_EQ(block.F(1, 2), 1.0f);
  EXPECT_FLOAT_EQ(block.F(1, 3), 0.05f);
  EXPECT_EQ(block.W(2, 0), 5u);
  EXPECT_EQ(block.F(2, 1), 0.25f);
  EXPECT_EQ(block.F(2, 3), 20.0f);
  EXPECT_EQ(block.W(3, 0), 34u);
  EXPECT_EQ(block.W(3, 1), 3u);
  // Word 2 of a tag quadword is the low half of its register list, hence the same 0x412 that
  // textured primitives use.
  EXPECT_EQ(block.W(5, 2), 0x412u);
  EXPECT_FLOAT_EQ(block.F(6, 0), 1.5056714f);
  EXPECT_FLOAT_EQ(block.F(7, 3), 1.199216f);
  EXPECT_FLOAT_EQ(block.F(8, 2), -4194303.5f);
  EXPECT_FLOAT_EQ(block.F(9, 0), 2.0f / (1.25f * 640.0f));
  EXPECT_FLOAT_EQ(block.F(11, 1), 1.0f / 448.0f);
  EXPECT_EQ(block.F(10, 0), -2048.0f);
}

TEST_F(RibbonBlocks, TextureCoordinatesAreRewrittenAfterTheFirstUpload) {
  auto ribbon = Make<gxxParticleContext_Ribbon>("gxxParticleContext_Ribbon");
  const float repeats = 3.0f;
  ribbon->SetVariableData(Find(*ribbon, "Texture Repeats"), &repeats, gxxContextMemberType_Float);
  // The first upload spreads v over 0 to 1 and takes no account of the repeats. The second uses i
  // * 3 / 10, so point 9 goes from 1.0 to 2.7.
  const ts::Block first(*ribbon);
  const ts::Block second(*ribbon);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(first.F(14 + i, 2), static_cast<float>(i) / 9.0f) << i;
    EXPECT_FLOAT_EQ(second.F(14 + i, 2), static_cast<float>(i) * repeats / 10.0f) << i;
    EXPECT_EQ(first.F(14 + i, 0), 20.0f);  // width factor 1 times the ribbon width
  }
}

TEST_F(RibbonBlocks, RenderingBackwardsSendsThePointsLastFirst) {
  auto ribbon = Make<gxxParticleContext_Ribbon>("gxxParticleContext_Ribbon");
  // Each x equals the point's index, so an uploaded x tells which point was sent.
  for (int i = 0; i < 10; ++i) ribbon->SetControlPoint(i, mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
  const bool forward = false;
  ribbon->SetVariableData(Find(*ribbon, "Render Forward"), &forward, gxxContextMemberType_Bool);
  const ts::Block block(*ribbon);
  EXPECT_EQ(block.F(26, 0), 9.0f);
  EXPECT_EQ(block.F(26, 3), 1.0f);
  EXPECT_EQ(block.F(27, 0), 9.0f);
  EXPECT_EQ(block.F(27, 3), 0.5f);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(block.F(28 + j, 0), static_cast<float>(9 - j)) << j;
    // Weights keep halving along the upload, from 1 at quadword 26 to 1/512 at j = 7. The last two
    // points then carry 1/2 and 1, so the sequence does not simply mirror the forward weights.
    const float w = j < 8 ? std::ldexp(1.0f, -(j + 2)) : std::ldexp(1.0f, -(9 - j));
    EXPECT_EQ(block.F(28 + j, 3), w) << j;
  }
  EXPECT_EQ(block.F(38, 0), 0.0f);
  EXPECT_EQ(block.F(39, 3), 1.0f);
  EXPECT_FLOAT_EQ(block.F(12, 2), 1.0f);  // point 9's v
  EXPECT_FLOAT_EQ(block.F(25, 2), 0.0f);
}

TEST_F(RibbonBlocks, FractalRibbonGivesItsEndsAndLevels) {
  auto fractal = Make<gxxParticleContext_FractalRibbon>("gxxParticleContext_FractalRibbon");
  const ts::Block block(*fractal);
  EXPECT_EQ(block.W(2, 0), 3u);
  EXPECT_EQ(block.F(26, 0), 0.0f);
  EXPECT_EQ(block.F(27, 0), 14.0f);
  EXPECT_EQ(block.W(28, 1), 32u);
  // Level 0 gives 10 and level 1 gives 10 * 0.5^0.05, about 9.66, so the value shrinks slowly from
  // level to level.
  for (int level = 0; level < 5; ++level)
    EXPECT_FLOAT_EQ(block.F(28 + level, 0), 10.0f * std::pow(std::ldexp(1.0f, -level), 0.05f)) << level;
}

TEST_F(RibbonBlocks, TrailStartsAPointPerTenthOfItsLifeAndFadesIt) {
  auto trail = Make<gxxParticleContext_RibbonTrail>("gxxParticleContext_RibbonTrail");
  drawn.Settings().lifetime = 2.0f;
  drawn.effect->SetPosition(1.0f, 2.0f, 3.0f);
  drawn.PlayFor(0.1f);
  {
    // Seen the moment it starts (no time passed), a new point's opacity is 1 less 5%.
    drawn.effect->SetTimeStep(0.0f);
    // A zero step keeps the age at the full lifetime, which leaves 2 / 2 - 0.05. The step goes
    // back to 0.1 before the next block, because that upload is meant to age the point.
    const ts::Block fresh(*trail);
    EXPECT_FLOAT_EQ(fresh.F(14, 3), 0.95f);
    drawn.effect->SetTimeStep(0.1f);
  }
  const ts::Block restart(*trail);
  EXPECT_EQ(trail->GetHead(), 1);
  EXPECT_FLOAT_EQ(trail->GetAge(1), 1.9f);
  // The newest point: age 2 less one step of 0.1, over the lifetime, less 5%; at minimum width it grows
  // towards the maximum as it fades.
  EXPECT_FLOAT_EQ(restart.F(14, 3), 0.9f);
  // The opacity of 0.9 is 0.1 short of full, so the width factor is 0.5 + 0.95 = 1.45 and the
  // width is 29.
  EXPECT_FLOAT_EQ(restart.F(14, 0), 20.0f * (0.5f + 0.1f * 9.5f));
  EXPECT_NEAR(restart.F(28, 0), 1.0f + 1.0f, 1.0f);  // at the effect, blown by at most one step of wind
  EXPECT_EQ(restart.F(28, 2) >= 3.0f, true);
  drawn.Draw();
  int heads[6];
  // Uploads move the trail on, not draws: there is no Draw between these six blocks, yet the head
  // advances.
  for (int& head : heads) {
    const ts::Block next(*trail);
    head = trail->GetHead();
  }
  // 0.1, 0.2 (not more than a tenth of 2 s), 0.3: a new point; then again three draws later.
  const int expected[6] = {1, 1, 2, 2, 2, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(heads[i], expected[i]) << i;
}

TEST_F(RibbonBlocks, TrailWindShareIsTheSameEveryFrame) {
  auto trail = Make<gxxParticleContext_RibbonTrail>("gxxParticleContext_RibbonTrail");
  // A tenth of 100 s is 10 s, far beyond the few steps of 0.01 s taken here, so point 5 stays the
  // same point throughout.
  drawn.Settings().lifetime = 100.0f;  // no new points while the test looks
  drawn.PlayFor(0.01f);
  const ts::Block restart(*trail);
  drawn.Draw();
  float x[3];
  for (float& value : x) {
    const ts::Block next(*trail);
    value = trail->GetControlPoint(5).x;
  }
  // Equal gaps between three uploads show a constant wind share. The next check rules out a point
  // that does not move at all, which would also give equal gaps.
  EXPECT_FLOAT_EQ(x[2] - x[1], x[1] - x[0]);
  EXPECT_GT(x[1] - x[0], 0.0f);
}

TEST_F(RibbonBlocks, TrailFromHeadNineForwardSendsNineToZero) {
  auto trail = Make<gxxParticleContext_RibbonTrail>("gxxParticleContext_RibbonTrail");
  drawn.Settings().lifetime = 1.0f;
  // The step of 0.2 is longer than a tenth of the 1 s lifetime. The first block leaves the head at
  // 1, and the eight after it bring it to 9.
  drawn.PlayFor(0.2f);  // every draw a new point
  for (int i = 0; i < 9; ++i) {
    const ts::Block block(*trail);
    if (i == 0) drawn.Draw();
  }
  ASSERT_EQ(trail->GetHead(), 9);
  // Without the pause this upload would add another point and move the head off 9, the one
  // position from which the points run down to 0 without wrapping.
  drawn.effect->SetState(gxxParticleEffect::State_Paused);  // frozen: only the upload happens
  const ts::Block block(*trail);
  ASSERT_EQ(trail->GetHead(), 9);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(block.F(28 + j, 0), trail->GetControlPoint(9 - j).x) << j;
  EXPECT_EQ(block.F(38, 0), trail->GetControlPoint(0).x);
  EXPECT_EQ(block.F(39, 1), trail->GetControlPoint(0).y);
}

}  // namespace
