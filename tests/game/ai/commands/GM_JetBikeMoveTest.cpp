// The jet bike's move: its engines' pitch by speed, and a move that has not started (or was stopped) is idle,
// stops again harmlessly, plays no engine and reports no stopping.
#include "game/ai/commands/GM_JetBikeMove.h"

#include "game/ai/commands/UT_SteeringPath.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

namespace jetBikeMoveTest {

TEST(JetBikeMoveEngines, ThePitchRisesWithTheSpeedFromPointEightAndOnePointFourToTwoPointThreeAndTwoPointNine) {
  struct Case {
    const char* what;
    float speed, maxSpeed, engine1, engine2;
  };
  const Case cases[] = {
      {"at rest", 0.0f, 50.0f, 0.8f, 1.4f},
      {"half speed", 25.0f, 50.0f, 1.55f, 2.15f},
      {"top speed", 50.0f, 50.0f, 2.3f, 2.9f},
      {"a record without a top speed counts as at rest", 30.0f, 0.0f, 0.8f, 1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(gmJetBikeMove::EnginePitch(0, c.speed, c.maxSpeed), c.engine1, 1e-5f);
    EXPECT_NEAR(gmJetBikeMove::EnginePitch(1, c.speed, c.maxSpeed), c.engine2, 1e-5f);
  }
}

class JetBikeMove : public tsCommand::Fixture {};

TEST_F(JetBikeMove, IdleOrStoppedItPlaysNoEngineAndNeitherMovesNorStops) {
  tsCommand::Actor& actor = Make();
  utSteeringPath_StaticData steering;
  steering.maxSpeed = 50.0f;
  gmJetBikeMove move(&actor, &steering);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(move.IsMoving());
  EXPECT_FALSE(move.Stopping());
  EXPECT_FLOAT_EQ(move.GetMaxSpeed(), 50.0f);
  EXPECT_EQ(move.GetSteeringPath()->GetStaticData(), &steering) << "the shared record, not a copy";
  const mlVector3D before = actor.GetPosition();
  move.Update(1.0f);
  EXPECT_EQ(actor.GetPosition().x, before.x) << "an idle move moves nothing";
  move.Stop();
  move.SnapStop();
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(move.GetEngineVoice(0), 0u);
  EXPECT_EQ(move.GetEngineVoice(1), 0u);
  // A start without a path is no start.
  move.Start(nullptr);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(move.CurrentVelocity().x, 0.0f);
}

}  // namespace jetBikeMoveTest
