// The screen fader: a level that moves in a straight line to its target, arriving on the update that finds
// the whole time elapsed; active while it has something to draw; drawn as one rectangle in its colour over
// the render target.
#include "game/effects/GM_ScreenFader.h"

#include "graphics/device/GX_RenderSurface.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screenFaderTest {

class Surface : public gxRenderSurface {
 public:
  Surface(int w, int h) : gxRenderSurface(w, h, 32) {}
  gxTexture* GetTexture() const override { return nullptr; }
};

TEST(ScreenFader, IsTheOneInstanceWhileItLives) {
  EXPECT_EQ(gmScreenFader::GetInstance(), nullptr);
  {
    gmScreenFader fader;
    EXPECT_EQ(gmScreenFader::GetInstance(), &fader);
    EXPECT_EQ(fader.GetFadeLevel(), 0.0f);
    EXPECT_FALSE(fader.IsActive());
  }
  EXPECT_EQ(gmScreenFader::GetInstance(), nullptr);
}

// Each update: the level from the elapsed time it finds, then the end test, then the time added (and held
// at the duration).
TEST(ScreenFader, FadesLinearlyAndArrivesOnTheUpdateAfterTheTimeIsUp) {
  struct Case {
    const char* what;
    float from, target, duration, dt;
    std::vector<float> levels;  // after each update
    std::vector<bool> active;
  };
  const Case cases[] = {
      {"the game's fade in, in steps that divide it",
       1.0f,
       0.0f,
       0.5f,
       0.125f,
       {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f},
       {true, true, true, true, false, false}},
      {"steps that overshoot: the time is held at the duration",
       1.0f,
       0.0f,
       0.5f,
       0.2f,
       {1.0f, 0.6f, 0.2f, 0.0f},
       {true, true, true, false}},
      {"a fade to half stays active at half",
       0.0f,
       0.5f,
       1.0f,
       0.25f,
       {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.5f, 0.5f},
       {true, true, true, true, true, true, true}},
      {"a fade of no time arrives at the first update", 0.25f, 1.0f, 0.0f, 0.1f, {1.0f, 1.0f}, {true, true}},
      {"to clear at once", 1.0f, 0.0f, 0.0f, 0.1f, {0.0f}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmScreenFader fader;
    fader.SetFadeLevel(c.from);
    fader.SetFadeTarget(c.target, c.duration);
    EXPECT_TRUE(fader.IsActive());
    EXPECT_EQ(fader.GetFadeLevel(), c.from) << "nothing moves before the first update";
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      fader.Update(c.dt);
      EXPECT_FLOAT_EQ(fader.GetFadeLevel(), c.levels[i]) << "update " << i + 1;
      EXPECT_EQ(fader.IsActive(), c.active[i]) << "update " << i + 1;
    }
    EXPECT_EQ(fader.GetFadeDuration(), 0.0f) << "no fade runs once it has arrived";
    EXPECT_EQ(fader.GetFadeElapsed(), 0.0f);
  }
}

TEST(ScreenFader, TheGameFadeInEndsOneUpdateAfterItsTimeAtTheGamesFrameRate) {
  gmScreenFader fader;
  fader.SetFadeLevel(1.0f);
  fader.SetFadeTarget(0.0f, 0.5f);
  const float dt = 1.0f / 29.97f;
  int updates = 0;
  float previous = 1.0f;
  while (fader.IsActive() && updates < 100) {
    const float elapsedBefore = fader.GetFadeElapsed();
    fader.Update(dt);
    ++updates;
    if (fader.IsActive()) {
      EXPECT_FLOAT_EQ(fader.GetFadeLevel(), 1.0f - elapsedBefore / 0.5f) << "update " << updates;
      EXPECT_LE(fader.GetFadeLevel(), previous);
      previous = fader.GetFadeLevel();
    }
  }
  // 15 frames of 1/29.97 s bring the elapsed time to 0.5 s; the 16th ends the fade.
  EXPECT_EQ(updates, 16);
  EXPECT_EQ(fader.GetFadeLevel(), 0.0f);
}

TEST(ScreenFader, ASetLevelHoldsUntilTheNextUpdateSetsTheLastTarget) {
  gmScreenFader fader;
  fader.SetFadeTarget(0.5f, 0.25f);
  for (int i = 0; i < 3; ++i) fader.Update(0.25f);
  ASSERT_EQ(fader.GetFadeLevel(), 0.5f);
  fader.SetFadeLevel(1.0f);
  EXPECT_EQ(fader.GetFadeLevel(), 1.0f);
  EXPECT_TRUE(fader.IsActive());
  EXPECT_EQ(fader.GetFadeTarget(), 0.5f) << "the target stays";
  fader.Update(0.1f);
  EXPECT_EQ(fader.GetFadeLevel(), 0.5f);
  EXPECT_TRUE(fader.IsActive());

  // A level of 0 stops the drawing; the update brings back the level of the last target, but not the drawing.
  fader.SetFadeLevel(0.0f);
  EXPECT_FALSE(fader.IsActive());
  fader.Update(0.1f);
  EXPECT_EQ(fader.GetFadeLevel(), 0.5f);
  EXPECT_FALSE(fader.IsActive());
}

TEST(ScreenFader, ANegativeDurationFreezesTheFader) {
  gmScreenFader fader;
  fader.SetFadeLevel(0.75f);
  fader.SetFadeTarget(0.0f, -1.0f);
  for (int i = 0; i < 5; ++i) fader.Update(0.5f);
  EXPECT_EQ(fader.GetFadeLevel(), 0.75f);
  EXPECT_EQ(fader.GetFadeElapsed(), 0.0f);
  EXPECT_TRUE(fader.IsActive());
}

// The level is the colour's alpha: a write to the colour sets it, and the fade goes on from the start it took.
TEST(ScreenFader, TheColoursAlphaIsTheLevel) {
  gmScreenFader fader;
  fader.SetFadeTarget(1.0f, 0.5f);
  fader.m_colour = gxColorBlack;
  EXPECT_EQ(fader.GetFadeLevel(), 1.0f);
  fader.Update(0.25f);
  EXPECT_EQ(fader.GetFadeLevel(), 0.0f) << "the fade began from 0";
  fader.Update(0.25f);
  EXPECT_EQ(fader.GetFadeLevel(), 0.5f);
}

class ScreenFaderRender : public ::testing::Test {
 protected:
  std::vector<std::string> Drawn(const gmScreenFader& fader) {
    device.ClearCalls();
    fader.Render();
    std::vector<std::string> calls;
    for (const std::string& call : device.Calls()) {
      if (call != "GetRenderTarget()") calls.push_back(call);
    }
    return calls;
  }

  tsRecordingDevice device;
  Surface target{640, 448};
};

TEST_F(ScreenFaderRender, DrawsTheLevelAsTheAlphaOfOneRectangleOverTheTarget) {
  device.SetRenderTarget(&target);
  struct Case {
    float level;
    gxColor colour;
    const char* rect;
  };
  const Case cases[] = {
      {1.0f, gxColorBlack, "RenderRect({0, 0, 0xff000000, 0, 0}, {640, 448, 0xff000000, 0, 0})"},
      {0.5f, gxColorBlack, "RenderRect({0, 0, 0x7f000000, 0, 0}, {640, 448, 0x7f000000, 0, 0})"},
      {0.25f, gxColor(1.0f, 0.5f, 0.0f, 1.0f), "RenderRect({0, 0, 0x3fff7f00, 0, 0}, {640, 448, 0x3fff7f00, 0, 0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    gmScreenFader fader;
    fader.m_colour = c.colour;
    fader.SetFadeLevel(c.level);
    const std::vector<std::string> expected = {"SetTexture(0, 0x0)", "SetRenderState(8, 2)", c.rect,
                                               "SetRenderState(8, 0)"};
    EXPECT_EQ(Drawn(fader), expected);
  }
}

TEST_F(ScreenFaderRender, DrawsNothingWhenInactiveOrWithoutATarget) {
  gmScreenFader fader;
  fader.SetFadeLevel(1.0f);
  EXPECT_TRUE(Drawn(fader).empty()) << "no render target";
  device.SetRenderTarget(&target);
  fader.SetFadeLevel(0.0f);
  EXPECT_TRUE(Drawn(fader).empty()) << "inactive";
  fader.SetFadeTarget(0.0f, 0.5f);
  EXPECT_EQ(Drawn(fader).size(), 4u) << "active again while it fades, even at level 0";
}

}  // namespace screenFaderTest
