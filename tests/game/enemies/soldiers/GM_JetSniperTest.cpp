// The jet sniper's body and mind: its chest's aim cone, the smoke as it weakens, the thruster that fires
// against the way it flies, the strafe for a point in its own space, the getters' ranges; its mind's goals for
// each behaviour (any other is fatal, naming the object), the shared snipe-node list and its users, the
// carrier-launched laser's wait, and a squad leader's calls.
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

#include "animation/AN_AnimationManager.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Util.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/ai/commands/GM_FlightSounds.h"
#include "game/ai/commands/GM_FlyCircleStrafeAttack.h"
#include "game/ai/commands/GM_FlyToPosition.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_JetLaserCombat.h"
#include "game/ai/goals/GM_AIGoal_JetLaserHulloxDeployment.h"
#include "game/ai/goals/GM_AIGoal_JetLaserPatrol.h"
#include "game/ai/goals/GM_AIGoal_JetLaserSearch.h"
#include "game/ai/goals/GM_AIGoal_JetSniperScanning.h"
#include "game/ai/goals/GM_AIGoal_JetSniperSniping.h"
#include "game/ai/goals/GM_ChooseBestFreeNodeWithinRange.h"
#include "game/ai/goals/GM_FabricateScanPath.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/actions/GM_AIAction_Scan.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_TempDataRoot.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace jetSniperTest {

using J = gmActorJetSniper;

// A body without its figure, at the origin facing +x, its chest there too.
class JetBody : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    body = std::make_unique<J>();
    body->Startup();
    body->SetChestForTest(mlVector3DZero, mlQuaternionIdentity);
  }
  void TearDown() override {
    body.reset();
    anAnimationManager::Shutdown();
  }
  std::unique_ptr<J> body;
};

TEST_F(JetBody, APointIsAimableOnlyWithinEightyDegreesOfTheFacingAndNeverAtTheChestItself) {
  struct Case {
    const char* what;
    mlVector3D point;
    bool aimable;
  };
  const float c79 = std::cos(79.0f * 3.14159265f / 180.0f), s79 = std::sin(79.0f * 3.14159265f / 180.0f);
  const float c81 = std::cos(81.0f * 3.14159265f / 180.0f), s81 = std::sin(81.0f * 3.14159265f / 180.0f);
  for (const Case& c : {Case{"ahead", {10, 0, 0}, true}, Case{"79 degrees left", {10 * c79, 10 * s79, 0}, true},
                        Case{"81 degrees left", {10 * c81, 10 * s81, 0}, false}, Case{"straight up", {0, 0, 10}, false},
                        Case{"behind", {-10, 0, 0}, false}, Case{"the chest itself", {0, 0, 0}, false}}) {
    EXPECT_EQ(body->CanAimTowardsPoint(c.point), c.aimable) << c.what;
  }
}

TEST_F(JetBody, AnAimBehindIsStoredAndStartedButLeavesTheBeamWhereItWas) {
  EXPECT_FALSE(body->AimProcedural(mlVector3D(-20, 0, 0), 1.0f));
  EXPECT_TRUE(body->IsAiming()) << "the aim starts even out of the cone";
  EXPECT_EQ(body->GetTargetAimPoint().x, -20.0f);
  EXPECT_EQ(body->GetCurrentAimPoint().x, -20.0f) << "a fresh aim starts at its target";
  EXPECT_EQ(body->GetAimRemaining(), 0.0f);
  // A second point moves the aim towards it at the rate times the robot's run speed.
  EXPECT_TRUE(body->AimProcedural(mlVector3D(20, 0, 0), 0.5f));
  EXPECT_FLOAT_EQ(body->GetAimRemaining(), 40.0f);
  EXPECT_FLOAT_EQ(body->GetAimSpeed(), 0.5f * J::GetAimMaxSpeed());
  body->StopAimProcedural();
  EXPECT_FALSE(body->IsAiming());
}

TEST_F(JetBody, SmokeStartsJustBelowHalfHealthWithJustUnderFortyParticlesFallingToTwenty) {
  struct Case {
    float health;
    bool smoking;
    int particles;
  };
  body->SetMaxHealth(100.0f);
  for (const Case& c : {Case{100.0f, false, 0}, Case{50.0f, false, 0}, Case{49.9f, true, 39}, Case{25.0f, true, 30},
                        Case{0.0f, true, 20}}) {
    body->SetHealth(c.health);
    body->Update(0.02f);
    EXPECT_EQ((body->GetEffectFlags() & 1u) != 0, c.smoking) << c.health;
    EXPECT_EQ(body->GetSmokeBlock().activeParticleCount.Get(), c.particles) << c.health;
  }
  EXPECT_NE(body->GetEffectFlags() & 2u, 0u) << "at no health the death explosion has started";
}

TEST_F(JetBody, TheThrusterAgainstTheFlightFiresTheLowerOfEqualOnesAndNoThrustFiresTheFirst) {
  struct Case {
    const char* what;
    mlVector3D direction;
    int thruster;
    float radius;
  };
  for (const Case& c : {Case{"no thrust", {0, 0, 0}, 0, 0.0f}, Case{"forwards", {2, 0, 0}, 0, 2.0f},
                        Case{"to the right (exhaust left): 3 before 4", {0, -1, 0}, 3, 1.0f},
                        Case{"down and left (exhaust up and right)", {0, 1, -1}, 2, std::sqrt(2.0f)},
                        Case{"backwards, long: every product below -1", {-5, 0, 0}, 0, 5.0f}}) {
    body->ActivateThrusters(c.direction);
    EXPECT_EQ(body->GetThrusterIndex(), c.thruster) << c.what;
    EXPECT_FLOAT_EQ(body->GetThrusterBlock().radius.Get(), c.radius) << c.what;
    EXPECT_EQ(body->GetThrustOn(), 1.0f);
  }
  body->DeactivateThrusters();
  EXPECT_EQ(body->GetThrustOn(), 0.0f);
}

TEST_F(JetBody, TheStrafeFollowsTheLargestAxisOfThePointWithTiesToTheLaterTestAndAllTiesToX) {
  struct Case {
    mlVector3D point;
    int flight;
  };
  for (const Case& c : {Case{{0, 0, 5}, J::Flight_Up}, Case{{1, 1, -5}, J::Flight_Down}, Case{{1, 5, 2}, J::Flight_Left},
                        Case{{1, -5, 2}, J::Flight_Right}, Case{{-5, 1, 1}, J::Flight_Back}, Case{{5, 1, 1}, J::Flight_Forward},
                        Case{{3, 3, 1}, J::Flight_Forward}, Case{{-3, 3, 1}, J::Flight_Back}, Case{{1, 3, 3}, J::Flight_Forward},
                        Case{{2, 2, 2}, J::Flight_Forward}}) {
    EXPECT_EQ(body->GetFlyingCommandStrafeTo(c.point), body->GetFlyingCommand(c.flight))
        << c.point.x << " " << c.point.y << " " << c.point.z;
  }
}

TEST_F(JetBody, ItsGettersAnswerOnlyInsideTheirTables) {
  for (int i = 0; i < J::c_attackCommandCount; ++i) EXPECT_NE(body->GetAttackCommand(i), nullptr) << i;
  EXPECT_EQ(body->GetAttackCommand(4), nullptr);
  EXPECT_EQ(body->GetAttackCommand(-1), nullptr);
  EXPECT_NE(body->GetFlyAircraftCommand(1), nullptr);
  EXPECT_EQ(body->GetFlyAircraftCommand(2), nullptr);
  EXPECT_EQ(body->GetFlyAircraftCommand(-1), nullptr);
  EXPECT_EQ(body->GetLaunchCommand(), body->GetFlyingCommand(J::Flight_Launch));
  EXPECT_EQ(body->GetLandCommand(), body->GetFlyingCommand(J::Flight_Land));
  EXPECT_EQ(body->GetMoveCommand(), body->GetFlyAircraftCommand(0));
  EXPECT_EQ(g_gmActorJetSniper_ShootAnimID, J::Anim_Shoot);
}

TEST_F(JetBody, AFlightGoesStraightToItsPointAtItsSpeedDoubledWhenWounded) {
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(J::Flight_Back));
  ASSERT_NE(flight, nullptr);
  body->SetMaxHealth(100.0f);
  body->SetHealth(100.0f);
  ASSERT_TRUE(flight->Start(mlVector3D(0, 0, 30)));
  flight->Update(0.5f);
  EXPECT_FLOAT_EQ(body->GetPosition().z, 15.0f) << "30 a second";
  body->SetHealth(29.0f);
  flight->Update(0.1f);
  EXPECT_FLOAT_EQ(body->GetPosition().z, 21.0f) << "below 0.3 of its health, 60 a second";
  flight->Update(1.0f);
  EXPECT_EQ(body->GetPosition().z, 30.0f);
  EXPECT_FALSE(flight->IsActive()) << "it ends at its point";
}

// ----- a body in use by a creature -----

class JetLife : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    gmActorPoolManager::SetPoolCapacity("gmActorJetSniper", 2);
    Dictionary(tsActors::Dictionary(tsActors::Type(
        "CreatureJetSniper", "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
                             "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                             "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                             "\t\tBool \"False\" \"Generate\" true \"\"\n"
                             "\t\tEnum \"False\" \"BehaviourType\" \"Sniper\" \"[Sniper,JetLaser,JetLaserFromBoss]\"\n") +
        tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n")));
    Start({{"CreatureJetSniper", 1, {{"Position", "0 0 20"}, {"BehaviourType", "1"}}}});
    for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(0.1f);
    jet = gmCreatureSystem::FindCreature(1);
    ASSERT_NE(jet, nullptr);
    body = dynamic_cast<J*>(jet->GetActor());
    ASSERT_NE(body, nullptr);
  }
  // A fresh use of the body, as the pool gives it.
  void Reuse() {
    body->Uninitialise();
    body->Initialise(mlVector3D(0.0f, 0.0f, 20.0f), mlQuaternionIdentity, jet);
  }

  gmCreatureBase* jet = nullptr;
  J* body = nullptr;
};

// Only in episode 3, played from its alternative directory and not yet completed, does a body start with a
// fifth of its health (its maximum too); anywhere else it keeps what the creature gives it.
TEST_F(JetLife, ItHasAFifthOfItsHealthOnlyInTheAlternativeThirdEpisodeBeforeItIsCompleted) {
  Reuse();
  const float full = body->GetMaxHealth();
  ASSERT_GT(full, 0.0f);
  struct Case {
    int episode;
    bool alternative;
    bool completed;
    bool weakened;
  } const cases[] = {
      {3, true, false, true}, {3, true, true, false}, {3, false, false, false}, {2, true, false, false},
      {4, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "episode " << c.episode << (c.alternative ? " alternative" : "")
                                    << (c.completed ? " completed" : ""));
    gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
    *progress = gmMetaGameProgressData();
    progress->SetUseAlternativeEpisodeDirectory(c.episode, c.alternative);
    if (c.completed) progress->SetEpisodeCompleted(c.episode);
    gmMetaGame::GetEpisodeData()->SetEpisode(c.episode);
    Reuse();
    EXPECT_FLOAT_EQ(body->GetMaxHealth(), c.weakened ? full / 5.0f : full);
    EXPECT_FLOAT_EQ(body->GetHealth(), body->GetMaxHealth());
  }
}

// A flight plays its record's start sound as it sets off, keeps its engine's loop at the body with the
// pitch of its speed while it flies, plays its arrive sound as it arrives and stops the loop; a record
// without a start or loop sound (the landing) plays none and holds no loop; a circle strafe sounds its flight.
TEST_F(JetLife, AFlightSoundsItsStartItsEngineWhileItFliesAndItsArrival) {
  tsUISoundsHeard heard;
  gmLoopingSoundPlayer::Startup();
  auto engineSlot = [](unsigned int voice) -> const gmLoopingSoundPlayer::loopingSoundParams* {
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
      const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
      if ((slot.flags & gmLoopingSoundPlayer::Flag_InUse) != 0 && slot.node != nullptr &&
          slot.node->GetUniqueID() == voice)
        return &slot;
    }
    return nullptr;
  };
  Reuse();
  body->SetPosition(mlVector3D(0.0f, 0.0f, 20.0f));
  auto* launch = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(J::Flight_Default));
  ASSERT_NE(launch, nullptr);
  ASSERT_TRUE(launch->Start(mlVector3D(40.0f, 0.0f, 20.0f)));
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(132)), 1) << "JetSniper_Launch";
  const unsigned int engine = launch->GetEngineVoice();
  ASSERT_NE(engine, 0u);
  const gmLoopingSoundPlayer::loopingSoundParams* slot = engineSlot(engine);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->node->GetSoundID(), static_cast<gmSoundID>(133)) << "JetSniper_Move";
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 50.0f / 45.0f) << "its speed over 45";
  launch->Update(0.5f);
  EXPECT_NEAR(slot->node->GetPosition().x, 25.0f, 1e-3f) << "the loop follows the body";
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(131)), 0);
  launch->Update(0.5f);
  EXPECT_FALSE(launch->IsActive());
  EXPECT_EQ(launch->GetEngineVoice(), 0u) << "the loop stops as it arrives";
  EXPECT_EQ(engineSlot(engine), nullptr);
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(131)), 0) << "this record has no arrive sound";
  // The landing: no start sound, no loop, the brake as it touches down.
  auto* land = dynamic_cast<gmFlyToPosition*>(body->GetLandCommand());
  ASSERT_NE(land, nullptr);
  ASSERT_TRUE(land->Start(mlVector3D(40.0f, 0.0f, 0.0f)));
  EXPECT_EQ(land->GetEngineVoice(), 0u);
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(132)), 1) << "no second launch sound";
  for (int i = 0; i < 20 && land->IsActive(); ++i) land->Update(0.1f);
  EXPECT_FALSE(land->IsActive());
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(131)), 1) << "JetSniper_Brake";
  // A circle strafe sounds its flight's start and engine, and the loop stops as it ends.
  auto* strafe = dynamic_cast<gmFlyCircleStrafeAttack*>(body->GetAttackCommand(J::Attack_StrafeLeft));
  ASSERT_NE(strafe, nullptr);
  ASSERT_TRUE(strafe->Start());
  EXPECT_EQ(heard.Positional(static_cast<gmSoundID>(132)), 2);
  const unsigned int strafing = strafe->GetEngineVoice();
  ASSERT_NE(engineSlot(strafing), nullptr);
  EXPECT_EQ(engineSlot(strafing)->node->GetSoundID(), static_cast<gmSoundID>(133));
  strafe->SnapStop();
  EXPECT_EQ(strafe->GetEngineVoice(), 0u);
  EXPECT_EQ(engineSlot(strafing), nullptr);
  // The engine's pitch is its speed over 45, within the player's bounds.
  EXPECT_FLOAT_EQ(gmFlightSounds::EnginePitch(45.0f), 1.0f);
  EXPECT_FLOAT_EQ(gmFlightSounds::EnginePitch(1.0f), gmLoopingSoundPlayer::c_minPitch);
  EXPECT_FLOAT_EQ(gmFlightSounds::EnginePitch(1000.0f), gmLoopingSoundPlayer::c_maxPitch);
  gmLoopingSoundPlayer::Shutdown();
}

// ----- the mind -----

const char* const kDictionary =
    "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~CreatureJetSniper\n\t{\n"
    "\t\tEnum \"False\" \"BehaviourType\" \"Sniper\" \"[Sniper,JetLaser,JetLaserFromBoss,Three]\"\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n\t}\n\t~CommandNode\n\t{\n"
    "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
    "\t\tEnum \"False\" \"Hint\" \"Patrol\" \"[Patrol,Guard,Cover,Ambush,VehiclePath,BossPath,DropShip,Hint7,Hint8,Sentry,Hint10,Search,Transform,PatrolSearch,Hint14,Respawn,TowardsPlayer,Snipe]\"\n"
    "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n\t}\n}\n";

class JetMind : public ::testing::Test {
 public:
  // A command node's record: its id, position, hint and links ("<count> <id> ...").
  static std::string Node(int id, const char* at, int hint, const std::string& links) {
    return "\t~CommandNode\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\tNotDefault " + at +
           "\n\t\tNotDefault " + std::to_string(hint) + "\n\t\tNotDefault " + links + "\n\t}\n";
  }

 protected:
  JetMind() {
    dbDictionaryManager::Startup(true);
    gmCreatureDataManager::Startup();
    m_root.Write("creature.tmd", kDictionary);
    EXPECT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  }
  ~JetMind() override {
    gmCommandNodeSystem::Shutdown();
    m_database.reset();
    gmCreatureDataManager::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  // Creatures 1 to 5 with the given behaviours at (0, 0, 10); command nodes: a patrol chain 10 -> 11 -> 12 (hint
  // 10) beside them, with 12 linking back to 10 when `loop`, and two snipe nodes (hint 17); then `more`.
  void Load(const std::vector<int>& behaviours, bool loop = true, const std::string& more = "") {
    std::string text = "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
                       "\t~CreatureJetSniper\n\t{\n\t\t\"BehaviourType\"\n\t\t\"Position\"\n\t}\n"
                       "\t~CommandNode\n\t{\n\t\t\"Position\"\n\t\t\"Hint\"\n\t\t\"Links\"\n\t}\n}\n~Instances\n{\n";
    for (std::size_t i = 0; i < behaviours.size(); ++i)
      text += "\t~CreatureJetSniper\n\t{\n\t\tObjectId:       " + std::to_string(i + 1) + "\n\t\tNotDefault " +
              std::to_string(behaviours[i]) + "\n\t\tNotDefault 0 0 10\n\t}\n";
    text += Node(10, "5 0 10", 10, "1 11") + Node(11, "10 0 10", 10, "1 12") +
            Node(12, "15 0 10", 10, loop ? "1 10" : "0") + Node(20, "0 0 30", 17, "0") + Node(21, "0 9 30", 17, "0");
    text += more + "}\n";
    m_root.Write("Levels/Test/creature.tdb", text);
    m_database = std::make_unique<dbDatabase>();
    ASSERT_TRUE(dbUtil::LoadDatabase(m_database.get(), "Levels/Test/creature", true, false));
    gmCommandNodeSystem::Startup(*m_database);
  }
  const dbObject* Object(int id) { return m_database->GetObject(id); }

  tsTempDataRoot m_root;
  std::unique_ptr<dbDatabase> m_database;
};

class Sniper : public gmCreatureJetSniper {
 public:
  using gmCreatureJetSniper::gmCreatureJetSniper;
  using gmCreatureAI::GetGoal;
  using gmCreatureAI::SetGoal;
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
};

template <class T>
bool Is(const gmAIGoal* goal) {
  return goal != nullptr && typeid(*goal) == typeid(T);
}

TEST_F(JetMind, EachBehaviourFillsItsSlotsOneGoalSharingTheUnattendedOnes) {
  Load({0, 1, 2});
  for (int behaviour = 0; behaviour <= 2; ++behaviour) {
    SCOPED_TRACE(behaviour);
    Sniper jet(Object(behaviour + 1));
    const bool sniper = behaviour == 0;
    EXPECT_EQ(jet.IsSniper(), sniper);
    if (sniper) {
      EXPECT_TRUE(Is<gmAIGoal_JetSniperScanning>(jet.GetGoal(AIGOAL_FIND_PLAYER)));
      EXPECT_TRUE(Is<gmAIGoal_JetSniperSniping>(jet.GetGoal(AIGOAL_ATTACK_OPPONENT)));
      for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_SUSPENDED_PATROL, AIGOAL_SQUAD_PATROL})
        EXPECT_EQ(jet.GetGoal(slot), jet.GetGoal(AIGOAL_FIND_PLAYER)) << slot;
      EXPECT_EQ(jet.GetGoal(AIGOAL_FOLLOW_NODES), nullptr);
    } else {
      EXPECT_TRUE(Is<gmAIGoal_JetLaserPatrol>(jet.GetGoal(AIGOAL_PATROL)));
      EXPECT_TRUE(Is<gmAIGoal_JetLaserCombat>(jet.GetGoal(AIGOAL_ATTACK_OPPONENT)));
      EXPECT_TRUE(Is<gmAIGoal_JetLaserSearch>(jet.GetGoal(AIGOAL_FIND_PLAYER)));
      for (gmAiGoalType slot : {AIGOAL_SUSPENDED_PATROL, AIGOAL_SQUAD_PATROL})
        EXPECT_EQ(jet.GetGoal(slot), jet.GetGoal(AIGOAL_PATROL)) << slot;
      EXPECT_EQ(Is<gmAIGoal_JetLaserHulloxDeployment>(jet.GetGoal(AIGOAL_FOLLOW_NODES)), behaviour == 2);
      EXPECT_EQ((jet.GetBehaviourFlags() & gmCreatureJetSniper::c_launchPending) != 0, behaviour == 2);
    }
    // Destroyed at the end of the scope, each shared goal once (a sanitizer run would see a second delete).
  }
}

TEST_F(JetMind, ABehaviourOutsideZeroToTwoIsFatalNamingTheObjectAndTheValue) {
  Load({3});
  EXPECT_DEATH(Sniper jet(Object(1)), "behaviour type 3 is none of 0, 1 and 2");
}

TEST_F(JetMind, TheSnipeNodeListHoldsEverySnipeNodeAndLivesWhileASniperDoes) {
  Load({0, 0, 1});
  auto first = std::make_unique<Sniper>(Object(1));
  ASSERT_NE(gmCreatureJetSniper::GetSnipeNodes(), nullptr);
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes()->size(), 2u);
  const std::vector<gmCommandNode*>* list = gmCreatureJetSniper::GetSnipeNodes();
  auto second = std::make_unique<Sniper>(Object(2));
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes(), list) << "the second sniper shares it";
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodeUsers(), 2);
  { Sniper laser(Object(3)); }
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodeUsers(), 2) << "a jet laser is no user";
  first.reset();
  ASSERT_NE(gmCreatureJetSniper::GetSnipeNodes(), nullptr) << "the other sniper still uses it";
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes()->size(), 2u);
  second.reset();
  EXPECT_EQ(gmCreatureJetSniper::GetSnipeNodes(), nullptr);
}

TEST_F(JetMind, ThePatrolNetworkIsGatheredFromTheNearestNodeWhichJoinsOnlyByALinkBack) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "a loop" : "a chain");
    Load({1}, loop);
    Sniper jet(Object(1));
    std::vector<int> ids;
    for (const gmCommandNode* node : jet.GetPatrolNodes()) ids.push_back(node->GetID());
    EXPECT_EQ(ids, loop ? std::vector<int>({11, 12, 10}) : std::vector<int>({11, 12}));
    gmCommandNodeSystem::Shutdown();
  }
}

TEST_F(JetMind, ALaserLaunchedFromTheCarrierWaitsUntilItsOpponentIsNearerThanFifty) {
  Load({2});
  std::vector<std::string> logs[2];  // outlive the goals that write to them
  Sniper jet(Object(1));
  int next = 0;
  for (gmAiGoalType slot : {AIGOAL_ATTACK_OPPONENT, AIGOAL_FOLLOW_NODES})
    jet.SetGoal(slot, new tsAI::Goal(&jet, "goal", logs[next++]));
  jet.SetupInitialState();
  ASSERT_EQ(jet.GetMode(), gmCreatureJetSniper::Mode_SpawningFromHullox);
  for (float squared : {10000.0f, 2500.0f}) {
    jet.GetKnowledgeModel()->m_distanceToEnemySq = squared;
    jet.SpawningFromHulloxMode(0.1f);
    EXPECT_EQ(jet.GetMode(), gmCreatureJetSniper::Mode_SpawningFromHullox) << squared;
  }
  jet.GetKnowledgeModel()->m_distanceToEnemySq = 2499.0f;
  jet.SpawningFromHulloxMode(0.1f);
  EXPECT_EQ(jet.GetMode(), gmCreatureJetSniper::Mode_Combat);
  EXPECT_EQ(jet.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(jet.GetBehaviourFlags() & gmCreatureJetSniper::c_launchPending, 0u);
}

TEST_F(JetMind, AnUnhurtLeaderOfFourCallsOneSubordinateAndOfFiveTwo) {
  for (int members : {4, 5}) {
    SCOPED_TRACE(members);
    Load(std::vector<int>(static_cast<std::size_t>(members), 1));
    std::vector<std::unique_ptr<Sniper>> jets;
    gmSquad squad(1, 8);
    for (int i = 1; i <= members; ++i) {
      jets.push_back(std::make_unique<Sniper>(Object(i)));
      jets.back()->SetStatus(gmCreatureBase::Status_Active);
      jets.back()->Join(squad);
    }
    Sniper& leader = *jets[0];
    ASSERT_TRUE(leader.LeadsASquad());
    // Some member sees the opponent: the leader acts.
    jets[1]->GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
    squad.Update(0.0f);
    leader.PatrollingMode(0.1f);
    int called = 0;
    for (int i = 1; i < members; ++i)
      if (jets[static_cast<std::size_t>(i)]->GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, false))
        ++called;
    EXPECT_EQ(called, members - 3);
    EXPECT_EQ(leader.GetMode(), gmCreatureJetSniper::Mode_None) << "it stays patrolling";
    for (auto& jet : jets) jet->LeaveSquad();
    jets.clear();
    gmCommandNodeSystem::Shutdown();
  }
}

// Perches for the node choice, beside the plain snipe nodes 20 and 21: 30 and 31 aim at the same point (60, 0,
// 0); 32 stands at (50, 0, 0) but aims 2000 away; 33's aim node (500 away) aims on at (55, 0, 0); 34 has no
// aim node. Aim nodes have hint 11 (0x800).
std::string Perches() {
  return JetMind::Node(30, "0 0 30", 17, "1 40") + JetMind::Node(40, "60 0 0", 11, "0") +
         JetMind::Node(31, "0 9 30", 17, "1 41") + JetMind::Node(41, "60 0 0", 11, "0") +
         JetMind::Node(32, "50 0 0", 17, "1 42") + JetMind::Node(42, "2050 0 0", 11, "0") +
         JetMind::Node(33, "-10 0 0", 17, "1 43") + JetMind::Node(43, "550 0 0", 11, "1 44") +
         JetMind::Node(44, "55 0 0", 11, "0") + JetMind::Node(34, "50 1 0", 17, "0");
}

int IdOf(const gmCommandNode* node) { return node != nullptr ? node->GetID() : -1; }

TEST_F(JetMind, TheBestPerchIsTheFreeOneWhoseNearerAimNodeLiesNearestThePositionWithinTheRange) {
  Load({0}, true, Perches());
  Sniper jet(Object(1));
  tsAI::Thinker other;
  const std::vector<gmCommandNode*>& nodes = *gmCreatureJetSniper::GetSnipeNodes();
  struct Case {
    const char* what;
    std::vector<int> taken;
    int excluded;
    float rangeSquared;
    int best;
  };
  const mlVector3D enemy(50, 0, 0);
  const Case cases[] = {
      {"the second aim node counts", {}, -1, 810000.0f, 33},
      {"of equal aim nodes the first", {}, 33, 810000.0f, 30},
      {"a taken node is skipped", {33}, -1, 810000.0f, 30},
      {"the other of a pair", {33, 30}, -1, 810000.0f, 31},
      {"near, but its aim node beyond the range", {33, 30, 31}, -1, 810000.0f, -1},
      {"a node beyond the range", {}, -1, 3500.0f, 30},
      {"an aim node scoring exactly the range", {}, -1, 100.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int id : c.taken) gmCommandNodeSystem::FindNode(id)->Allocate(&other, nullptr);
    const gmCommandNode* excluded = c.excluded >= 0 ? gmCommandNodeSystem::FindNode(c.excluded) : nullptr;
    EXPECT_EQ(IdOf(ChooseBestFreeNodeWithinRange(nodes, excluded, enemy, c.rangeSquared)), c.best);
    for (int id : c.taken) gmCommandNodeSystem::FindNode(id)->Release(&other);
  }
  mlVector3D a, b;
  FabricateScanPath({1, 2, 3}, {10, 0, 5}, a, b);
  EXPECT_TRUE(ts::VectorNear(a, mlVector3D(1, 0, 3), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(b, mlVector3D(1, 4, 3), 1e-5f));
}

// A sniper (creature 1, at (0, 0, 10)) among the perches, its enemy last known at (50, 0, 0).
class SniperGoals : public JetMind {
 protected:
  void SetUp() override {
    Load({0}, true, Perches());
    jet = std::make_unique<Sniper>(Object(1));
    knows = jet->GetKnowledgeModel();
    knows->SetOpponentPosition({50, 0, 0});
    knows->m_distanceToEnemySq = 1.0e6f;
    knows->SetAttentionLevel(3);
    sniping = dynamic_cast<gmAIGoal_JetSniperSniping*>(jet->GetGoal(AIGOAL_ATTACK_OPPONENT));
    scanning = dynamic_cast<gmAIGoal_JetSniperScanning*>(jet->GetGoal(AIGOAL_FIND_PLAYER));
    ASSERT_NE(sniping, nullptr);
    ASSERT_NE(scanning, nullptr);
  }
  void TearDown() override {
    jet->ClearPlan(true);
    jet.reset();
  }
  std::vector<gmAIActionType> Plan() const {
    std::vector<gmAIActionType> plan;
    for (int i = 0; i < jet->GetPlanSize(); ++i) plan.push_back(jet->GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
    return plan;
  }
  // Runs the plan's front actions for up to `seconds`; the time they took.
  float RunPlan(float seconds) {
    float t = 0.0f;
    while (jet->GetPlanSize() > 0 && t < seconds) {
      jet->GetCurrentAction()->Update(0.1f);
      t += 0.1f;
    }
    return t;
  }

  std::unique_ptr<Sniper> jet;
  gmKnowledgeModel* knows = nullptr;
  gmAIGoal_JetSniperSniping* sniping = nullptr;
  gmAIGoal_JetSniperScanning* scanning = nullptr;
};

TEST_F(SniperGoals, TheEnemyWithinNinetyLaunchesTheSniperToTheBestPerchFifteenAboveItThenDownOntoIt) {
  for (float squared : {8101.0f, 8100.0f}) {
    SCOPED_TRACE(squared);
    jet->ClearPlan(true);
    jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
    sniping->Initialise(nullptr);
    knows->m_distanceToEnemySq = squared;
    sniping->Update(0.1f);
    const bool launches = squared <= 8100.0f;
    EXPECT_EQ(jet->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING), launches);
    EXPECT_EQ(sniping->state, launches ? gmAIGoal_JetSniperSniping::State_Relocating : gmAIGoal_JetSniperSniping::State_Sniping);
    if (!launches) continue;
    ASSERT_EQ(Plan(), std::vector<gmAIActionType>({AIACTION_SIMPLE_ANIM}));
    EXPECT_EQ(static_cast<const gmAction_SimpleAnim*>(jet->GetCurrentAction())->GetAnimIndex(), 15) << "LAUNCHSNIPE";
  }
  mlVector3D to;
  ASSERT_TRUE(sniping->FindNextPosition(to));
  EXPECT_EQ(IdOf(sniping->GetNode()), 33) << "its second aim node lies 5 from the enemy";
  EXPECT_EQ(sniping->GetNode()->CurrentlyAllocatedTo(), jet.get());
  EXPECT_TRUE(ts::VectorNear(to, mlVector3D(-10, 0, 15), 1e-5f)) << "15 above it (no ground here)";
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_AboveNode);
  ASSERT_TRUE(sniping->FindNextPosition(to));
  EXPECT_TRUE(ts::VectorNear(to, mlVector3D(-10, 0, 0), 1e-5f));
  EXPECT_EQ(sniping->state, gmAIGoal_JetSniperSniping::State_Descending);
  // Relocating again gives up the held perch and never takes it back.
  sniping->state = gmAIGoal_JetSniperSniping::State_Relocating;
  ASSERT_TRUE(sniping->FindNextPosition(to));
  EXPECT_EQ(IdOf(sniping->GetNode()), 30);
  EXPECT_EQ(gmCommandNodeSystem::FindNode(33)->CurrentlyAllocatedTo(), nullptr);
  sniping->Exit();
  EXPECT_EQ(gmCommandNodeSystem::FindNode(30)->CurrentlyAllocatedTo(), nullptr) << "released on leaving";
  EXPECT_FALSE(jet->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
}

TEST_F(SniperGoals, OutOfSightItAimsAtTheLastPositionForFourSecondsThenGivesUpUnlessFullyAttentive) {
  struct Case {
    float unseen;
    int attention;
    bool finished;
  };
  for (const Case& c : {Case{0.3f, 3, false}, Case{3.9f, 3, false}, Case{4.1f, 3, true}, Case{4.1f, 4, false}, Case{0.3f, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.unseen << " s, attention " << c.attention);
    jet->ClearPlan(true);
    sniping->Initialise(nullptr);
    knows->SetAttentionLevel(c.attention);
    knows->m_lastSeenTime = gmCreatureSystem::GetCreatureGameTime() - c.unseen;
    sniping->Update(0.1f);
    EXPECT_EQ(sniping->Finished(), c.finished);
    EXPECT_EQ(jet->GetPlanSize(), 0) << "it plans nothing";
  }
}

TEST_F(SniperGoals, AnImpactWhileScanningSendsItOnThreeOneSecondSweepsTenTwentyAndThirtyOutThenHome) {
  jet->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  scanning->Reset();
  ASSERT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_Scanning) << "on the ground";
  gmCreatureMessage impact;
  impact.type = gmCreatureMessage::MSG_IMPACT;
  scanning->HandleMessage(impact);
  ASSERT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_Searching);
  EXPECT_TRUE(ts::VectorNear(scanning->GetSearchCentre(), mlVector3D(50, 0, 4), 1e-5f));
  for (int sweep = 1; sweep <= 3; ++sweep) {
    SCOPED_TRACE(sweep);
    scanning->Update(0.1f);
    ASSERT_EQ(jet->GetPlanSize(), 1);
    const gmAIAction_Scan& scan = scanning->GetScanAction();
    EXPECT_TRUE(ts::VectorNear(scan.points[0], scan.points[1], 1e-5f));
    const mlVector3D off = scan.points[0] - scanning->GetSearchCentre();
    EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), 10.0f * static_cast<float>(sweep), 1e-3f);
    EXPECT_NEAR(RunPlan(5.0f), 1.0f, 0.11f) << "a second each";
  }
  EXPECT_EQ(scanning->GetSearchCount(), 3);
  // The nearest free perch within 20, 33 (14.1 away), is taken, but not reached, so it flies home.
  EXPECT_EQ(IdOf(scanning->GetNode()), 33);
  EXPECT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_GoHome);
  scanning->Update(0.1f);
  EXPECT_EQ(jet->GetPlanSize(), 2) << "the flight to 5 above it and the landing";
  EXPECT_TRUE(jet->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING));
  EXPECT_EQ(scanning->state, gmAIGoal_JetSniperScanning::State_Landing);
}

TEST_F(SniperGoals, TheHeldPerchPassesFromTheScanningGoalToTheSnipingGoalAndBack) {
  jet->SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
  knows->SetAttentionLevel(0);
  scanning->FindANodeIfNecessary();
  const gmCommandNode* held = scanning->GetNode();
  ASSERT_NE(held, nullptr);
  jet->SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  EXPECT_EQ(sniping->GetNode(), held);
  EXPECT_EQ(scanning->GetNode(), nullptr);
  EXPECT_EQ(held->CurrentlyAllocatedTo(), jet.get()) << "still held";
  jet->SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
  EXPECT_EQ(scanning->GetNode(), held);
  EXPECT_EQ(sniping->GetNode(), nullptr);
  EXPECT_EQ(held->CurrentlyAllocatedTo(), jet.get());
}

}  // namespace jetSniperTest
