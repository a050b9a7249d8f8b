// The jet bike's move: its engines' pitch by speed, and a move that has not started (or was stopped) is idle,
// stops again harmlessly, plays no engine and reports no stopping. Driven along a path over the game's sound
// layer: the two engine loops and their pitches at rest and at top speed, the body's height kept, stopping
// inside the stopping distance, the end of the path, a stop without braking and a second start.
#include "game/ai/commands/GM_JetBikeMove.h"

#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_ProcessState.h"

#include <gtest/gtest.h>

#include <memory>

namespace jetBikeMoveTest {

TEST(JetBikeMoveEngines, ThePitchRisesWithTheSpeedFromPointEightAndOnePointFourToTwoPointThreeAndTwoPointNine) {
  struct Case {
    const char* what;
    float speed, maxSpeed, engine1, engine2;
  };
  // The expected pitches lie on a straight line over speed divided by top speed, both engines
  // climbing 1.5 and staying 0.6 apart. At half speed, 25 / 50 = 0.5 gives 0.8 + 0.5 * 1.5 = 1.55
  // and 1.4 + 0.5 * 1.5 = 2.15. The last row has a top speed of 0, where that division has no
  // meaning, so the rest pitches are expected even at speed 30.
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
  // Both stops run on a move that was never started. The driven fixture's destructor leans on this
  // too, calling SnapStop whether or not the test's move has already ended.
  move.Stop();
  move.SnapStop();
  EXPECT_FALSE(move.IsActive());
  // Voice id 0 means that no engine is playing, so a real voice must have a different id.
  EXPECT_EQ(move.GetEngineVoice(0), 0u);
  EXPECT_EQ(move.GetEngineVoice(1), 0u);
  // A start without a path is no start.
  move.Start(nullptr);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(move.CurrentVelocity().x, 0.0f);
}

// The driven tests load a list with the single sound "Dropship" and count voices by that name. If
// the move's engine sound changes, this stops the build, and the list and the counts have to
// change with it.
static_assert(gmSoundID_Dropship == gmJetBikeMove::c_engineSound, "the test's sound list names the engine's sound");

// A bike body on a thinking creature, with the jet bike's tuning (top speed 50, acceleration 20), over the
// sound layer with the engine's loop in its list.
class JetBikeMoveDriven : public tsCommand::Fixture {
 protected:
  // The process state is reset before anything starts, so nothing carries over from an earlier
  // test. The sound frame opened here stays open for the whole test, and the destructor closes it.
  JetBikeMoveDriven() {
    tsResetProcessState();
    gmEventSystem::Startup();
    m_sound.Start(tsSoundListFile({{"Dropship", 4.0f, 0.8f, 1.0f, 1.0f, 8 | 2, {"Engine"}}}));
    gmSoundSystem3::BeginFrame();
    m_steering.maxSpeed = 50.0f;
    m_steering.maxAcceleration = 20.0f;
    m_steering.maxTurnRate = 1.0f;
    m_steering.maxTurnAcceleration = 100.0f;
    m_steering.forceLookAhead = 18.0f;
    m_steering.slowFraction = 0.4f;
    m_steering.influenceRadius = 18.0f;
    m_steering.velocityLookAheadTime = 0.1f;
    m_steering.optimalPath = true;
    m_body = &Make();
    m_rider = std::make_unique<tsCommand::Soldier>(*m_body);
    // The height of 3 differs on purpose from the paths' ends at 0, so a body pulled onto its path
    // would show up in its z.
    m_body->SetPosition(mlVector3D(0, 0, 3));
    m_move = new gmJetBikeMove(m_body, &m_steering);
    m_body->AddCommand(m_move);
  }
  // The move is stopped first, while its body, the rider and the sound system still exist. The
  // frame is closed only if a device is there and still inside one, then the managers shut down,
  // and the process state is reset last.
  ~JetBikeMoveDriven() override {
    m_move->SnapStop();
    m_rider.reset();
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
    gmPathfindPositionManager::Shutdown();
    gmEventSystem::Shutdown();
    tsResetProcessState();
  }
  // Only the two end points are filled in, with the start taken from where the body is now, so a
  // path made mid-flight begins at the bike. The fixture keeps each result until the test is over,
  // and because the vector holds pointers, adding a second path leaves the first one's address
  // valid.
  utPathResult& Path(const mlVector3D& end) {
    m_paths.push_back(std::make_unique<utPathResult>());
    utPathResult& path = *m_paths.back();
    path.m_creature = m_rider.get();
    path.m_startPosition = m_body->GetPosition();
    path.m_endPosition = end;
    return path;
  }
  // Searches the looping slots in use for the node with this id. Null means that the voice no
  // longer plays in a slot.
  static const gmSoundNode* Voice(unsigned id) {
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
      const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
      if ((slot.flags & gmLoopingSoundPlayer::Flag_InUse) && slot.node != nullptr && slot.node->GetUniqueID() == id)
        return slot.node;
    }
    return nullptr;
  }
  // A missing voice gives -1, far from the expected pitches, so the comparison fails instead of
  // dereferencing null.
  static float Pitch(unsigned id) { return Voice(id) != nullptr ? Voice(id)->GetPitchBend() : -1.0f; }

  tsSoundGame m_sound;
  utSteeringPath_StaticData m_steering;
  tsCommand::Actor* m_body = nullptr;
  std::unique_ptr<tsCommand::Soldier> m_rider;
  gmJetBikeMove* m_move = nullptr;
  std::vector<std::unique_ptr<utPathResult>> m_paths;
};

TEST_F(JetBikeMoveDriven, TwoEngineLoopsFollowTheSpeedAndTheBodyKeepsItsHeight) {
  m_move->Start(&Path(mlVector3D(400, 0, 0)));
  ASSERT_TRUE(m_move->IsActive());
  EXPECT_EQ(m_body->GetActiveCommand(), m_move);
  const unsigned v1 = m_move->GetEngineVoice(0);
  const unsigned v2 = m_move->GetEngineVoice(1);
  ASSERT_NE(v1, 0u);
  ASSERT_NE(v2, 0u);
  EXPECT_NE(v1, v2);
  EXPECT_EQ(tsSoundGame::Voices("Dropship"), 2);
  // A step of no time lets the pitches be checked while the speed is still 0.
  m_move->Update(0.0f);
  EXPECT_NEAR(Pitch(v1), 0.8f, 1e-4f) << "at rest";
  EXPECT_NEAR(Pitch(v2), 1.4f, 1e-4f);
  // 120 frames are 4 s. At 20 a second squared, 50 is reached after about 2.5 s and 62 units, and
  // the remaining 1.5 s add about 75, so the bike is well past 100 but far from braking for the
  // end at 400.
  for (int frame = 0; frame < 120; ++frame) m_move->Update(1.0f / 30.0f);
  ASSERT_TRUE(m_move->IsActive());
  ASSERT_NEAR(m_move->GetSteeringPath()->speed, 50.0f, 1e-3f) << "top speed after 4 s";
  EXPECT_NEAR(Pitch(v1), 2.3f, 1e-4f);
  EXPECT_NEAR(Pitch(v2), 2.9f, 1e-4f);
  EXPECT_GT(m_body->GetPosition().x, 100.0f) << "it moves";
  EXPECT_FLOAT_EQ(m_body->GetPosition().z, 3.0f) << "the path lies at 0; the body's height is the bike's";
  EXPECT_EQ(Voice(v1)->GetPosition().x, m_body->GetPosition().x) << "the engines ride with it";
  // This reads 0 even at top speed, so the bike's speed has to be taken from the steering path.
  EXPECT_EQ(m_move->CurrentVelocity().x, 0.0f);
  EXPECT_FALSE(m_move->Stopping());
}

TEST_F(JetBikeMoveDriven, ItSaysItIsStoppingInsideItsStoppingDistanceAndEndsAtThePathsEnd) {
  m_move->Start(&Path(mlVector3D(120, 0, 0)));
  bool wasStopping = false;
  int frame = 0;
  // The cap of 600 frames, 20 s, keeps a bike that never arrives from hanging the test.
  for (; frame < 600 && m_move->IsActive(); ++frame) {
    m_move->Update(1.0f / 30.0f);
    // The update that arrives also clears the stopping flag, so the comparison below would fail on
    // that frame.
    if (!m_move->IsActive()) break;
    utSteeringPath* path = m_move->GetSteeringPath();
    const bool inside = path->DistanceToDestinationSquared() < path->StoppingDistanceSquared();
    // The stopping distance shrinks as the bike slows, so a later frame may fall outside it again.
    // The expectation therefore latches, as the move's own flag must.
    if (inside) wasStopping = true;
    EXPECT_EQ(m_move->Stopping(), wasStopping) << "frame " << frame << ": set inside, kept once set";
  }
  EXPECT_TRUE(wasStopping);
  EXPECT_FALSE(m_move->IsActive()) << "arrived";
  EXPECT_FALSE(m_move->Stopping());
  EXPECT_EQ(m_move->GetEngineVoice(0), 0u);
  EXPECT_EQ(m_move->GetEngineVoice(1), 0u);
  EXPECT_EQ(tsSoundGame::Voices("Dropship"), 0);
}

TEST_F(JetBikeMoveDriven, AStopEndsTheMoveAtOnceAndASecondStartPlaysOnlyTwoEngines) {
  m_move->Start(&Path(mlVector3D(400, 0, 0)));
  for (int frame = 0; frame < 30; ++frame) m_move->Update(1.0f / 30.0f);
  const unsigned first = m_move->GetEngineVoice(0);
  // A new start while moving: the running engines stop and two new ones play.
  m_move->Start(&Path(mlVector3D(0, 300, 0)));
  EXPECT_TRUE(m_move->IsActive());
  EXPECT_EQ(tsSoundGame::Voices("Dropship"), 2);
  EXPECT_NE(m_move->GetEngineVoice(0), first);
  EXPECT_EQ(Voice(first), nullptr);
  for (int frame = 0; frame < 30; ++frame) m_move->Update(1.0f / 30.0f);
  // Without real speed the check after the stop would prove nothing. Above 5 a second, one more
  // frame of coasting would shift the body by about 0.17, which the exact comparison catches.
  ASSERT_GT(m_move->GetSteeringPath()->speed, 5.0f);
  const mlVector3D at = m_body->GetPosition();
  m_move->Stop();
  EXPECT_FALSE(m_move->IsActive());
  EXPECT_FALSE(m_move->IsMoving());
  EXPECT_EQ(m_move->GetEngineVoice(0), 0u);
  EXPECT_EQ(m_move->GetEngineVoice(1), 0u);
  EXPECT_EQ(tsSoundGame::Voices("Dropship"), 0);
  m_move->Update(1.0f / 30.0f);
  EXPECT_EQ(m_body->GetPosition().x, at.x) << "no braking run-out";
  EXPECT_EQ(m_body->GetPosition().y, at.y);
}

}  // namespace jetBikeMoveTest
