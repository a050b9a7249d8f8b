/*
 * Checks the front end's state that is reached through statics: the instance pointer, the next
 * screen's name and the shell's hooks, along with the clock each gmUIPreGame object carries. The
 * pointer lasts as long as the object, while the screen name outlives it. Since statics carry over
 * from one test to the next, TearDown puts the shell, the screen name and the localisation back.
 */
#include "foundation/util/UT_Localisation.h"
#include "game/ui/GM_UIPreGame.h"

#include <gtest/gtest.h>

#include <string>

void utLocalisation_ResetForTesting();

namespace {

class PreGameState : public ::testing::Test {
 protected:
  void TearDown() override {
    gmExecutor::SetShell({});
    gmUIPreGame::SetNextScreen("MainMenuRing");
    utLocalisation_ResetForTesting();
  }
};

TEST_F(PreGameState, TheInstanceIsNullBeforeTheFrontEndIsMadeAndAfterItIsDeleted) {
  EXPECT_EQ(gmUIPreGame::GetInstance(), nullptr);
  {
    gmUIPreGame preGame;
    EXPECT_EQ(gmUIPreGame::GetInstance(), &preGame);
    EXPECT_EQ(preGame.GetScreenTextureSurface(), nullptr);
  }
  EXPECT_EQ(gmUIPreGame::GetInstance(), nullptr);
}

TEST_F(PreGameState, TheClockRunsOnThroughAQuitFrameAndFallsBackByAMillionPastIt) {
  gmUIPreGame preGame;
  const float step = utLocalisation::GetTimeStep();
  ASSERT_GT(step, 0.0f);
  EXPECT_EQ(preGame.GetClock(), 0.0f);
  EXPECT_TRUE(preGame.Update());
  EXPECT_FLOAT_EQ(preGame.GetClock(), step);

  // The host asks to quit: the update fails, the clock still moves on.
  gmExecutor::SetShell({nullptr, [] { return true; }, nullptr});
  EXPECT_FALSE(preGame.Update());
  EXPECT_EQ(preGame.GetExecutionState(), gmExecutor::State_Quit);
  EXPECT_FLOAT_EQ(preGame.GetClock(), 2.0f * step);
  // With the quit hook gone, the frames below run as ordinary updates.
  gmExecutor::SetShell({});

  // Table of clocks before one frame and after it.
  struct Case {
    float before;
    float after;
  } cases[] = {
      {1000000.0f - step * 0.25f, step * 0.75f},  // passes the million: falls back by it
      {999000.0f, 999000.0f + step},              // below: runs on
      {1000000.0f, step},                         // exactly at the million: past it after the frame
  };
  for (const Case& c : cases) {
    gmUIPreGame_SetClockForTesting(preGame, c.before);
    preGame.Update();
    // Floats just below a million lie 0.0625 apart, so adding one step can be rounded by a good
    // part of that. The tolerance of 0.07 is a little more than one such gap.
    EXPECT_NEAR(preGame.GetClock(), c.after, 0.07f) << c.before;
    EXPECT_LT(preGame.GetClock(), gmUIPreGame::c_clockWrap) << c.before;
  }
}

TEST_F(PreGameState, TheNextScreenIsTheMainMenuRingAndSurvivesFrontEndRunsUntilSet) {
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "MainMenuRing");
  gmUIPreGame::SetNextScreen("LevelSelectRing");
  // Each pass makes and destroys a whole front end, so a name kept in the object would be lost
  // here.
  for (int run = 0; run < 2; ++run) {
    gmUIPreGame preGame;
    preGame.Update();
  }
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "LevelSelectRing");
  gmUIPreGame::SetNextScreen("MainMenuRing");
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "MainMenuRing");
}

}  // namespace
