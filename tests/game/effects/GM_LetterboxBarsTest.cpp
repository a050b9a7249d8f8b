// The letterbox bars: edges that move in a straight line to their targets, ending on the update that brings
// the summed frame times to the duration; a move that waits for the screen fader holds until the fader is
// idle; drawn as a top and a bottom bar over the render target.
#include "game/effects/GM_LetterboxBars.h"

#include "game/effects/GM_ScreenFader.h"
#include "graphics/device/GX_RenderSurface.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace letterboxBarsTest {

class Surface : public gxRenderSurface {
 public:
  Surface(int w, int h) : gxRenderSurface(w, h, 32) {}
  gxTexture* GetTexture() const override { return nullptr; }
};

TEST(LetterboxBars, StartHiddenAndAreTheOneInstanceWhileTheyLive) {
  EXPECT_EQ(gmLetterboxBars::GetInstance(), nullptr);
  {
    gmLetterboxBars bars;
    EXPECT_EQ(gmLetterboxBars::GetInstance(), &bars);
    EXPECT_EQ(bars.GetTopEdge(), 0.0f);
    EXPECT_EQ(bars.GetBottomEdge(), 1.0f);
    EXPECT_FALSE(bars.IsActive());
    bars.Update(0.1f);
    EXPECT_EQ(bars.GetTopEdge(), 0.0f) << "inactive bars do not move";
  }
  EXPECT_EQ(gmLetterboxBars::GetInstance(), nullptr);
}

TEST(LetterboxBars, ALevelSetsBothEdgesUntilTheNextUpdate) {
  struct Case {
    float level, top, bottom;
    bool active;
  };
  const Case cases[] = {{0.5f, 0.05f, 0.95f, true}, {1.0f, 0.1f, 0.9f, true}, {0.0f, 0.0f, 1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    gmLetterboxBars bars;
    bars.SetLetterboxLevel(c.level);
    EXPECT_FLOAT_EQ(bars.GetTopEdge(), c.top);
    EXPECT_FLOAT_EQ(bars.GetBottomEdge(), c.bottom);
    EXPECT_EQ(bars.IsActive(), c.active);
    // The targets are still the hidden edges of construction: the next update goes there and ends.
    bars.Update(1.0f / 30.0f);
    EXPECT_EQ(bars.GetTopEdge(), 0.0f);
    EXPECT_EQ(bars.GetBottomEdge(), 1.0f);
    EXPECT_FALSE(bars.IsActive());
  }
}

// Each update: the edges from the elapsed time it finds, then the time added, then the end test.
TEST(LetterboxBars, MoveLinearlyAndEndOnTheUpdateThatReachesTheDuration) {
  struct Case {
    const char* what;
    float fromLevel;
    bool show;
    float duration, dt;
    std::vector<float> tops;  // after each update
    bool activeAtEnd;
  };
  const Case cases[] = {
      {"in from hidden", 0.0f, true, 0.5f, 0.125f, {0.0f, 0.025f, 0.05f, 0.1f}, true},
      {"out from shown", 1.0f, false, 0.5f, 0.25f, {0.1f, 0.0f}, false},
      {"steps that do not divide it", 0.0f, true, 0.5f, 0.2f, {0.0f, 0.04f, 0.1f}, true},
      {"in at once", 0.0f, true, 0.0f, 0.1f, {0.1f}, true},
      {"from half-way out", 0.5f, false, 1.0f, 0.5f, {0.05f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmLetterboxBars bars;
    bars.SetLetterboxLevel(c.fromLevel);
    const float startTop = bars.GetTopEdge();
    bars.SetLetterbox(c.show, c.duration, false);
    EXPECT_TRUE(bars.IsActive());
    EXPECT_EQ(bars.GetTargetTopEdge(), c.show ? 0.1f : 0.0f);
    EXPECT_EQ(bars.GetTargetBottomEdge(), c.show ? 0.9f : 1.0f);
    EXPECT_EQ(bars.GetTopEdge(), startTop);
    for (std::size_t i = 0; i < c.tops.size(); ++i) {
      bars.Update(c.dt);
      EXPECT_FLOAT_EQ(bars.GetTopEdge(), c.tops[i]) << "update " << i + 1;
      // The bottom bar mirrors the top one.
      EXPECT_FLOAT_EQ(bars.GetBottomEdge(), 1.0f - c.tops[i]) << "update " << i + 1;
      if (i + 1 < c.tops.size()) EXPECT_TRUE(bars.IsActive()) << "update " << i + 1;
    }
    EXPECT_EQ(bars.IsActive(), c.activeAtEnd);
    bars.Update(c.dt);
    EXPECT_FLOAT_EQ(bars.GetTopEdge(), c.tops.back()) << "it stays";
  }
}

TEST(LetterboxBars, ANegativeDurationFreezesTheBars) {
  gmLetterboxBars bars;
  bars.SetLetterboxLevel(0.5f);
  bars.SetLetterbox(true, -1.0f, false);
  for (int i = 0; i < 3; ++i) bars.Update(0.5f);
  EXPECT_FLOAT_EQ(bars.GetTopEdge(), 0.05f);
  EXPECT_TRUE(bars.IsActive());
}

// A scripted camera's end: the bars go out over a second once its fade back to clear is over.
TEST(LetterboxBars, AMoveThatWaitsForTheFaderHoldsWhileItRunsThenSlidesOut) {
  gmScreenFader fader;
  gmLetterboxBars bars;
  bars.SetLetterbox(true, 0.0f, false);
  bars.Update(0.1f);
  ASSERT_EQ(bars.GetTopEdge(), 0.1f);
  fader.SetFadeLevel(1.0f);
  fader.SetFadeTarget(0.0f, 0.5f);
  bars.SetLetterbox(false, 1.0f, true);
  int held = 0;
  while (fader.IsActive() && held < 100) {
    fader.Update(0.25f);
    bars.Update(0.25f);
    if (fader.IsActive()) {
      ++held;
      EXPECT_EQ(bars.GetTopEdge(), 0.1f) << "held while the fader runs";
      EXPECT_EQ(bars.GetBottomEdge(), 0.9f);
      EXPECT_TRUE(bars.IsWaitingForFader());
    }
  }
  EXPECT_EQ(held, 2) << "the fade's two updates, then the one that ends it";
  // The update that found the fader idle began the move: four updates of a quarter second from there.
  EXPECT_FALSE(bars.IsWaitingForFader());
  EXPECT_EQ(bars.GetTopEdge(), 0.1f);
  const float expected[] = {0.075f, 0.05f, 0.0f};
  for (float top : expected) {
    EXPECT_TRUE(bars.IsActive());
    bars.Update(0.25f);
    EXPECT_FLOAT_EQ(bars.GetTopEdge(), top);
    EXPECT_FLOAT_EQ(bars.GetBottomEdge(), 1.0f - top);
  }
  EXPECT_FALSE(bars.IsActive()) << "hidden after a second";

  // With no fader at all there is nothing to wait for.
  gmLetterboxBars alone;
  { gmScreenFader gone; }
  alone.SetLetterbox(true, 0.0f, true);
  alone.Update(0.1f);
  EXPECT_EQ(alone.GetTopEdge(), 0.1f);
}

// A fader that fades to a level and stays there keeps the waiting bars where they are.
TEST(LetterboxBars, AFaderThatStaysActiveHoldsWaitingBars) {
  gmScreenFader fader;
  gmLetterboxBars bars;
  fader.SetFadeTarget(1.0f, 0.25f);
  bars.SetLetterbox(true, 0.5f, true);
  for (int i = 0; i < 10; ++i) {
    fader.Update(0.25f);
    bars.Update(0.25f);
  }
  EXPECT_EQ(fader.GetFadeLevel(), 1.0f);
  EXPECT_EQ(bars.GetTopEdge(), 0.0f);
  EXPECT_TRUE(bars.IsWaitingForFader());
}

TEST(LetterboxBars, DrawTheTopBarThenTheBottomBarOverTheTarget) {
  tsRecordingDevice device;
  Surface target(640, 448);
  gmLetterboxBars bars;
  bars.SetLetterboxLevel(1.0f);
  device.ClearCalls();
  bars.Render();
  EXPECT_TRUE(device.CallsNamed("RenderRect").empty()) << "no render target";

  device.SetRenderTarget(&target);
  device.ClearCalls();
  bars.Render();
  const std::vector<std::string> expected = {
      "GetRenderTarget()",
      "SetTexture(0, 0x0)",
      "SetRenderState(8, 2)",
      "RenderRect({0, 0, 0xff000000, 0, 0}, {640, 44.8, 0xff000000, 0, 0})",
      "RenderRect({0, 403.2, 0xff000000, 0, 0}, {640, 448, 0xff000000, 0, 0})",
      "SetRenderState(8, 0)",
  };
  EXPECT_EQ(device.Calls(), expected);

  bars.SetLetterboxLevel(0.0f);
  device.ClearCalls();
  bars.Render();
  EXPECT_TRUE(device.Calls().empty()) << "inactive bars draw nothing";
}

}  // namespace letterboxBarsTest
