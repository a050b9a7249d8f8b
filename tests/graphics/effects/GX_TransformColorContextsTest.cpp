/*
 * Checks the rows of values that the transform, motion and colour contexts hand over for drawing
 * particles. A test creates a context by name, puts the effect into a known state, builds a block
 * from the context and compares single values by row and column. The motion contexts also keep a
 * history of positions that grows from one block to the next, so the order of moves, draws and
 * blocks matters in their tests. Those tests change the frame rate target, which is shared by the
 * whole program, and set it to 60 before they end.
 */
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleContext_ColorLit.h"
#include "graphics/effects/GX_ParticleContext_ColorSimpleGraph.h"
#include "graphics/effects/GX_ParticleContext_ColorTable.h"
#include "graphics/effects/GX_ParticleContext_MotionCompensatedTransform.h"
#include "graphics/effects/GX_ParticleContext_SplineMotionCompensatedTransform.h"
#include "graphics/effects/GX_ParticleContext_Transform.h"
#include "tests/support/TS_ParticleBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class StageBlocks : public ::testing::Test {
 protected:
  // The cast is not checked at run time, so T has to be the class that the name stands for. The
  // caller owns the context.
  template <typename T>
  static std::unique_ptr<T> Make(const char* name) {
    return std::unique_ptr<T>(static_cast<T*>(gxxContextManager::CreateContext(name)));
  }
  // Slot n lies in row n + 1, because row 0 holds the index of the last slot.
  static void ExpectSlot(const ts::Block& block, int slot, float r, float g, float b, float a) {
    SCOPED_TRACE(slot);
    EXPECT_FLOAT_EQ(block.F(1 + slot, 0), r);
    EXPECT_FLOAT_EQ(block.F(1 + slot, 1), g);
    EXPECT_FLOAT_EQ(block.F(1 + slot, 2), b);
    EXPECT_FLOAT_EQ(block.F(1 + slot, 3), a);
  }

  ts::ParticleSystem system;
  ts::DrawnEffect drawn{"gxxPPP_PointEmitterColorTableQuad"};
};

TEST_F(StageBlocks, TransformGivesTheSizeCurveGuardBandAndFadeWindow) {
  auto transform = Make<gxxParticleContext_Transform>("gxxParticleContext_Transform");
  drawn.PlayFor(0.5f);  // before the last loop (s = 0) at time 0.5
  const ts::Block block(*transform);
  EXPECT_EQ(block.F(6, 0), 0.0f);
  EXPECT_EQ(block.F(6, 1), 5.0f);
  EXPECT_EQ(block.F(6, 2), 0.0f);
  EXPECT_EQ(block.F(6, 3), 1.0f);
  EXPECT_EQ(block.F(4, 0), -2048.0f);
  EXPECT_FLOAT_EQ(block.F(4, 2), -0.25f);
  EXPECT_FLOAT_EQ(block.F(4, 3), 0.001f);
  // The divisors are 640 and 448, each widened by 128, which gives 2 / 768 and 2 / 576.
  EXPECT_FLOAT_EQ(block.F(5, 0), 2.0f / (128.0f + 640.0f));
  EXPECT_FLOAT_EQ(block.F(5, 1), 2.0f / (128.0f + 448.0f));
  EXPECT_FLOAT_EQ(block.F(5, 2), 4.0f);
  // The context must leave this word unwritten.
  EXPECT_EQ(block.W(5, 3), ts::Block::kUntouched);
}

TEST_F(StageBlocks, TransformWindowOfNoWidthScalesByTwoToTheThirty) {
  auto transform = Make<gxxParticleContext_Transform>("gxxParticleContext_Transform");
  drawn.effect->Play();
  // With a step of zero the update leaves the time at 0, so the window has no width and a plain
  // reciprocal would be infinite. The scale is held at 2 to the power of 30 instead, and the
  // offset must stay finite as well.
  drawn.effect->SetTimeStep(0.0f);
  drawn.effect->Update();  // time 0: start fade 0, stop fade 0
  const ts::Block block(*transform);
  EXPECT_EQ(block.F(5, 2), 1073741824.0f);
  EXPECT_TRUE(std::isfinite(block.F(4, 2)));
}

TEST_F(StageBlocks, MotionTransformFollowsTheEffectAndSamplesItsPath) {
  // Ten samples a second make the interval 0.1 seconds, which the times below are chosen around.
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, 10.0f);
  auto motion = Make<gxxParticleContext_MotionCompensatedTransform>("gxxParticleContext_MotionCompensatedTransform");
  drawn.PlayFor(0.05f);
  const ts::Block restarted(*motion);
  EXPECT_EQ(motion->GetHistoryCount(), 1);
  EXPECT_EQ(restarted.F(11, 3), 10.0f);  // the rate
  EXPECT_EQ(restarted.F(12, 3), 0.0f);   // index of the last sample
  drawn.Draw();
  // Less than a sample interval after the entry before the head: the head follows the effect.
  const float times[] = {0.08f, 0.12f, 0.2f, 0.33f};
  // From the entry at 0.05, time 0.08 adds a second one. At 0.12 only 0.07 has passed since 0.05,
  // so the head moves and the count stays at 2. At 0.2 it is 0.15, so a third entry is added, and
  // at 0.33 it is 0.21 since 0.12, so a fourth.
  const int counts[] = {2, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    drawn.effect->SetTime(times[i]);
    drawn.effect->SetPosition(times[i], 0.0f, 0.0f);
    const ts::Block block(*motion);
    EXPECT_EQ(motion->GetHistoryCount(), counts[i]) << times[i];
    EXPECT_FLOAT_EQ(motion->GetEntry(0).w, times[i]);
    EXPECT_FLOAT_EQ(block.F(11, 0), times[i]);  // the newest sample is the effect's place
  }
  // Paused: the history stays.
  drawn.effect->SetState(gxxParticleEffect::State_Paused);
  // This is 0.7 after the entry before the head, far more than an interval, so a running effect
  // would have gained an entry.
  drawn.effect->SetTime(0.9f);
  const ts::Block paused(*motion);
  EXPECT_EQ(motion->GetHistoryCount(), 4);
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, 60.0f);
}

TEST_F(StageBlocks, SplineMotionTransformGivesTheCurveBasisAndTheLatestPoints) {
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, 30.0f);
  auto spline =
      Make<gxxParticleContext_SplineMotionCompensatedTransform>("gxxParticleContext_SplineMotionCompensatedTransform");
  // The target changes right after the context is made, yet the block still gives 30 / 6 = 5
  // below: the context keeps the rate it was created with.
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, 60.0f);
  drawn.effect->SetPosition(1.0f, 2.0f, 3.0f);
  drawn.PlayFor(0.1f);
  const ts::Block first(*spline);  // restarted: one entry
  EXPECT_EQ(spline->GetHistoryCount(), 1);
  // These are the Catmull-Rom weights, with rows for the cube, the square, the first power and the
  // constant. At parameter 0 only the last row counts and picks the second of four points, so the
  // curve passes through its samples.
  const float basis[4][4] = {{-0.5f, 1.5f, -1.5f, 0.5f}, {1, -2.5f, 2, -0.5f}, {-0.5f, 0, 0.5f, 0}, {0, 1, 0, 0}};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(first.F(11 + r, k), basis[r][k]);
  // With one entry the point ahead is the entry itself.
  EXPECT_EQ(first.F(15, 0), 1.0f);
  EXPECT_EQ(first.F(15, 2), 3.0f);
  EXPECT_FLOAT_EQ(first.F(15, 3), 5.0f);  // the rate over six
  EXPECT_EQ(first.F(16, 3), 7.0f);
  EXPECT_EQ(first.F(24, 1), 2.0f);  // every sample limited to the one entry
  drawn.Draw();
  drawn.effect->SetPosition(2.0f, 2.0f, 3.0f);
  const ts::Block second(*spline);
  EXPECT_EQ(spline->GetHistoryCount(), 2);
  // The point ahead continues the last step six times over: from 1 to 2 is a step of 1, so it lies
  // at 2 + 6 = 8.
  EXPECT_EQ(second.F(15, 0), 2.0f + 6.0f * (2.0f - 1.0f));
  EXPECT_EQ(second.F(16, 0), 2.0f);
  EXPECT_EQ(second.F(22, 0), 1.0f);
}

TEST_F(StageBlocks, LitColourGivesLightDiffuseCameraAndReductions) {
  auto lit = Make<gxxParticleContext_ColorLit>("gxxParticleContext_ColorLit");
  const ts::Block block(*lit);
  EXPECT_EQ(block.F(0, 3), 1.0f);
  EXPECT_EQ(block.F(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(block.F(1, 3), 0.1f);
  EXPECT_EQ(block.F(2, 0), 0.0f);  // no scene display: the camera counts as the origin
  EXPECT_EQ(block.F(2, 3), 0.25f);
  EXPECT_EQ(block.F(3, 0), 0.5f);
  EXPECT_EQ(block.F(3, 1), 0.5f);
  EXPECT_EQ(block.W(3, 2), ts::Block::kUntouched);
}

TEST_F(StageBlocks, SimpleGraphColourGivesCurveAndBaseColour) {
  auto colour = Make<gxxParticleContext_ColorSimpleGraph>("gxxParticleContext_ColorSimpleGraph");
  const ts::Block block(*colour);
  const float expected[8] = {0.0f, 0.5f, -1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f};
  // The eight values fill two rows of four, so value 5 is row 1, column 1.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(block.F(i / 4, i % 4), expected[i]) << i;
}

TEST_F(StageBlocks, ColourTableResamplesItsEntriesAtTenSlots) {
  auto table = Make<gxxParticleContext_ColorTable>("gxxParticleContext_ColorTable");
  const ts::Block block(*table);
  EXPECT_EQ(block.F(0, 0), 9.0f);
  ExpectSlot(block, 0, 0.5f, 0.0f, 0.0f, 0.25f);
  ExpectSlot(block, 5, 0.0f, 0.5f, 0.0f, 0.25f);
  ExpectSlot(block, 9, 0.0f, 0.0f, 0.5f, 0.25f);
  ExpectSlot(block, 10, 0.0f, 0.0f, 0.5f, 0.25f);
  // Slot 2 is two fifths of the way from red at slot 0 to green at slot 5, so 0.5 * 0.6 = 0.3 red
  // and 0.5 * 0.4 = 0.2 green. Slot 10 repeats slot 9.
  ExpectSlot(block, 2, 0.3f, 0.2f, 0.0f, 0.25f);
}

TEST_F(StageBlocks, ColourTablePositionsTruncateAndStayOnTheSlots) {
  auto table = Make<gxxParticleContext_ColorTable>("gxxParticleContext_ColorTable");
  const gxColor c(1.0f, 1.0f, 1.0f, 1.0f);
  // The ten slots span nine steps: 0.44 is 3.96 steps and lands on 4, and 0.5 is 4.5 steps and
  // lands on 5. Positions beyond either end land on the end slots.
  const std::pair<float, int> cases[] = {{0.44f, 4}, {0.5f, 5}, {0.0f, 0}, {1.0f, 9}, {2.0f, 9}, {-3.0f, 0}};
  for (const auto& [position, slot] : cases) {
    table->SetColor(1, position, c);
    EXPECT_EQ(table->GetPosition(1), slot) << position;
  }
}

TEST_F(StageBlocks, TwoEntriesAtOneSlotGiveItTheLaterColour) {
  auto table = Make<gxxParticleContext_ColorTable>("gxxParticleContext_ColorTable");
  table->SetColor(0, 0.0f, gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  table->SetColor(1, 0.5f, gxColor(0.0f, 1.0f, 0.0f, 1.0f));
  // Entries 1 and 2 now have no distance between them, which must not lead to a division by zero.
  // No entry is left at slot 9 either, so the slots after 5 are checked for finite values too.
  table->SetColor(2, 0.5f, gxColor(0.0f, 0.0f, 1.0f, 1.0f));
  const ts::Block block(*table);
  ExpectSlot(block, 5, 0.0f, 0.0f, 0.5f, 0.5f);
  for (int slot = 0; slot < 11; ++slot)
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(block.F(1 + slot, k))) << slot;
}

TEST_F(StageBlocks, ColourTableHoldsTheThirtyTwoEntriesTheGameSets) {
  auto table = Make<gxxParticleContext_ColorTable>("gxxParticleContext_ColorTable");
  table->SetNumColors(32);
  EXPECT_EQ(table->GetPosition(31), 9);
  for (int i = 0; i < 32; ++i) {
    const float f = static_cast<float>(i) / 31.0f;
    table->SetColor(i, f, gxColor(f, 0.0f, 1.0f - f, 1.0f));
  }
  const ts::Block block(*table);
  // A gradient from blue to red: the slots run from one to the other (entries sharing a slot leave it the
  // later one's colour).
  for (int slot = 0; slot <= 10; ++slot) {
    const float f = static_cast<float>(std::min(slot, 9)) / 9.0f;
    // The entry that wins a slot can lie up to half a step past it, which is 0.5 / 18 = 0.028 in
    // the halved colour and so within 0.03.
    EXPECT_NEAR(block.F(1 + slot, 0), 0.5f * f, 0.03f) << slot;
    EXPECT_NEAR(block.F(1 + slot, 2), 0.5f * (1.0f - f), 0.03f) << slot;
    EXPECT_FLOAT_EQ(block.F(1 + slot, 3), 0.5f) << slot;
  }
  table->SetNumColors(2);
  EXPECT_EQ(table->GetNumColors(), 2);
}

TEST_F(StageBlocks, NewEntriesStartCyanAtTheLastSlot) {
  auto table = Make<gxxParticleContext_ColorTable>("gxxParticleContext_ColorTable");
  // The table starts with three entries, so this adds just entry 3. Had the earlier entry won the
  // slot, its green would be 0.
  table->SetNumColors(4);
  EXPECT_EQ(table->GetPosition(3), 9);
  const ts::Block block(*table);
  ExpectSlot(block, 9, 0.0f, 0.5f, 0.5f, 0.5f);  // entry 2 (blue) and entry 3 (cyan) share slot 9
}

using StageBlocksDeathTest = StageBlocks;

// gtest runs suites whose names end in DeathTest before the others, hence the second name for the
// fixture. Index 3 is the first one past the three starting entries, and the exit happens in a
// child process, so the test program itself goes on.
TEST_F(StageBlocksDeathTest, ColourTableIndexBeyondTheTableIsFatal) {
  auto table = Make<gxxParticleContext_ColorTable>("gxxParticleContext_ColorTable");
  EXPECT_EXIT(table->SetColor(3, 0.5f, gxColor()), ::testing::ExitedWithCode(1),
              "Colour table: entry 3 outside the table of 3");
}

}  // namespace
