// The fader and the letterbox bars move their level in a straight line to the target over the time given,
// arrive exactly, and jump at once for a time of 0.
#include "game/flow/GM_LetterboxBars.h"
#include "game/flow/GM_ScreenFader.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFader, FadesInAStraightLineAndArrivesExactly) {
  struct Case {
    float from, to, seconds, step;
    int stepsToArrive;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.5f, 1.0f / 29.97f, 15},  // the game's fade in, at NTSC frames
      {0.0f, 1.0f, 0.5f, 0.04f, 13},          // an exit fade, at PAL frames
      {0.25f, 0.75f, 1.0f, 0.25f, 4},
      {0.0f, 1.0f, 0.0f, 0.1f, 0},            // at once
      {0.0f, 2.0f, 0.0f, 0.1f, 0},            // clamped to black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    gmScreenFader fader;
    gmLetterboxBars bars;
    fader.SetFadeLevel(c.from);
    fader.SetFadeTarget(c.to, c.seconds);
    bars.SetLetterboxLevel(c.from);
    bars.SetLetterboxTarget(c.to, c.seconds);
    const float target = c.to > 1.0f ? 1.0f : c.to;
    int steps = 0;
    while (fader.GetRemainingFadeTime() > 0.0f && steps < 100) {
      const float before = fader.GetFadeLevel();
      fader.Update(c.step);
      bars.Update(c.step);
      ++steps;
      if (fader.GetRemainingFadeTime() > 0.0f) {
        const float expected = c.from + (c.to - c.from) * (static_cast<float>(steps) * c.step / c.seconds);
        EXPECT_NEAR(fader.GetFadeLevel(), expected, 1e-5f);
        EXPECT_NE(fader.GetFadeLevel(), before);
      }
    }
    EXPECT_EQ(steps, c.stepsToArrive);
    EXPECT_EQ(fader.GetFadeLevel(), target);
    EXPECT_EQ(bars.GetLetterboxLevel(), target);
    fader.Update(c.step);
    EXPECT_EQ(fader.GetFadeLevel(), target) << "it stays";
  }
}

}  // namespace
