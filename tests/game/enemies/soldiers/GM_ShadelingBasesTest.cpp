// The soldiers' shared body and mind: the robot scale, the ground and the drop from the sky, the attack and
// walk getters, the mixer rule; the initial states, the early out and the goal hold.
#include "game/enemies/soldiers/GM_ActorShadeling.h"
#include "game/enemies/soldiers/GM_CreatureShadeling.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/enemies/commands/GM_ShadelingTurn.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Util.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AttackSimpleGun.h"
#include "game/enemies/commands/GM_DropFromSkyCommand.h"
#include "game/enemies/commands/GM_ShadelingJump.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/squads/GM_Squad.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shadelingTest {

using AI = gmShadelingAI;

// A soldier body over the command tests' walker: a patrol and an alert walk, both attacks and, when asked, a
// drop from the sky and the commands that hold its decisions.
class Body : public gmActorShadeling {
 public:
  // Only borrows the prototype: the fixture passes its own pointer, so the fixture has to outlive
  // the body.
  Body(anAnimationPrototype* prototype, bool canDrop) : gmActorShadeling(&s_noData), m_prototype(prototype), m_canDrop(canDrop) {}

  // One bit per animation table row, so 0x3 marks rows 0 and 1. The light soldier's 24 rows give
  // 0x00FFFFFF in the same way.
  std::uint64_t GetSupportedAnimIDs() const override { return 0x3; }
  void SetupCommands() override {
    // The patrol and alert walks are two objects over the same tuning. They must stay distinct,
    // because the alert test tells them apart by pointer.
    m_patrolMoveCommand = new gmMoveBiped(this, &m_tuning);
    AddCommand(m_patrolMoveCommand);
    m_alertMoveCommand = new gmMoveBiped(this, &m_tuning);
    AddCommand(m_alertMoveCommand);
    m_attackCommands[0] = new gmAttackSimpleGun(this);
    AddCommand(m_attackCommands[0]);
    m_attackCommands[1] = new gmAttackLooping(this);
    AddCommand(m_attackCommands[1]);
    m_meleeHitReactionCommand = new gmShadelingMeleeHitReaction(this);
    AddCommand(m_meleeHitReactionCommand);
    m_knockDownCommand = new gmKnockDownCommand(this);
    AddCommand(m_knockDownCommand);
    m_jumpCommand = new gmShadelingJump(this);
    AddCommand(m_jumpCommand);
    // Without this command a soldier with no ground beneath it stays as it is; with it, the ground
    // correction replaces the plan with a drop.
    if (m_canDrop) {
      m_dropFromSkyCommand = new gmDropFromSkyCommand(this);
      AddCommand(m_dropFromSkyCommand);
    }
    // Comes after both walks have been made, as it settles which of them is the current move
    // command. The patrol walk is the one in use until the body turns alert.
    CorrectMoveCommand();
  }
  // The base starts first, then weapons, then commands, so the main weapon is already there when
  // the attack commands are built. A started body can be asked for its weapon without a creature
  // wearing it.
  void Startup() override {
    gmActorShadeling::Startup();
    SetupWeapons();
    SetupCommands();
  }
  void UseMixer(gmAnimationMixer* mixer) { SetMixer(mixer); }
  // Counts the calls instead of changing form, so the initial state test can require exactly one
  // for the vehicle start and none for the other states.
  void StartTransformToVehicle(bool) override { ++toVehicle; }
  int toVehicle = 0;
  gmCommandBase* PatrolWalk() const { return m_patrolMoveCommand; }
  gmCommandBase* AlertWalk() const { return m_alertMoveCommand; }
  gmShadelingMeleeHitReaction* HitReaction() const { return m_meleeHitReactionCommand; }
  gmKnockDownCommand* KnockDown() const { return m_knockDownCommand; }
  gmShadelingJump* Jump() const { return m_jumpCommand; }

 protected:
  anAnimationActor* MakeAnimationActor() override {
    auto* actor = new anAnimationActor(m_prototype, false);
    actor->KeepTransformAllocated();
    return actor;
  }

 private:
  // Static because its address goes to the base constructor, which runs before the body's own
  // members exist. All bodies share this one constant.
  static inline const gmActorSimpleStaticData s_noData{};
  anAnimationPrototype* m_prototype;
  bool m_canDrop;
  utSteeringPath_StaticData m_tuning;
};

// A soldier mind with nothing of its own to decide.
class Mind : public gmCreatureShadeling {
 public:
  // The type defaults to the light soldier; the off-the-ground test passes the sniper's type
  // instead. The actor name stays the same for either.
  explicit Mind(const dbObject* data, std::uint64_t type = AI::c_lightSoldier)
      : gmCreatureShadeling(data, type, "gmActorLightGrunt") {
    // Fills just the four goal slots that the initial states in these tests choose from. The loop
    // runs in the constructor's body, when the log the goals refer to has already been
    // constructed.
    for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_ATTACK_OPPONENT, AIGOAL_FOLLOW_NODES, AIGOAL_SQUAD_PATROL})
      SetGoal(slot, new tsAI::Goal(this, "goal " + std::to_string(slot), m_goalLog));
  }
  // The plan goes first, while the actor is still attached, then the body is uninitialised and
  // detached. The body itself is not deleted, since the fixture owns it. A mind that was not given
  // a body skips the second part.
  ~Mind() override {
    ClearPlan(true);
    if (m_body != nullptr) {
      m_body->Uninitialise();
      SetActor(nullptr);
    }
  }
  // As every soldier's: the early out first, then the friend deaths it has heard of are taken.
  void UpdateDecisionLogic(float) override {
    // Returning before the loop is what keeps messages queued during a hold. Passing true takes a
    // message out of the queue, so the loop ends once they have all been counted.
    if (ConsiderEarlyOutOnDecisionLogic()) return;
    while (GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, true)) ++heard;
  }
  // Left empty so that an update cannot replace the goal a test has just set.
  void UpdateGoals(float) override {}
  int heard = 0;
  // Ties both ways: the body is initialised with this creature as its owner, then the creature
  // gets the body as its actor. Creature data that shapes the body, such as the scale, must be set
  // before this call, and the body must outlive the mind.
  void Wear(gmActorBase& body) {
    m_body = &body;
    body.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&body);
  }
  // AddMember is evaluated first, so the squad already holds this creature when JoinedSquad
  // receives the result. The first mind to join acts as leader, which the initial state test
  // relies on.
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
  using gmCreatureAI::SetGoal;
  using gmCreatureShadeling::SetInitialState;

 private:
  gmActorBase* m_body = nullptr;
  std::vector<std::string> m_goalLog;
};

// Soldiers placed with chosen "InitialState" and "ScaleRobotSize" values (objects 1 to 4), in a data root of
// their own, over the command tests' animation set.
const char* const kStates = "[Patrol,Attack,Vehicle,None,Drop,Nodes,DropNodes,Scripted,Eight,Nine]";

class ShadelingBases : public tsCommand::Fixture {
 protected:
  // The managers start before the dictionary is loaded, and the dictionary file must be written
  // before that load.
  ShadelingBases() {
    dbDictionaryManager::Startup(true);
    gmCreatureDataManager::Startup();
    // An enum value is its position in the list, so Patrol is 0, None is 3 and Nine is 9. Ten
    // names let the tests place the non-states 3, 8 and 9 as well. The scale defaults to 100,
    // which is full size.
    m_root.Write("creature.tmd",
                 std::string("3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~CreatureLightGrunt\n\t{\n") +
                     "\t\tEnum \"False\" \"InitialState\" \"Patrol\" \"" + kStates + "\"\n" +
                     "\t\tInteger \"False\" \"ScaleRobotSize\" 100 \"\"\n\t}\n}\n");
    EXPECT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  }
  // Empties the action pools so nothing carries over to the next test. The database is reset by
  // hand because members are destroyed only after this body has run, which would be after the
  // managers had shut down.
  ~ShadelingBases() override {
    gmAction_DropFromSky::s_pool.Destroy();
    tsAI::Action::s_pool.Destroy();
    m_database.reset();
    gmCreatureDataManager::Shutdown();
    dbDictionaryManager::Shutdown();
  }

  // Object 1 with the given state.
  const dbObject* Placed(int state) {
    // The file dictionary lists InitialState alone, so the instance carries one value and the
    // scale keeps its default of 100. Each call overwrites the same file.
    m_root.Write("Levels/Test/creature.tdb",
                 "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
                 "\t~CreatureLightGrunt\n\t{\n\t\t\"InitialState\"\n\t}\n}\n~Instances\n{\n"
                 "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       1\n\t\tNotDefault " +
                     std::to_string(state) + "\n\t}\n}\n");
    // Assigning the new database destroys the previous one, so an object from an earlier call is
    // dead from here on. Callers let go of their creature before placing the next.
    m_database = std::make_unique<dbDatabase>();
    EXPECT_TRUE(dbUtil::LoadDatabase(m_database.get(), "Levels/Test/creature", true, false));
    return m_database->GetObject(1);
  }

  // The vector holds pointers, so a returned reference stays valid when more bodies are added. The
  // body is started but not yet initialised; Wear does that.
  Body& MakeBody(bool canDrop = true) {
    m_bodies.push_back(std::make_unique<Body>(m_prototype.get(), canDrop));
    m_bodies.back()->Startup();
    return *m_bodies.back();
  }

  tsTempDataRoot m_root;
  std::unique_ptr<dbDatabase> m_database;
  std::vector<std::unique_ptr<Body>> m_bodies;
};

// The flags the creature gained over those it was made with, its alertness apart.
std::uint64_t Added(const gmCreatureAI& creature) {
  // Alertness is masked out because the tests check it on its own through IsAlert.
  return creature.GetStateFlags() & ~(gmCreatureAI::AISTATE_INITIAL | AI::c_alert);
}

// ----- the body -----

TEST_F(ShadelingBases, TheRobotScaleIsTheCreaturesPercentageOfFullSize) {
  struct Case {
    const char* name;
    bool given;
    int percent;
    float scale;
  };
  // The percentage is divided by 100: 150 gives 1.5 and 40 gives 0.4. The first case leaves the
  // data untouched and must come out at 1.
  for (const Case& c : {Case{"no datum", false, 0, 1.0f}, Case{"150", true, 150, 1.5f}, Case{"40", true, 40, 0.4f}}) {
    SCOPED_TRACE(c.name);
    Mind mind(Placed(0));
    ASSERT_NE(mind.GetInitialData(), nullptr);
    // Written before the body is worn, since the scale is expected to be in place straight after
    // Wear.
    if (c.given) mind.GetInitialData()->SetInteger(DataElement_ScaleRobotSize, c.percent);
    Body& body = MakeBody();
    mind.Wear(body);
    EXPECT_FLOAT_EQ(body.GetRobotScale(), c.scale);
    const mlTransform* place = body.GetNode()->GetLocalToParentTransform();
    // A node may have no transform of its own, which counts as a scale of 1.
    EXPECT_FLOAT_EQ(place != nullptr ? place->GetScale() : 1.0f, c.scale) << "the scene node is scaled";
    EXPECT_EQ(body.GetGroundMode(), 1);
  }
}

TEST_F(ShadelingBases, GroundCorrectionActsOnlyInModeOneAndDropsOnlyASoldierWhoCan) {
  // A flat floor at height 0 reaching 20 units each way from the origin. A body at height 0.5 is
  // near enough to be set down on it; one at 100 counts as having no ground near.
  tsLevelCollision::LevelCollision level({ts::FlatStrip(-20, -20, 20, 20, 0, "Floor")}, {"Floor"});
  struct Case {
    const char* name;
    int mode;
    bool canDrop;
    mlVector3D at;
    bool answer;
    float z;  // where the body stands after
    int mode_after;
    bool drops;
  };
  // Only the first row moves the body and answers true. In the second, the drop also turns mode 1
  // into mode 0, so a further correction would leave the falling soldier alone. The third row has
  // the same height but no drop command, and nothing changes.
  const Case cases[] = {
      {"on the floor, mode 1", 1, true, {0, 0, 0.5f}, true, 0.0f, 1, false},
      {"no ground near, a drop command", 1, true, {0, 0, 100}, false, 100.0f, 0, true},
      {"no ground near, none", 1, false, {0, 0, 100}, false, 100.0f, 1, false},
      {"mode 0 above the floor", 0, true, {0, 0, 0.5f}, false, 0.5f, 0, false},
      {"mode 2 below the floor", 2, true, {0, 0, -0.5f}, false, -0.5f, 2, false},
      {"mode 2, no ground near", 2, true, {0, 0, 100}, false, 100.0f, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mind mind(nullptr);
    Body& body = MakeBody(c.canDrop);
    mind.Wear(body);
    // A marker in the plan. The plan holds one action in every row, so its type is what shows
    // whether the wait survived or was cleared for a drop.
    mind.AddToPlan(tsAI::Action::GetAction(&mind, AIACTION_WAIT, "wait", nullptr));
    // Set after Wear, because wearing the body leaves it in mode 1.
    body.SetGroundMode(c.mode);
    body.SetPosition(c.at);
    EXPECT_EQ(body.CorrectPositionAboveGround(), c.answer);
    EXPECT_NEAR(body.GetPosition().z, c.z, 1e-3f);
    EXPECT_EQ(body.GetGroundMode(), c.mode_after);
    if (c.drops) {
      ASSERT_EQ(mind.GetPlanSize(), 1) << "the plan cleared, then one drop";
      EXPECT_EQ(mind.GetCurrentAction()->GetType(), AIACTION_DROP_FROM_SKY);
    } else {
      ASSERT_EQ(mind.GetPlanSize(), 1);
      EXPECT_EQ(mind.GetCurrentAction()->GetType(), AIACTION_WAIT) << "the plan is left alone";
    }
  }
}

TEST_F(ShadelingBases, AttackCommandOneIsTheLoopAndEveryOtherIndexTheGun) {
  Mind mind(nullptr);
  Body& body = MakeBody();
  mind.Wear(body);
  gmCommandBase* gun = body.GetAttackCommand(0);
  ASSERT_NE(gun, nullptr);
  EXPECT_NE(dynamic_cast<gmAttackSimpleGun*>(gun), nullptr);
  EXPECT_NE(dynamic_cast<gmAttackLooping*>(body.GetAttackCommand(1)), nullptr);
  // Indexes out of range, negative ones included, fall back to the gun and do not return null.
  for (int index : {-3, -1, 2, 7}) EXPECT_EQ(body.GetAttackCommand(index), gun) << index;
}

TEST_F(ShadelingBases, SettingTheBodyAlertSwitchesToTheAlertWalkAtOnceAndBack) {
  Mind mind(nullptr);
  Body& body = MakeBody();
  mind.Wear(body);
  // If both walks were the same object, the checks below would pass without any switch taking
  // place.
  ASSERT_NE(body.PatrolWalk(), body.AlertWalk());
  EXPECT_EQ(body.GetMoveCommand(), body.PatrolWalk());
  // Setting the body alert also reaches the creature, which is why the mind is asked next. The
  // opposite direction needs an update before the walk follows.
  body.SetAlert(true);
  EXPECT_TRUE(mind.IsAlert());
  EXPECT_EQ(body.GetMoveCommand(), body.AlertWalk()) << "before any update";
  body.SetAlert(false);
  EXPECT_EQ(body.GetMoveCommand(), body.PatrolWalk());
  // A change made on the creature alone is picked up by the next update.
  mind.SetAlert(true);
  body.Update(0.02f);
  EXPECT_EQ(body.GetMoveCommand(), body.AlertWalk());
}

TEST_F(ShadelingBases, TheDefaultWeaponIsTheLightLaserAimedWithinAQuarterTurn) {
  Body& body = MakeBody();
  // No creature wears this body, so the weapon must come from Startup alone.
  ASSERT_NE(body.GetMainWeapon(), nullptr);
  EXPECT_EQ(body.GetMainWeapon()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_LaserLG);
  EXPECT_EQ(body.GetMainWeapon()->GetSetup()->muzzleNodeIndex, -1);
  EXPECT_FLOAT_EQ(body.GetMainWeapon()->GetSetup()->muzzleConstraintAngle, 1.5707964f);
}

TEST_F(ShadelingBases, DamageHandsItsDirectionToTheHitReaction) {
  Mind mind(nullptr);
  Body& body = MakeBody();
  mind.Wear(body);
  body.SetHealth(100.0f);
  // Four different ids, so the chosen id names the side: 4 can only mean the left.
  gmShadelingMeleeHitReaction::HitReactionData& anims = *body.HitReaction()->GetData();
  anims.behindAnim = 1;
  anims.frontAnim = 2;
  anims.rightAnim = 3;
  anims.leftAnim = 4;
  gmDamageDetails hit;
  hit.amount = 10.0f;
  // The body faces +x (its left is +y): a blow pushing towards -y comes from its left.
  hit.direction = mlVector3D(0.0f, -1.0f, 0.0f);
  body.TakeDamage(hit);
  EXPECT_FLOAT_EQ(body.GetHealth(), 90.0f);
  EXPECT_EQ(body.HitReaction()->GetHitAnimID(), 4);
  EXPECT_FALSE(body.HitReaction()->IsActive()) << "choosing plays nothing";
}

TEST_F(ShadelingBases, WithoutAMixerTheBaseAnimationsAnswerAndWithOneTheyAreFatal) {
  Body& plain = MakeBody();
  EXPECT_EQ(plain.GetAnim(0), -1);
  EXPECT_FLOAT_EQ(plain.GetMoveAnimWeight(), 1.0f);
  EXPECT_FLOAT_EQ(plain.GetAnimWeightForType(3), 1.0f);
  // These three have no result to check; without a mixer they simply have to return.
  plain.StartAnim(0, 0.3f, true);
  plain.StopAnim(0);
  plain.UpdateAnimations(0.02f);
  Body& mixed = MakeBody();
  auto* mixer = new gmAnimationMixer;
  mixer->Startup(mixed.GetAnimationActor(), "CommandTest", nullptr);
  mixer->SetupAnimations(tsCommand::c_table, tsCommand::AnimCount, nullptr);
  mixed.UseMixer(mixer);
  // A death test runs its statement in a child process, so this body is still usable for the
  // second check. The exit code and the text on the error stream must both match.
  EXPECT_EXIT(mixed.StartAnim(0, 0.3f, true), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(mixed.UpdateAnimations(0.02f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

// ----- the mind -----

TEST_F(ShadelingBases, EachInitialStateGivesItsFlagsAlertnessGoalAndDrop) {
  struct Case {
    const char* name;
    int state;
    int squad;  // 0 none, 1 leader, 2 member
    float aggression;
    bool scripted;
    std::uint64_t added;
    bool alert;
    gmAiGoalType goal;  // AIGOAL_NONE: the goal is left as it was
    bool drops;
    int formation;  // the squad's formation type after, -1 without a squad
  };
  // Patrol adds 0x1002 and attack 0x1020; state 4 puts 0x200000 on top, giving 0x201020. A squad
  // member ordered to attack or drop takes the patrol flags and the squad patrol goal, as it
  // follows its leader. A leader that drops gets the attack goal yet is not alert. State 6 drops
  // without the extra flag.
  const Case cases[] = {
      {"patrol", 0, 0, 50, false, 0x1002, false, AIGOAL_PATROL, false, -1},
      {"leader, patrol", 0, 1, 50, false, 0x1002, false, AIGOAL_PATROL, false, 1},
      {"attack", 1, 0, 50, false, 0x1020, true, AIGOAL_ATTACK_OPPONENT, false, -1},
      {"leader, attack", 1, 1, 50, false, 0x1020, true, AIGOAL_ATTACK_OPPONENT, false, 3},
      {"leader, attack, aggression 100", 1, 1, 100, false, 0x1020 | gmCreatureAI::AISTATE_KAMIKAZE, true,
       AIGOAL_ATTACK_OPPONENT, false, 0},
      {"member, attack", 1, 2, 50, false, 0x1002, false, AIGOAL_SQUAD_PATROL, false, 0},
      {"vehicle", 2, 0, 50, false, 0x820, true, AIGOAL_NONE, false, -1},
      {"drop", 4, 0, 50, false, 0x201020, true, AIGOAL_ATTACK_OPPONENT, true, -1},
      {"member, drop", 4, 2, 50, false, 0x201002, false, AIGOAL_SQUAD_PATROL, true, 0},
      {"leader, drop", 4, 1, 50, false, 0x201002, false, AIGOAL_ATTACK_OPPONENT, true, 0},
      {"leader, follow nodes", 5, 1, 50, false, 0x1020, true, AIGOAL_FOLLOW_NODES, false, 3},
      {"drop, then follow nodes", 6, 1, 50, false, 0x1020, true, AIGOAL_FOLLOW_NODES, true, 0},
      {"scripted start", 7, 0, 50, true, 0x1020 | AI::c_scripted, true, AIGOAL_FOLLOW_NODES, false, -1},
      {"scripted start, not scripted", 7, 0, 50, false, 0x1002, false, AIGOAL_PATROL, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the minds so it is destroyed after them, and made anew for each row so no
    // formation carries over.
    gmSquad squad(1, 4);
    Mind leader(nullptr);
    Mind mind(nullptr);
    Body& body = MakeBody();
    mind.Wear(body);
    // The other mind joins first and so takes the lead, leaving the tested one as a plain member.
    if (c.squad == 2) leader.Join(squad);
    if (c.squad != 0) mind.Join(squad);
    // Changes the attacking leader's outcome: at 50 the formation becomes 3, while at 100 it stays
    // 0 and the kamikaze flag is added.
    mind.GetKnowledgeModel()->m_aggression = c.aggression;
    if (c.scripted) mind.SetStateFlag(AI::c_scripted);
    mind.SetInitialState(c.state);
    // Read before the setup so that the vehicle row, which names no goal, can show that the goal
    // was left alone.
    const gmAiGoalType before = mind.GetCurrentGoalType();
    mind.SetupInitialState();
    EXPECT_EQ(Added(mind), c.added) << std::hex << Added(mind);
    EXPECT_EQ(mind.IsAlert(), c.alert);
    EXPECT_EQ(mind.GetCurrentGoalType(), c.goal == AIGOAL_NONE ? before : c.goal);
    // Starting a drop switches ground correction off, so mode 0 goes with exactly one planned
    // action. The other rows keep mode 1 and an empty plan.
    EXPECT_EQ(body.GetGroundMode(), c.drops ? 0 : 1);
    EXPECT_EQ(mind.GetPlanSize(), c.drops ? 1 : 0);
    if (c.drops) EXPECT_EQ(mind.GetCurrentAction()->GetType(), AIACTION_DROP_FROM_SKY);
    if (c.formation >= 0) EXPECT_EQ(squad.GetFormation().GetType(), c.formation);
    EXPECT_EQ(body.toVehicle, c.state == 2 ? 1 : 0) << "the vehicle start changes the body's form";
    // Plans and squad ties are undone while the body and squad still exist. LeaveSquad is also
    // called on minds that did not join, so it has to accept that.
    mind.ClearPlan(true);
    mind.LeaveSquad();
    leader.LeaveSquad();
  }
}

TEST_F(ShadelingBases, OnlyStatesFourAndSixAndASniperStillInTheAirStartOffTheGround) {
  tsLevelCollision::LevelCollision level({ts::FlatStrip(-20, -20, 20, 20, 0, "Floor")}, {"Floor"});
  struct Case {
    const char* name;
    std::uint64_t type;
    int state;
    bool robotForm;
    bool grounded;
  };
  // The two sniper rows share state 0 and differ only in the flag, so the flag alone decides
  // whether the sniper is set down.
  const Case cases[] = {
      {"light, 0", AI::c_lightSoldier, 0, false, true},  {"light, 4", AI::c_lightSoldier, 4, false, false},
      {"light, 6", AI::c_lightSoldier, 6, false, false}, {"light, 5", AI::c_lightSoldier, 5, false, true},
      {"sniper without 0x1000", AI::c_jetSniper, 0, false, false},
      {"sniper with 0x1000", AI::c_jetSniper, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mind mind(nullptr, c.type);
    Body& body = MakeBody();
    mind.Wear(body);
    // Placed after Wear, which initialises the body at the origin. From 0.5 above the floor, a
    // grounded start ends at 0 and any other start keeps its height.
    body.SetPosition(mlVector3D(0, 0, 0.5f));
    if (c.robotForm) mind.SetStateFlag(AI::c_robotForm);
    mind.SetInitialState(c.state);
    mind.SetupInitialState();
    EXPECT_NEAR(body.GetPosition().z, c.grounded ? 0.0f : 0.5f, 1e-3f);
  }
}

TEST_F(ShadelingBases, TheInitialStateIsReadFromThePlacementAndANonStateIsFatalAfterALineNamingIt) {
  EXPECT_EQ(Mind(nullptr).GetInitialState(), 0) << "no data object";
  // The temporary mind is gone at the end of the statement, before the next call to Placed
  // replaces the database it was built from.
  EXPECT_EQ(Mind(Placed(6)).GetInitialState(), 6);
  EXPECT_EQ(Mind(Placed(0)).GetInitialState(), 0);
  EXPECT_EQ(gmCreatureLightGrunt(Placed(5)).GetInitialState(), 5);
  for (int state : {3, 8, 9}) {
    SCOPED_TRACE(state);
    const dbObject* object = Placed(state);
    // The brackets are escaped because this is a regular expression. The group before the last
    // words lets other output, line breaks included, stand between the line naming the object and
    // the fatal error.
    const std::string line = "object 1 \"CreatureLightGrunt\", field \"InitialState\": initial state " +
                             std::to_string(state) + " is no state \\(0 to 2, 4 to 7\\)(.|\n)*Generic fatal error";
    // Building the creature is the whole statement, so a bad placement has to fail in the
    // constructor and not wait for the setup.
    EXPECT_EXIT(Mind{object}, ::testing::ExitedWithCode(1), line);
    // The light soldier, made by the factory's row, stands on the same reading.
    EXPECT_EXIT(gmCreatureLightGrunt{object}, ::testing::ExitedWithCode(1), line);
  }
  // A state set past the placement is held to the same table when the creature starts.
  Mind mind(Placed(1));
  // The setter accepts -1 without complaint; the failure comes from the setup, whose message names
  // the creature by its object id, 1.
  mind.SetInitialState(-1);
  EXPECT_EXIT(mind.SetupInitialState(), ::testing::ExitedWithCode(1),
              "gmCreatureShadeling 1: initial state -1 is no state(.|\n)*Generic fatal error");
}

TEST_F(ShadelingBases, TheDecisionWaitsWhileAHoldingCommandOrActionRunsAndKeepsItsMessages) {
  Mind mind(nullptr);
  Body& body = MakeBody();
  mind.Wear(body);
  EXPECT_FALSE(mind.ConsiderEarlyOutOnDecisionLogic());
  // Each command is stopped before the next one starts, so every answer below is down to a single
  // command.
  body.HitReaction()->Start(mlVector3D(1.0f, 0.0f, 0.0f), 10.0f);
  EXPECT_TRUE(mind.ConsiderEarlyOutOnDecisionLogic()) << "a flinch holds it";
  body.HitReaction()->Stop();
  gmDamageDetails blow;
  blow.pushStrength = 20.0f;
  body.KnockDown()->Start(blow);
  EXPECT_TRUE(mind.ConsiderEarlyOutOnDecisionLogic()) << "a knock-down holds it";
  body.KnockDown()->Stop();
  body.Jump()->Start(utCubicBezierData(mlVector3DZero, mlVector3DZero, mlVector3DZero, mlVector3D(4, 0, 0)));
  EXPECT_TRUE(mind.ConsiderEarlyOutOnDecisionLogic()) << "a jump holds it";
  body.Jump()->SnapStop();
  EXPECT_FALSE(mind.ConsiderEarlyOutOnDecisionLogic());
  // Each flag is cleared again before the next is set, so each one is shown to hold the decision
  // by itself.
  for (std::uint64_t flag : {AI::c_arriving, AI::c_unbrokenMove, AI::c_dying}) {
    mind.SetStateFlag(flag);
    EXPECT_TRUE(mind.ConsiderEarlyOutOnDecisionLogic()) << std::hex << flag;
    mind.ClearStateFlag(flag);
  }
  mind.SetStateFlag(AI::c_combat | AI::c_alert | AI::c_scripted);
  EXPECT_FALSE(mind.ConsiderEarlyOutOnDecisionLogic()) << "other flags do not hold it";
  mind.ClearStateFlag(AI::c_combat | AI::c_alert | AI::c_scripted);
  struct Case {
    gmAIActionType type;
    bool holds;
  };
  // No command is running here, so the type of the current action alone decides. A wait or a drop
  // in the plan does not hold the decision.
  for (const Case& c : {Case{AIACTION_MELEE_HIT_REACTION, true}, Case{AIACTION_JUMP, true},
                        Case{AIACTION_KNOCK_DOWN, true}, Case{AIACTION_WAIT, false}, Case{AIACTION_DROP_FROM_SKY, false}}) {
    SCOPED_TRACE(c.type);
    mind.AddToPlan(tsAI::Action::GetAction(&mind, c.type, "front", nullptr));
    EXPECT_EQ(mind.ConsiderEarlyOutOnDecisionLogic(), c.holds);
    mind.ClearPlan(true);
  }
  // The messages wait in the queue for the decision that runs.
  gmCreatureMessageManager::Startup();
  gmCreatureMessageManager::SendMessage(&mind, gmCreatureMessage::MSG_FRIEND_KILLED, nullptr);
  body.Jump()->Start(utCubicBezierData(mlVector3DZero, mlVector3DZero, mlVector3DZero, mlVector3D(4, 0, 0)));
  // Both updates return early, so the count stays at 0.
  mind.UpdateDecisionLogic(0.1f);
  mind.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(mind.heard, 0);
  // Passing false looks without taking, so the message is still there for the update after the
  // jump.
  EXPECT_TRUE(mind.GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, false));
  body.Jump()->SnapStop();
  mind.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(mind.heard, 1) << "taken once the jump is over";
  gmCreatureMessageManager::Shutdown();
}

// A goal whose interruptibility the test sets.
class GuardGoal : public tsAI::Goal {
 public:
  GuardGoal(gmCreatureAI* owner, std::vector<std::string>& log) : tsAI::Goal(owner, "guard", log) {}
  // Answers from the public field, so one goal object can serve all rows of the test.
  bool Interruptable() override { return interruptible; }
  bool interruptible = false;
};

TEST_F(ShadelingBases, AGuardKeepsItsGoalUntilInterruptibleOrFinishedAndAScriptedOneNeverChanges) {
  // Declared before the mind, so it is still alive when the goals that refer to it go away.
  std::vector<std::string> log;
  Mind mind(nullptr);
  auto* guard = new GuardGoal(&mind, log);
  mind.SetGoal(AIGOAL_GUARD_POSITION, guard);
  mind.SetGoal(AIGOAL_PATROL, new tsAI::Goal(&mind, "patrol", log));
  mind.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  EXPECT_TRUE(mind.CanChangeGoals());
  mind.SetCurrentGoal(AIGOAL_GUARD_POSITION, nullptr, false);
  struct Case {
    bool interruptible;
    bool finished;
    bool changes;
  };
  // Either condition is enough: a finished guard lets go even when it may not be interrupted.
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    guard->interruptible = c.interruptible;
    guard->finished = c.finished;
    EXPECT_EQ(mind.CanChangeGoals(), c.changes) << c.interruptible << c.finished;
  }
  // The last row left the guard finished, which would allow a change, so the refusal comes from
  // the scripted flag alone.
  mind.SetStateFlag(AI::c_scripted);
  EXPECT_FALSE(mind.CanChangeGoals());
  // The patrol goal allowed a change at the start of the test; under the scripted flag it no
  // longer does.
  mind.SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  EXPECT_FALSE(mind.CanChangeGoals()) << "scripted: never";
}

// The light soldier wears the bases: its runs for patrol and alert, its gun and loop as attacks 0 and 1 on its
// main weapon, the soldiers' patrol start with its patrol goal.
TEST_F(ShadelingBases, TheLightSoldierStandsOnTheBases) {
  // Declared outside the inner block so that it outlives the creature that wears it there.
  gmActorLightGrunt body;
  body.Startup();
  ASSERT_NE(body.GetMainWeapon(), nullptr);
  EXPECT_EQ(body.GetMainWeapon()->GetSetup()->weaponType, gmWeaponTypes::WeaponType_LaserLG);
  EXPECT_NE(dynamic_cast<gmAttackSimpleGun*>(body.GetAttackCommand(-3)), nullptr);
  ASSERT_NE(body.GetLoopingAttack(), nullptr);
  EXPECT_EQ(body.GetAttackCommand(1), body.GetLoopingAttack());
  // The loop fires the same weapon object that the body reports as its main one.
  EXPECT_EQ(body.GetLoopingAttack()->GetSetup()->weapons[0], body.GetMainWeapon());
  EXPECT_NE(dynamic_cast<gmMoveBiped*>(body.GetMoveCommand()), nullptr);
  // Every row of its 24-row table; it turns on the spot on its own turn clips.
  EXPECT_EQ(body.GetSupportedAnimIDs(), 0x00FFFFFFull);
  auto* turn = dynamic_cast<gmShadelingTurn*>(body.GetTurnCommand());
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->Data().leftTurnAnim, gmActorLightGrunt::Anim_CombatTurn180L);
  EXPECT_EQ(turn->Data().rightTurnAnim, gmActorLightGrunt::Anim_CombatTurn180R);
  // The light soldier has no evade, crouch or shield command, so callers get null and must check
  // for it.
  EXPECT_EQ(body.GetEvadeCommand(), nullptr);
  EXPECT_EQ(body.GetCrouchCommand(), nullptr);
  EXPECT_EQ(body.GetShieldCommand(), nullptr);
  {
    // The light soldier with a body given by the test.
    struct Grunt : gmCreatureLightGrunt {
      using gmCreatureLightGrunt::gmCreatureLightGrunt;
      void SetActorForTest(gmActorBase* actor) { SetActor(actor); }
    } grunt(Placed(0));
    // Same order as Mind's Wear: the body learns its owner first, then the creature gets its
    // actor.
    body.Initialise(mlVector3DZero, mlQuaternionIdentity, &grunt);
    grunt.SetActorForTest(&body);
    // Starts from a different goal, so finding the patrol goal afterwards proves that the setup
    // chose it.
    grunt.SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
    grunt.SetupInitialState();
    EXPECT_EQ(Added(grunt), AI::c_patrolStart);
    EXPECT_FALSE(grunt.IsAlert());
    EXPECT_EQ(grunt.GetCurrentGoalType(), AIGOAL_PATROL) << "the patrol start's first goal";
    EXPECT_EQ(body.GetActiveCommand(), body.GetIdleCommand());
    EXPECT_FLOAT_EQ(body.GetRobotScale(), 1.0f);
    // The body is released and detached before the creature is destroyed at the end of this block.
    body.Uninitialise();
    grunt.SetActorForTest(nullptr);
  }
}

}  // namespace shadelingTest
