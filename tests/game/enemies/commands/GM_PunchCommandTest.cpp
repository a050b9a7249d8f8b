// The punch on the command tests' bodies, with the level's collision, the weapon tuning, the area damage's
// melee handlers, view 0's shakes and the one-shot sounds: the sphere is on exactly inside the hit window and
// the punch cannot be interrupted there; the impact (sound voices, shake) comes once, in the first frame after
// the window and only when the sphere was on; the swing sounds once per strike; the strike ends in the
// follow-on; a clip of no length is over at once; a lying robot in reach is thrown once along the striker's
// forward, and a throw without a ragdoll to throw is skipped.
#include "game/enemies/commands/GM_PunchCommand.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/level/GM_AnimLevelData.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"
#include "sound/game/GM_SoundID.h"
#include "tests/game/enemies/commands/TS_MeleeStrike.h"
#include "tests/support/TS_RobotFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace punchCommandTest {

using P = gmPunchCommand;
constexpr float c_dt = 0.04f;

class Punch : public tsMeleeStrike::Fixture {
 protected:
  // Punch ALERT (1 s), follow-on IDLE, striking with the spine; the command added to the body.
  P& Make(bool withMixer = true) {
    tsCommand::Actor& actor = Body(withMixer);
    auto* punch = new P(&actor);
    P::PunchData& data = *punch->GetData();
    data.punchAnim = tsCommand::Alert;
    data.followOnAnim = tsCommand::Idle;
    data.hit.strikingNode = static_cast<std::int16_t>(Node(actor, "Spine"));
    actor.AddCommand(punch);
    actor.punch = punch;
    return *punch;
  }
  static void Frame(P& punch, float dt = c_dt) {
    if (gmAnimationMixer* mixer = punch.GetActor()->GetMixer()) mixer->UpdateAnimation(dt);
    punch.Update(dt);
  }
  // What each frame of one strike did, until the punch ends (or `limit` frames).
  struct Strike {
    std::vector<bool> sphere;         // on after the frame
    std::vector<unsigned int> voices;  // voices handed out in the frame
    std::vector<mlVector3D> shakes;    // what the frame added to view 0's shake
    int windowEnd = -1;                // the first frame whose fraction is past the window
  };
  static Strike Run(P& punch, int limit = 60) {
    Strike s;
    EXPECT_TRUE(punch.Start());
    for (int i = 0; i < limit && punch.IsActive(); ++i) {
      const unsigned int voices = Voices();
      const mlVector3D shakes = Shake();
      Frame(punch);
      s.sphere.push_back(punch.GetSphere().IsOn());
      s.voices.push_back(Voices() - voices);
      s.shakes.push_back(Shake() - shakes);
      if (s.windowEnd < 0 && punch.GetFraction() > punch.GetData()->hit.windowEnd) s.windowEnd = i;
    }
    return s;
  }
  // View 0's shake so far (the world's shakes gather in one record).
  static mlVector3D Shake() {
    const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
    return shake != nullptr && shake->GetRecordCount() > 0 ? shake->GetRecord(0).amplitude : mlVector3DZero;
  }
  static int Sum(const std::vector<unsigned int>& v) {
    int n = 0;
    for (const unsigned int x : v) n += static_cast<int>(x);
    return n;
  }
};

TEST_F(Punch, TheSphereIsOnAndThePunchUninterruptableExactlyInsideTheWindow) {
  const struct {
    float start, end;
  } windows[] = {{0.29f, 0.43f}, {0.0f, 0.2f}, {0.6f, 1.0f}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.start);
    P& punch = Make();
    punch.GetData()->hit.windowStart = w.start;
    punch.GetData()->hit.windowEnd = w.end;
    EXPECT_TRUE(punch.Interruptable()) << "not started";
    ASSERT_TRUE(punch.Start());
    int on = 0;
    while (punch.IsActive()) {
      Frame(punch);
      if (!punch.IsActive()) break;
      const float f = punch.GetFraction();
      EXPECT_EQ(punch.GetSphere().IsOn(), w.start <= f && f <= w.end) << f;
      const float percent = punch.GetActor()->GetMixer()->GetPercent(tsCommand::Alert);
      EXPECT_EQ(punch.Interruptable(), !(w.start <= percent && percent <= w.end)) << percent;
      if (punch.GetSphere().IsOn()) {
        ++on;
        ASSERT_NE(punch.GetSphere().GetHandler(), nullptr);
        EXPECT_EQ(punch.GetSphere().GetHandler()->GetDamage(), 8.0f) << "melee type 3's first blow";
        EXPECT_EQ(punch.GetSphere().GetHandler()->GetMeleeType(), 3);
      }
    }
    EXPECT_GT(on, 2);
    EXPECT_EQ(HandlersInUse(), 0);
  }
}

TEST_F(Punch, TheImpactComesOnceInTheFirstFrameAfterTheWindowAndOnlyWhenTheSphereWasOn) {
  const struct {
    int sound;
    float shake;
    bool node;
    unsigned int voices;
  } cases[] = {
      {gmSoundID_HeavyGrunt_Stomp, 0.5f, true, 4},   // the heavy stomp four times over
      {gmSoundID_Impact_Thud, 0.0f, true, 2},        // any other twice; no shake of strength 0
      {0, 0.25f, true, 0},                           // no sound, still the shake
      {gmSoundID_HeavyGrunt_Stomp, 0.5f, false, 0},  // no striking node: no sphere, no impact
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    P& punch = Make();
    P::PunchData& data = *punch.GetData();
    data.impactSound = c.sound;
    data.hit.shakeStrength = c.shake;
    data.impactKind = 6;
    if (!c.node) {
      data.hit.strikingNode = -1;
      data.hit.LookUpNode(punch.GetAnimActor());
    }
    const Strike s = Run(punch);
    ASSERT_GT(s.windowEnd, 0);
    EXPECT_EQ(static_cast<unsigned int>(Sum(s.voices)), c.voices);
    EXPECT_EQ(s.voices[s.windowEnd], c.voices) << "all in the frame after the window";
    // The shake (-0.4 s, -0.4 s, s) at full strength: the strike is within 5 of view 0's camera.
    const float s0 = c.node ? c.shake : 0.0f;
    mlVector3D total = mlVector3DZero;
    for (const mlVector3D& added : s.shakes) total += added;
    EXPECT_NEAR(total.z, s0, 1e-5f);
    EXPECT_NEAR(total.x, -0.4f * s0, 1e-5f);
    EXPECT_NEAR(total.y, -0.4f * s0, 1e-5f);
    EXPECT_NEAR(s.shakes[s.windowEnd].z, s0, 1e-5f);
    EXPECT_FALSE(s.sphere[s.windowEnd]);
    EXPECT_EQ(s.sphere[s.windowEnd - 1], c.node);
  }
}

TEST_F(Punch, TheSwingSoundsOncePerStrikeEvenAtTimeZeroAndNotAfterTheStrike) {
  P& punch = Make();
  punch.GetData()->swingSound = gmSoundID_MeleeSwipe;
  punch.GetData()->swingTime = 0.0f;
  EXPECT_EQ(punch.GetSwingVoice(), -1);
  Strike s = Run(punch);
  ASSERT_FALSE(s.voices.empty());
  EXPECT_EQ(s.voices[0], 1u) << "in the first frame";
  EXPECT_EQ(Sum(s.voices), 1);
  EXPECT_FALSE(punch.IsActive());
  EXPECT_EQ(punch.GetSwingVoice(), -1) << "cleared with the strike";
  // The body goes on updating its last command after it has ended: no second swing.
  const unsigned int before = Voices();
  for (int i = 0; i < 10; ++i) Frame(punch);
  EXPECT_EQ(Voices(), before);
  // A later swing time, and a second strike: once each.
  punch.GetData()->swingTime = 0.5f;
  s = Run(punch);
  EXPECT_EQ(Sum(s.voices), 1);
  int at = -1;
  for (std::size_t i = 0; i < s.voices.size(); ++i)
    if (s.voices[i] != 0u && at < 0) at = static_cast<int>(i);
  EXPECT_NEAR(static_cast<float>(at + 1) * c_dt, 0.5f, c_dt + 1e-4f);
}

TEST_F(Punch, AStartWhileActiveIsRefusedAndTheStrikeEndsInTheFollowOn) {
  P& punch = Make();
  EXPECT_TRUE(punch.StartCommand()) << "starting it as a command starts the punch";
  EXPECT_TRUE(punch.IsActive());
  EXPECT_FALSE(punch.Start());
  EXPECT_FALSE(punch.StartCommand());
  for (int i = 0; i < 10; ++i) Frame(punch);
  EXPECT_TRUE(punch.GetSphere().IsOn());
  punch.SnapStop();
  EXPECT_FALSE(punch.IsActive());
  EXPECT_FALSE(punch.GetSphere().IsOn()) << "cut short inside the window";
  EXPECT_EQ(HandlersInUse(), 0);
  EXPECT_TRUE(punch.GetActor()->GetMixer()->IsPlaying(tsCommand::Idle)) << "the follow-on";
  // Without a mixer the body's own animations: the punch stopped, the follow-on started.
  P& bare = Make(false);
  auto& actor = static_cast<tsCommand::Actor&>(*bare.GetActor());
  actor.GetAnimationActor()->GetController(tsCommand::Alert)->SetPlaying(true);
  bare.SnapStop();
  EXPECT_EQ(actor.animCalls, (std::vector<std::string>{"stop 1", "start 0"}));
}

TEST_F(Punch, TheTrailIsTakenForTheStrikeFadesWithItAndGoesBackAsItEnds) {
  P::TrailPool pool(1, nullptr);
  P& punch = Make();
  punch.GetData()->motionTrail = true;
  punch.GetData()->trailPool = &pool;
  punch.GetData()->hit.trailEnd = mlVector3D(0.0f, 0.0f, 1.0f);
  ASSERT_TRUE(punch.Start());
  P::TrailNode* node = punch.GetTrailNode();
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->GetInstance()->IsStarted());
  float intensity = 2.0f;
  while (punch.IsActive()) {
    Frame(punch);
    if (!punch.IsActive()) break;
    const float now = node->GetEffectParameters()->alphaMultiplier.f;
    EXPECT_LE(now, intensity) << "it only fades";
    EXPECT_NEAR(now, std::clamp(2.0f * (1.0f - punch.GetFraction()), 0.0f, 1.0f), 1e-5f);
    intensity = now;
  }
  EXPECT_LT(intensity, 0.2f);
  EXPECT_EQ(punch.GetTrailNode(), nullptr);
  EXPECT_EQ(pool.GetFreeCount(), 1);
  EXPECT_FALSE(node->GetInstance()->IsStarted());
}

TEST_F(Punch, WithoutAMixerAClipOfNoLengthIsOverAtOnce) {
  P& punch = Make(false);
  auto& actor = static_cast<tsCommand::Actor&>(*punch.GetActor());
  const int clip = AddClip(actor, "NOLENGTH", 0.0f);
  punch.GetData()->punchAnim = clip;
  punch.GetData()->hit.windowEnd = 1.0f;
  ASSERT_TRUE(punch.Start());
  punch.Update(c_dt);
  EXPECT_EQ(punch.GetFraction(), 1.0f);
  EXPECT_TRUE(punch.GetSphere().IsOn()) << "a window reaching the end takes fraction 1";
  EXPECT_TRUE(std::isfinite(punch.GetSphere().GetPosition().x));
  punch.GetData()->hit.windowEnd = 0.43f;
  punch.Update(c_dt);
  EXPECT_FALSE(punch.GetSphere().IsOn());
  EXPECT_TRUE(punch.Interruptable()) << "always, without a mixer";
}

TEST_F(Punch, ABodyWithoutAMixerOrAPunchControllerIsFatal) {
  tsCommand::Actor& actor = Body(false);
  auto* punch = new P(&actor);
  punch->GetData()->punchAnim = 40;
  EXPECT_EXIT(actor.AddCommand(punch), ::testing::ExitedWithCode(1), "Generic fatal error");
  delete punch;
}

TEST_F(Punch, ALyingRobotInReachIsThrownOnceAlongTheStrikersForward) {
  ts::RobotFigures figures;
  if (!figures.Load()) GTEST_SKIP() << "no source folder";
  // The robots' pools over the ragdolls (which lend the robot its "ragdoll" controller), let go whatever
  // the test's end.
  struct Robots {
    gmRagDollManager ragdolls;
    ts::RobotPools pools{ragdolls};
  } robots;
  gxSceneNode world;
  struct Case {
    const char* what;
    bool lying;
    float reach;
    bool thrown;
  };
  // The robot stands 4 to the soldier's left (2.5 from the striking node); the soldier faces +x.
  const Case cases[] = {{"lying, in reach", true, 50.0f, true},
                        {"standing, in reach", false, 50.0f, false},
                        {"lying, out of reach", true, 2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto made = std::make_unique<gmMorphonCreature>(0, world, 0, mlVector3D(0.0f, 4.0f, 0.0f), 0.0f, 1.0f);
    gmMorphonCreature* player = made.get();
    // (The pools lend the same robot each time, with the values of the last throw.)
    std::fill(std::begin(player->GetMorphonData().ragdollThrow), std::end(player->GetMorphonData().ragdollThrow),
              0.0f);
    gmPlayerManager::SetPlayer(std::move(made));
    ASSERT_NE(player->GetRobot(), nullptr);
    anAnimationActor* model = player->GetRobot()->GetAnimationActor();
    auto* controller = dynamic_cast<gmAnimationControllerRagdoll*>(model->GetController(qorString("ragdoll")));
    ASSERT_NE(controller, nullptr);
    if (c.lying) {
      player->SetState(P::c_robotRagdollState);
      ASSERT_TRUE(player->IsRagdoll());
      ASSERT_NE(controller->GetRagDoll(), nullptr);
    }
    P& punch = Make();
    P::PunchData& data = *punch.GetData();
    data.throwPlayer = true;
    data.turnToTarget = false;
    data.hit.radius = c.reach;
    auto* soldier = dynamic_cast<gmCreatureAI*>(punch.GetActor()->GetCreature());
    ASSERT_NE(soldier, nullptr);
    gmKnowledgeModel& knows = *soldier->GetKnowledgeModel();
    knows.m_enemyInterest = player;
    knows.m_lastKnownPosition = player->GetPosition();
    // What the throw's push does to the body in one step, against the same step without it.
    gmRagDoll* body = controller->GetRagDoll();
    const auto velocities = [&] {
      std::vector<mlVector3D> v;
      for (int j = 0; body != nullptr && j < body->GetJointCount(); ++j) v.push_back(body->GetJointVelocity(j));
      return v;
    };
    ASSERT_TRUE(punch.Start());
    int throws = 0;
    std::vector<mlVector3D> pushed;
    for (int i = 0; i < 40 && punch.IsActive(); ++i) {
      const bool before = punch.HasThrown();
      Frame(punch);
      if (punch.HasThrown() && !before) {
        ++throws;
        body->Update(c_dt);
        pushed = velocities();
      }
    }
    EXPECT_EQ(throws, c.thrown ? 1 : 0);
    const float* values = player->GetMorphonData().ragdollThrow;
    if (c.thrown) {
      EXPECT_EQ(player->GetCurrentStateIndex(), P::c_robotRagdollState);
      EXPECT_EQ(values[0], 0.0f);
      EXPECT_EQ(values[1], 30.0f);
      EXPECT_EQ(values[2], 0.5f);
      // Along the soldier's forward (+x), not towards the robot (+y): every joint speeds on +x, far more than
      // sideways.
      ASSERT_FALSE(pushed.empty());
      for (const mlVector3D& v : pushed) {
        EXPECT_GT(v.x, 10.0f);
        EXPECT_LT(std::fabs(v.y), 0.1f * v.x);
      }
    } else {
      EXPECT_FALSE(punch.HasThrown());
      EXPECT_EQ(values[1], 0.0f);
    }
    punch.SnapStop();
    EXPECT_FALSE(punch.HasThrown()) << "the next strike may throw again";
    gmPlayerManager::Clear();
  }
}

TEST_F(Punch, AThrowOfALyingRobotWithoutARagdollIsSkipped) {
  auto robot = std::make_unique<gmMorphonCreature>(nullptr);
  gmMorphonCreature* player = robot.get();
  gmPlayerManager::SetPlayer(std::move(robot));
  player->SetState(P::c_robotRagdollState);
  ASSERT_TRUE(player->IsRagdoll());
  P& punch = Make();
  punch.GetData()->throwPlayer = true;
  punch.GetData()->hit.radius = 50.0f;
  auto* soldier = dynamic_cast<gmCreatureAI*>(punch.GetActor()->GetCreature());
  ASSERT_NE(soldier, nullptr);
  soldier->GetKnowledgeModel()->m_enemyInterest = player;
  Run(punch);
  EXPECT_FALSE(punch.HasThrown());
  EXPECT_EQ(player->GetMorphonData().ragdollThrow[1], 0.0f);
  gmPlayerManager::Clear();
}

}  // namespace punchCommandTest
