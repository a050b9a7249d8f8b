// The warp gate: its fields (a gate number outside -1 to 15 is fatal), the prompt it offers the robot (within 20
// units, not 3 or more below it; the disabled one in a boss fight; none in a cut scene), the first activation
// (its name for 5 s, HQ's introduction once a game, the unlock and the last gate used), its opening and closing
// clock with the open fraction and the active gate, closing beyond 27 units unless the robot warps, the walk
// through it under "warpGateCanEndLevel" off and on, and the collision mesh the gates share.
#include "game/actors/creatures/GM_CreatureWarpGate.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/ST_StringTableString.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_CollisionMeshFile.h"
#include "tests/support/TS_DataObjects.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/collision/TL_CollisionMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace creatureWarpGateTest {

constexpr float kStep = 1.0f / 30.0f;

// A gate standing where the test puts it.
class PlacedGate : public gmCreatureWarpGate {
 public:
  explicit PlacedGate(const mlVector3D& at, const dbObject* object = nullptr,
                      const mlQuaternion& orientation = mlQuaternionIdentity)
      : gmCreatureWarpGate(object), m_at(at), m_orientation(orientation) {}
  mlVector3D GetPosition() const override { return m_at; }
  mlQuaternion GetOrientation() const override { return m_orientation; }

 private:
  mlVector3D m_at;
  mlQuaternion m_orientation;
};

// Counts an event's triggers.
struct Heard {
  explicit Heard(const char* name) {
    callback.Initialise(qorString(name), this, &Heard::Count);
    callback.Wait(true);
  }
  ~Heard() { callback.UnInitialise(); }
  void Count(gmEvent*) { ++count; }
  int count = 0;
  gmEventCallback<Heard> callback;
};

// The sample meta game (episode 0, "SAMPLE", four gates), the event store, the cut-scene system's instance, the
// dynamic collision scene, and player 0 where a test puts it.
class WarpGate : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(m_root);
    gmMetaGame::Startup();
    gmEventSystem::Startup();
    gmCutSceneSystemTesting::EnsureInstance();
    gmCollisionSceneManager::Startup();
    parlix::stringtable::StringTable_String::m_bMissingStringsUseKey = true;
  }
  void TearDown() override {
    gmPlayerManager::Clear();
    gmCreatureWarpGate::s_activeWarpGate = nullptr;
    gmCreatureWarpGate::s_renderWarpGateEffect = false;
    g_gmCloseWarpGateHack = false;
    gmCollisionSceneManager::Shutdown();
    gmCutSceneSystem::Shutdown();
    gmEventSystem::Shutdown();
    gmMetaGame::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  void Config(bool canEndLevel) {
    ts::GameConfigChanges changes;
    changes.values[gmCreatureWarpGate::c_canEndLevelLabel] = canEndLevel ? "true" : "false";
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
  }
  gmMorphonCreature& PlayerAt(const mlVector3D& at) {
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, m_playerScene, 0, at, 0.0f, 1.0f));
    return *gmPlayerManager::GetPlayerCreature(0);
  }
  // The prompt player 0 is offered by the gate's update (slot 0), cleared for the next.
  static gmMorphonContextMessageBase* PromptAfter(gmCreatureWarpGate& gate) {
    gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
    player->ClearContextMessage();
    gate.Update(kStep);
    gmMorphonContextMessageBase* prompt = player->GetContextMessage(0);
    player->ClearContextMessage();
    return prompt;
  }
  static std::unique_ptr<dbObject> GateObject(int number) {
    std::unique_ptr<dbObject> object = ts::DataObject("CreatureWarpGate");
    ts::AddLong(*object, gmCreatureWarpGate::c_gateNumberField, number);
    return object;
  }
  // Updates of one frame each for `seconds`.
  static void Run(gmCreatureWarpGate& gate, float seconds) {
    for (float t = 0.0f; t + 0.5f * kStep < seconds; t += kStep) gate.Update(kStep);
  }
  static gmMetaGameProgressData& Progress() { return *gmMetaGame::GetProgressData(); }

  tsTempDataRoot m_root;
  gxSceneNode m_playerScene;
};

TEST_F(WarpGate, TheFieldsAreReadWhenPresentAndAGateNumberOutsideTheTableIsFatal) {
  {
    PlacedGate bare(mlVector3DZero, ts::DataObject("CreatureWarpGate").get());
    EXPECT_EQ(bare.GetGateNumber(), -1) << "absent: -1";
    EXPECT_FALSE(bare.IsAlternativeGate());
    EXPECT_FALSE(bare.IsDestructible());
  }
  std::unique_ptr<dbObject> object = GateObject(15);
  ts::AddBool(*object, gmCreatureWarpGate::c_alternativeGateField, true);
  ts::AddBool(*object, gmCreatureWarpGate::c_destructibleField, true);
  PlacedGate gate(mlVector3DZero, object.get());
  EXPECT_EQ(gate.GetGateNumber(), 15);
  EXPECT_TRUE(gate.IsAlternativeGate());
  EXPECT_TRUE(gate.IsDestructible());
  EXPECT_EQ(PlacedGate(mlVector3DZero, GateObject(-1).get()).GetGateNumber(), -1);
  for (const int number : {16, -2, 1000}) {
    SCOPED_TRACE(number);
    EXPECT_EXIT({ PlacedGate bad(mlVector3DZero, GateObject(number).get()); }, ::testing::ExitedWithCode(1),
                "Bad data in .*field \"WarpGateNumber\": gate number " + std::to_string(number) +
                    " is outside -1 to 15");
  }
}

TEST_F(WarpGate, ARobotWithinTwentyUnitsAndLessThanThreeBelowIsOfferedTheActivation) {
  PlacedGate gate(mlVector3D(10.0f, 5.0f, 4.0f), GateObject(1).get());
  gate.Initialise();
  ASSERT_EQ(gate.GetState(), gmCreatureWarpGate::State_Dormant);
  const struct {
    mlVector3D offset;
    bool offered;
    const char* where;
  } cases[] = {
      {mlVector3D(19.0f, 0.0f, -2.0f), true, "19 along and 2 below: 19.1 away"},
      {mlVector3D(19.9f, 0.0f, -2.0f), false, "19.9 along and 2 below: 20.0 away"},
      {mlVector3D(0.0f, 18.8f, -2.0f), true, "18.8 along and 2 below: 18.9 away"},
      {mlVector3D(13.0f, 13.0f, -2.0f), true, "19 away in x-y, 2 below: 18.5 in all"},
      {mlVector3D(4.0f, 0.0f, -4.0f), false, "4 below"},
      {mlVector3D(4.0f, 0.0f, -3.0f), false, "3 below"},
      {mlVector3D(4.0f, 0.0f, 10.0f), true, "10 above"},
      {mlVector3D(20.0f, 0.0f, 0.0f), false, "20 away"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    PlayerAt(gate.GetPosition() + c.offset);
    EXPECT_EQ(PromptAfter(gate), c.offered ? &gate.GetActivationMessage() : nullptr);
  }
  // The plain case of 19 away and 2 below: 19 units off in the ground plane and 2 down.
  const float flat = std::sqrt(19.0f * 19.0f - 4.0f);
  PlayerAt(gate.GetPosition() + mlVector3D(flat, 0.0f, -2.0f));
  EXPECT_EQ(PromptAfter(gate), &gate.GetActivationMessage());
  PlayerAt(gate.GetPosition() + mlVector3D(std::sqrt(19.0f * 19.0f - 16.0f), 0.0f, -4.0f));
  EXPECT_EQ(PromptAfter(gate), nullptr);

  // The prompt is the activation key's text with the context button; a boss fight shows the disabled one,
  // which has no button; a cut scene shows none.
  PlayerAt(gate.GetPosition() + mlVector3D(5.0f, 0.0f, 0.0f));
  EXPECT_STREQ(gate.GetActivationMessage().GetMessage(), gmCreatureWarpGate::c_activationKey);
  EXPECT_EQ(gate.GetActivationMessage().GetContextButton(0), gmCreatureWarpGate::c_contextCommand);
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetFightingBoss(true);
  EXPECT_EQ(PromptAfter(gate), &gate.GetDisabledMessage());
  EXPECT_EQ(gate.GetDisabledMessage().GetContextButton(0), -1);
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetFightingBoss(false);
  gmCutSceneSystemTesting::SetMoviePending(true);
  EXPECT_EQ(PromptAfter(gate), nullptr) << "in a cut scene";
  gmCutSceneSystemTesting::SetMoviePending(false);
  EXPECT_EQ(PromptAfter(gate), &gate.GetActivationMessage());
}

TEST_F(WarpGate, TheFirstActivationNamesTheGateForFiveSecondsAndPlaysHQsIntroductionOnce) {
  Heard intro(gmCreatureWarpGate::c_introCinema);
  PlacedGate gate(mlVector3D(0.0f, 0.0f, 0.0f), GateObject(1).get());
  PlacedGate other(mlVector3D(200.0f, 0.0f, 0.0f), GateObject(2).get());
  gate.Initialise();
  other.Initialise();
  gmMorphonCreature& robot = PlayerAt(mlVector3D(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(gate.GetNameText(), "KEY_SAMPLE_WARP_1 KEY_WARPGATE") << "the episode's key, the gate's suffix";
  EXPECT_EQ(other.GetNameText(), "KEY_SAMPLE_WARP_2 KEY_WARPGATE");
  ASSERT_FALSE(Progress().IsWarpGateUnlocked(0, 1));

  // Pressed as the prompt is.
  robot.SetContextMessage(const_cast<gmMorphonContextMessage<gmCreatureWarpGate>*>(&gate.GetActivationMessage()));
  robot.GetContextMessage(0)->ContextButtonPressed(&robot);
  robot.ClearContextMessage();
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Opening);
  EXPECT_TRUE(Progress().IsWarpGateUnlocked(0, 1));
  int episode = -1, last = -1;
  bool used = false;
  Progress().GetLastWarpGateUsed(episode, last, used);
  EXPECT_EQ(episode, 0);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(intro.count, 1);
  EXPECT_FLOAT_EQ(gate.GetDiscoveryTimer(), gmCreatureWarpGate::c_discoveryTime);

  // The name shows in slot 0 for 5 s (the opening gate offers nothing else), then goes.
  int shown = 0;
  for (int frame = 0; frame < 200; ++frame) {
    robot.ClearContextMessage();
    gate.Update(kStep);
    if (robot.GetContextMessage(0) == &gate.GetNameMessage()) ++shown;
  }
  EXPECT_NEAR(shown * kStep, 5.0f, 1.5f * kStep);
  EXPECT_STREQ(gate.GetNameMessage().GetMessage(), "KEY_SAMPLE_WARP_1 KEY_WARPGATE");
  EXPECT_EQ(gate.GetNameMessage().GetContextButton(0), -1) << "the name only informs";

  // Another gate's first activation names it too, but HQ's introduction is not played again; an unlocked gate
  // activated again is not named again.
  other.ActiveContextCallback(&robot);
  EXPECT_FLOAT_EQ(other.GetDiscoveryTimer(), gmCreatureWarpGate::c_discoveryTime);
  EXPECT_EQ(intro.count, 1);
  PlacedGate again(mlVector3D(400.0f, 0.0f, 0.0f), GateObject(1).get());
  again.Initialise();
  EXPECT_EQ(again.GetState(), gmCreatureWarpGate::State_Closed) << "an unlocked gate starts closed";
  again.ActiveContextCallback(&robot);
  EXPECT_LE(again.GetDiscoveryTimer(), 0.0f);
  EXPECT_EQ(again.GetState(), gmCreatureWarpGate::State_Opening);
  EXPECT_EQ(intro.count, 1);
}

TEST_F(WarpGate, TheGateOpensOnItsClockAndItsOpenFractionFollowsItsState) {
  PlacedGate gate(mlVector3D(0.0f, 0.0f, 0.0f), GateObject(0).get());
  gate.Initialise();
  gmMorphonCreature& robot = PlayerAt(mlVector3D(14.0f, 0.0f, 0.0f));
  gate.SpawnAtGate();
  EXPECT_TRUE(gate.IsSpawnGate());
  // Seconds since the gate began opening: 1 runs to 3.44, 2 for 1.56 more, 3 for 1, then 4.
  const struct {
    float seconds;
    int state;
    bool active;
    bool tunnel;
    float open;
  } opening[] = {
      {1.0f, gmCreatureWarpGate::State_Opening, false, false, 0.0f},
      {3.40f, gmCreatureWarpGate::State_Opening, false, false, 0.0f},
      {3.50f, gmCreatureWarpGate::State_EdgeForming, true, false, 0.0f},
      {4.90f, gmCreatureWarpGate::State_EdgeForming, true, false, 0.0f},
      {5.50f, gmCreatureWarpGate::State_PortalOpening, true, true, 0.5f},
      {6.10f, gmCreatureWarpGate::State_Open, true, true, 1.0f},
      {20.0f, gmCreatureWarpGate::State_Open, true, true, 1.0f},
  };
  float clock = 0.0f;
  for (const auto& t : opening) {
    SCOPED_TRACE(t.seconds);
    Run(gate, t.seconds - clock);
    clock = t.seconds;
    EXPECT_EQ(gate.GetState(), t.state);
    EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate == &gate, t.active);
    EXPECT_EQ(gmCreatureWarpGate::s_renderWarpGateEffect, t.tunnel);
    EXPECT_NEAR(gate.GetOpenFraction(), t.open, 0.04f);
  }
  EXPECT_FLOAT_EQ(gate.GetOpenFraction(), 1.0f);
  EXPECT_FLOAT_EQ(gate.GetPortalBlock().scale.Get().y, 1.2f) << "the portal at full size";

  // The robot has come through: the gate closes behind it, the portal shrinking over a second.
  g_gmCloseWarpGateHack = true;
  gate.Update(kStep);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_PortalClosing);
  EXPECT_FALSE(g_gmCloseWarpGateHack);
  EXPECT_FALSE(gate.IsSpawnGate());
  Run(gate, 0.5f);
  EXPECT_NEAR(gate.GetOpenFraction(), 0.5f, 0.04f) << "halfway through closing";
  Run(gate, 0.55f);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_EdgeFading);
  EXPECT_FLOAT_EQ(gate.GetOpenFraction(), 0.0f);
  EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate, &gate);
  EXPECT_FALSE(gmCreatureWarpGate::s_renderWarpGateEffect);
  Run(gate, 1.6f);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_ClosingAnimation);
  EXPECT_EQ(gmCreatureWarpGate::s_activeWarpGate, nullptr);
  int frames = 0;
  while (gate.GetState() == gmCreatureWarpGate::State_ClosingAnimation && frames < 300) {
    gate.Update(kStep);
    ++frames;
  }
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Closed);
  // The animation ran back from its end while the edge faded (1.56 s) and on to its start.
  EXPECT_NEAR(frames * kStep, gmCreatureWarpGate::c_animationLength - gmCreatureWarpGate::c_edgeTime, 0.1f);
  EXPECT_FLOAT_EQ(gate.GetOpenFraction(), 0.0f);
  // Closed, the beam grows over 2 s to its full height; the robot still stands within 20 units: the prompt.
  Run(gate, 1.0f - kStep);
  EXPECT_NEAR(gate.GetConeBlock(2).scale.Get().z, 2.5f, 0.1f);
  Run(gate, 2.0f);
  EXPECT_FLOAT_EQ(gate.GetConeBlock(2).scale.Get().z, g_gmMaxBeamScale);
  robot.ClearContextMessage();
  EXPECT_EQ(PromptAfter(gate), &gate.GetActivationMessage());
}

TEST_F(WarpGate, AnOpenGateClosesBeyondTwentySevenUnitsUnlessTheRobotIsWarping) {
  PlacedGate gate(mlVector3DZero, GateObject(2).get());
  gate.Initialise();
  PlayerAt(mlVector3D(5.0f, 0.0f, 0.0f));
  gate.ActiveContextCallback(nullptr);
  Run(gate, 6.2f);
  ASSERT_EQ(gate.GetState(), gmCreatureWarpGate::State_Open);
  // 26.9 away: still open; a cut scene holds it open farther away too.
  PlayerAt(mlVector3D(26.9f, 0.0f, 0.0f));
  Run(gate, 1.0f);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Open);
  PlayerAt(mlVector3D(27.1f, 0.0f, 0.0f));
  gmCutSceneSystemTesting::SetMoviePending(true);
  Run(gate, 1.0f);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Open) << "not in a cut scene";
  gmCutSceneSystemTesting::SetMoviePending(false);
  gate.Update(kStep);
  EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_PortalClosing);
  EXPECT_NEAR(gate.GetOpenFraction(), 1.0f - kStep, 1e-4f) << "the portal begins to shrink at once";
}

TEST_F(WarpGate, WalkingThroughAnOpenGateEndsTheLevelOnlyWhenTheConfigurationLetsIt) {
  for (const bool canEndLevel : {false, true}) {
    SCOPED_TRACE(canEndLevel ? "warpGateCanEndLevel on" : "warpGateCanEndLevel off");
    Config(canEndLevel);
    {
      gmInputManager input;
      PlacedGate gate(mlVector3DZero, GateObject(1).get());
      gate.Initialise();
      // The robot waits 12 units off while the gate opens.
      gmMorphonCreature& robot = PlayerAt(mlVector3D(12.0f, 0.0f, 0.0f));
      gate.ActiveContextCallback(&robot);
      Run(gate, 6.2f);
      ASSERT_EQ(gate.GetState(), gmCreatureWarpGate::State_Open);
      ASSERT_EQ(gmCreatureWarpGate::s_activeWarpGate, &gate);
      EXPECT_FALSE(input.IsCommandModeChangePending());
      // In the portal's plane (0.9 or less off it along the gate's X axis) the robot has not stepped through;
      // 8 or more units away it never does; a cut scene holds it.
      for (const mlVector3D& at : {mlVector3D(0.5f, 3.0f, 0.0f), mlVector3D(-0.9f, -2.0f, 1.0f),
                                   mlVector3D(-8.1f, 0.0f, 0.0f)}) {
        PlayerAt(at);
        gate.Update(kStep);
      }
      PlayerAt(mlVector3D(-1.5f, 0.0f, 0.0f));
      gmCutSceneSystemTesting::SetMoviePending(true);
      gate.Update(kStep);
      gmCutSceneSystemTesting::SetMoviePending(false);
      EXPECT_FALSE(input.IsCommandModeChangePending()) << "not through yet";
      // Through it: the robot warps out (the input takes the warp's command mode), when the switch is on.
      gate.Update(kStep);
      EXPECT_EQ(input.IsCommandModeChangePending(), canEndLevel);
      EXPECT_EQ(gate.GetState(), gmCreatureWarpGate::State_Open);
    }
    utGameConfig::Shutdown();
    dbDictionaryManager::FlushUnusedDictionaries(false);
  }
}

// The gates' collision: one mesh for all, scaled by 1.5, loaded by the first gate and kept while any gate stands.
TEST_F(WarpGate, TwoGatesShareOneMeshAndTheOneLeftStillCollidesWhenTheOtherGoes) {
  // A block 2 by 2 by 4 over the gate's origin (3 by 3 by 6 as the game scales it).
  const std::vector<std::vector<mlVector3D>> strips =
      tl::CollisionBoxStrips(mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(1.0f, 1.0f, 2.0f));
  m_root.Write(gmCreatureWarpGate::c_collisionFile, tsCollisionMeshFile::Bytes(strips));
  plCollisionSceneDynamic* dynamic = gmCollisionSceneManager::GetInstance()->GetCollisionSceneDynamic();
  // A ray straight down onto the block's top at the point: the height it hits, or -1.
  auto top = [dynamic](float x, float y) {
    plCollisionResult result;
    dynamic->TestRay(result, mlVector3D(x, y, 20.0f), mlVector3D(x, y, -1.0f));
    return result.time <= 1.0f ? result.point.z : -1.0f;
  };

  ASSERT_EQ(gmCreatureWarpGate::GetSharedCollisionModel(), nullptr);
  auto first = std::make_unique<PlacedGate>(mlVector3D(0.0f, 0.0f, 0.0f), GateObject(0).get());
  const plCollisionModelMesh* shared = gmCreatureWarpGate::GetSharedCollisionModel();
  ASSERT_NE(shared, nullptr);
  PlacedGate second(mlVector3D(50.0f, 0.0f, 0.0f), GateObject(1).get());
  EXPECT_EQ(gmCreatureWarpGate::GetSharedCollisionModel(), shared) << "loaded once";
  EXPECT_EQ(gmCreatureWarpGate::GetGateCount(), 2);
  first->Initialise();
  second.Initialise();
  EXPECT_NEAR(top(0.0f, 0.0f), 6.0f, 0.01f) << "scaled by 1.5";
  EXPECT_NEAR(top(50.0f, 1.4f), 6.0f, 0.01f);
  EXPECT_FLOAT_EQ(top(50.0f, 1.6f), -1.0f) << "beyond the scaled block";

  first.reset();
  EXPECT_EQ(gmCreatureWarpGate::GetSharedCollisionModel(), shared) << "the other gate still stands";
  EXPECT_FLOAT_EQ(top(0.0f, 0.0f), -1.0f) << "the gate that went leaves no collision";
  EXPECT_NEAR(top(50.0f, 0.0f), 6.0f, 0.01f) << "the other still collides";
  // Made again after every gate has gone, the next gate loads the mesh again.
  PlacedGate third(mlVector3D(-50.0f, 0.0f, 0.0f), GateObject(2).get());
  EXPECT_EQ(gmCreatureWarpGate::GetGateCount(), 2);
}

TEST_F(WarpGate, WithoutItsMeshAGateStandsWithoutCollision) {
  PlacedGate gate(mlVector3DZero, GateObject(0).get());
  EXPECT_EQ(gmCreatureWarpGate::GetSharedCollisionModel(), nullptr);
  EXPECT_EQ(gate.GetCollisionObject(), nullptr);
  gate.Initialise();
  PlayerAt(mlVector3D(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(PromptAfter(gate), &gate.GetActivationMessage());
}

}  // namespace creatureWarpGateTest
