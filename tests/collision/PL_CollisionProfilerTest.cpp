/*
 * Checks the collision profiler's record names, its per-frame folding and its periodic reset. The
 * records are static, so the fixture starts the profiler before each test and shuts it down
 * afterwards. Values written between BeginFrame and EndFrame are folded into the statistics that
 * the tests then read.
 */
#include "collision/PL_CollisionProfiler.h"

#include <gtest/gtest.h>

#include <string>

namespace plCollisionProfilerTest {

using P = plCollisionProfiler;

class CollisionProfiler : public ::testing::Test {
 protected:
  CollisionProfiler() { P::Startup(8); }
  ~CollisionProfiler() override { P::Shutdown(); }
};

TEST_F(CollisionProfiler, RecordsCarryTheirNamesInDisplayOrder) {
  EXPECT_EQ(std::string(P::s_timerArray_Ext[0]->name.c_str()), "Setup");
  EXPECT_EQ(std::string(P::s_timerArray_Ext[20]->name.c_str()), "Tick");
  EXPECT_EQ(std::string(P::s_timerArray_Int[17]->name.c_str()), "SceneDynaPathTest");
  EXPECT_EQ(std::string(P::s_counterArray_Ext[5]->name.c_str()), "SubEntities");
  EXPECT_EQ(std::string(P::s_counterArray_Int[19]->name.c_str()), "GetHeightMapDataCalls");
  // Index 5, SubEntities, is the one persistent counter in both arrays.
  for (int i = 0; i < P::s_counterCount; ++i) {
    EXPECT_EQ(P::s_counterArray_Ext[i]->persistent, i == 5) << i;
    EXPECT_EQ(P::s_counterArray_Int[i]->persistent, i == 5) << i;
  }
}

TEST_F(CollisionProfiler, FramesFoldIntoTotalsMaximaAndAverages) {
  // Set once, before the loop: the 7 must outlast four BeginFrame calls.
  P::s_subEntityCount.current = 7;
  for (int frame = 0; frame < 3; ++frame) {
    P::BeginFrame();
    // Must follow BeginFrame, which zeroes this counter.
    P::s_entityCount.current = 5;
    P::s_tickTimer.sets[1].current = frame == 0 ? 2.0f : 4.0f;
    P::EndFrame();
    if (frame == 1) {
      // Checked after two frames, where (2 + 4) / 2 is exactly 3; a third would give 10 / 3.
      EXPECT_EQ(P::s_tickTimer.sets[1].average, 3.0f);
    }
  }
  EXPECT_EQ(P::s_entityCount.total, 15);
  EXPECT_EQ(P::s_entityCount.maximum, 5);
  EXPECT_EQ(P::s_entityCount.frames, 3);
  EXPECT_EQ(P::s_tickTimer.sets[1].maximum, 4.0f);
  EXPECT_EQ(P::s_tickTimer.sets[1].minimum, 0.0f);
  // A kept counter survives the start of a frame; the others do not.
  P::BeginFrame();
  EXPECT_EQ(P::s_subEntityCount.current, 7);
  EXPECT_EQ(P::s_entityCount.current, 0);
}

TEST_F(CollisionProfiler, TheFrameAfterTheIntervalResetsEverything) {
  for (int frame = 0; frame < 240; ++frame) {
    P::BeginFrame();
    P::s_pairCount.current = 1;
    P::EndFrame();
  }
  EXPECT_EQ(P::s_pairCount.frames, 240);
  EXPECT_EQ(P::s_counterArray_Int[0]->frames, 240);
  // The reset comes with the 241st BeginFrame, not the 240th EndFrame, so a full interval's totals
  // stay readable in between.
  P::BeginFrame();
  EXPECT_EQ(P::s_frameCount, 0);
  EXPECT_EQ(P::s_pairCount.frames, 0);
  EXPECT_EQ(P::s_pairCount.total, 0);
  EXPECT_EQ(P::s_tickTimer.sets[0].frames, 0);
}

}  // namespace plCollisionProfilerTest
