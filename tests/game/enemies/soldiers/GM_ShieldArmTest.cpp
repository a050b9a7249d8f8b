// The shield-arm soldier's body and mind: the commands the AI's dive and unwrap reach by index and the
// others' getters; its change of mode (the flags it replaces, the alertness, the sight growing by √6 once
// alert); a soldier closing in that turns to fight within 40 of its opponent, or when told, and a fighter
// whose opponent was last seen beyond 100 closing in again; its goal for each mode.
#include "game/enemies/soldiers/GM_ActorShieldArm.h"
#include "game/enemies/soldiers/GM_CreatureShieldArm.h"

#include "animation/AN_AnimationManager.h"
#include "game/ai/commands/GM_AttackShieldArmLasers.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/commands/GM_ShieldArmBallMove.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "tests/game/ai/TS_AICreature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace shieldArmTest {

using AI = gmShadelingAI;
using S = gmActorShieldArm;

// Gives a test a freshly started shield arm. The animation manager and the class's shared data
// come up before the body is made, and the tests can then read its commands straight away.
class ShieldArmBody : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    S::StaticStartup();
    body = std::make_unique<S>();
    body->Startup();
  }
  void TearDown() override {
    // The body goes first, so its destructor still finds the shared data and the animation manager
    // that it was started with; the other two then close in the reverse of their starting order.
    body.reset();
    S::StaticShutdown();
    anAnimationManager::Shutdown();
  }
  std::unique_ptr<S> body;
};

TEST_F(ShieldArmBody, OnlyTheDiveAndTheUnwrapAreReachedByIndex) {
  // 44, 46 and 48 sit directly beside the two valid indices, so a lookup that is off by one shows
  // up here; -1 and 100 try values outside the range on both sides.
  for (int index : {0, 1, 33, 41, 44, 46, 48, 100, -1}) {
    EXPECT_EQ(body->GetCommand(static_cast<gmActorSimple::CommandIndex>(index)), nullptr) << index;
  }
  EXPECT_EQ(body->GetCommand(static_cast<gmActorSimple::CommandIndex>(45)), body->GetRollCommand());
  EXPECT_EQ(body->GetCommand(static_cast<gmActorSimple::CommandIndex>(47)), body->GetUnwrapCommand());
  // Two null pointers would also pass the comparisons above, so these checks give them their
  // meaning. They also stop the test before the dereferences below.
  ASSERT_NE(body->GetRollCommand(), nullptr);
  ASSERT_NE(body->GetUnwrapCommand(), nullptr);
  EXPECT_NE(body->GetRollCommand(), body->GetUnwrapCommand());
  // The roll fires both lasers on the way; the unwrap none.
  EXPECT_EQ(body->GetRollCommand()->GetData()->weapons[0].weapon, body->GetMainWeapon());
  EXPECT_EQ(body->GetRollCommand()->GetData()->weapons[1].weapon, body->GetSecondWeapon());
  EXPECT_EQ(body->GetUnwrapCommand()->GetData()->weapons[0].weapon, nullptr);
}

TEST_F(ShieldArmBody, EveryAttackIsBothLasersAndAnAlertBodyRollsFast) {
  // Four different indices have to give one and the same command: the index does not choose
  // between attacks.
  for (int index : {0, 1, 2, 7}) EXPECT_EQ(body->GetAttackCommand(index), body->GetLaserAttack()) << index;
  const gmAttackShieldArmLasers::LaserData& lasers = *body->GetLaserAttack()->GetData();
  // The size is asserted because the lines below index both entries.
  ASSERT_EQ(lasers.weapons.size(), 2u);
  // The order is the reverse of the roll's: here slot 0 holds the second weapon and slot 1 the
  // main one, while the roll has the main weapon in slot 0.
  EXPECT_EQ(lasers.weapons[0].weapon, body->GetSecondWeapon()) << "the right arm at the pass's start";
  EXPECT_FLOAT_EQ(lasers.weapons[0].releaseTime, 0.0f);
  EXPECT_EQ(lasers.weapons[1].weapon, body->GetMainWeapon()) << "the left 0.1 s later";
  EXPECT_FLOAT_EQ(lasers.weapons[1].releaseTime, 0.1f);
  EXPECT_EQ(lasers.stopAnim, S::Anim_Idle);
  // The value is half of pi, a quarter turn in radians.
  EXPECT_FLOAT_EQ(lasers.turnRate, 1.5707964f);
  EXPECT_TRUE(body->GetLaserAttack()->BecomesActiveCommand());
  EXPECT_NE(body->GetMainWeapon(), body->GetSecondWeapon());
  EXPECT_EQ(body->GetEvadeCommand(), nullptr);
  EXPECT_EQ(body->GetPunchCommand(), nullptr);
  EXPECT_NE(body->GetWalkCommand(), body->GetMoveCommand()) << "it walks on foot but travels as a ball";
  // Its alertness is its creature's.
  tsAI::Thinker creature(gmCreatureShieldArm::c_creatureType);
  body->Initialise(mlVector3DZero, mlQuaternionIdentity, &creature);
  body->SetAlert(false);
  // The move command is read after CorrectMoveCommand, which is the step that picks between the
  // ball move (top speed 30) and the ball chase (80) by the alertness just set.
  body->CorrectMoveCommand();
  EXPECT_EQ(body->GetMoveCommand(), body->GetBallMoveCommand());
  body->SetAlert(true);
  body->CorrectMoveCommand();
  EXPECT_EQ(body->GetMoveCommand(), body->GetBallChaseCommand());
  EXPECT_EQ(body->GetBallChaseCommand()->GetMaxSpeed(), 80.0f);
  EXPECT_EQ(body->GetBallMoveCommand()->GetMaxSpeed(), 30.0f);
  EXPECT_FALSE(body->IsInBallForm()) << "no ball without the clip playing";
  // The creature is a local and dies when the test ends, before TearDown destroys the body, so the
  // body has to be detached from it here.
  body->Uninitialise();
}

// A shield-arm mind without a body, its goals logging.
class Mind : public gmCreatureShieldArm {
 public:
  // Swaps the goals the base constructor made for logging ones. Slots that were empty stay empty,
  // so the mind still chooses among the same kinds. The log is a member and therefore already
  // constructed when this body runs.
  Mind() : gmCreatureShieldArm(nullptr) {
    for (int slot = 0; slot < AIGOAL_NONE; ++slot)
      if (GetGoal(static_cast<gmAiGoalType>(slot)) != nullptr)
        SetGoal(static_cast<gmAiGoalType>(slot), new tsAI::Goal(this, "goal " + std::to_string(slot), log));
  }
  using gmCreatureAI::SetGoal;
  std::vector<std::string> log;
};

class ShieldArmMind : public ::testing::Test {
 protected:
  // The message manager starts before the mind is made. The enemy is then set as the mind's
  // interest, and knows is a shortcut into the mind's own knowledge model.
  void SetUp() override {
    gmCreatureMessageManager::Startup();
    mind = std::make_unique<Mind>();
    enemy = std::make_unique<tsAI::Thinker>(gmCreatureBase::c_playerType);
    knows = mind->GetKnowledgeModel();
    knows->m_enemyInterest = enemy.get();
  }
  void TearDown() override {
    // The mind goes before the enemy its knowledge points to. From here on knows dangles and must
    // not be used.
    mind.reset();
    enemy.reset();
    gmCreatureMessageManager::Shutdown();
  }
  std::unique_ptr<Mind> mind;
  std::unique_ptr<tsAI::Thinker> enemy;
  gmKnowledgeModel* knows = nullptr;
};

TEST_F(ShieldArmMind, AChangeOfModeReplacesItsExclusiveFlagsAndAnAlertModeSeesRootSixTimesAsFar) {
  struct Case {
    std::uint64_t to;
    bool alert;
  };
  // Read before the first change of mode, since all the ranges below are compared with this value.
  const float base = mind->GetBaseSightRangeSquared();
  EXPECT_EQ(base, 10000.0f) << "\"VisibleRange\" 100 without data";
  // Starts with flags from both groups: robot form and scripted must survive the changes of mode,
  // while patrol has to give way to the first new mode.
  mind->SetStateFlag(AI::c_robotForm | AI::c_patrol | AI::c_investigating | AI::c_scripted);
  // The cases run on one mind without a reset, so a change must also clear what the previous one
  // set. The squared range is worked out from the base and does not build up: 60000, 60000, 10000,
  // 60000, 60000, 10000. The last case passes two bits at once and expects both.
  for (const Case& c : {Case{gmCreatureShieldArm::c_closingIn, true}, Case{AI::c_combat, true}, Case{AI::c_patrol, false},
                        Case{AI::c_search, true}, Case{AI::c_followingFriend, true}, Case{0x2ull | 0x100ull, false}}) {
    mind->DoStateChange(c.to);
    const std::uint64_t flags = mind->GetStateFlags();
    EXPECT_EQ(flags & gmCreatureShieldArm::c_exclusiveFlags, c.to) << std::hex << c.to;
    EXPECT_NE(flags & AI::c_robotForm, 0u) << "kept";
    EXPECT_NE(flags & AI::c_scripted, 0u) << "kept";
    EXPECT_EQ(mind->IsAlert(), c.alert) << std::hex << c.to;
    // The range is kept squared, so a factor of 6 here is √6 in distance: 100 becomes about 245.
    EXPECT_FLOAT_EQ(knows->m_visibleRangeSq, base * (c.alert ? 6.0f : 1.0f)) << std::hex << c.to;
  }
  EXPECT_NEAR(std::sqrt(6.0f * base) / std::sqrt(base), 2.449f, 0.001f);
}

TEST_F(ShieldArmMind, ClosingInItFightsWithinFortyOfTheOpponentOrWhenTold) {
  struct Case {
    const char* what;
    float distance;
    bool told;
    bool fights;
  };
  // At exactly 40 it keeps closing in and at 39.9 it fights, so the limit itself is outside. The
  // last case repeats the distance of the first, so the message alone makes the difference.
  for (const Case& c : {Case{"far", 60.0f, false, false}, Case{"at 40", 40.0f, false, false},
                        Case{"just within 40", 39.9f, false, true}, Case{"far but told", 60.0f, true, true}}) {
    SCOPED_TRACE(c.what);
    // The mind is shared by the cases, so it is put back to closing in; the case before may have
    // left it fighting.
    mind->DoStateChange(gmCreatureShieldArm::c_closingIn);
    knows->SetOpponentPosition(mlVector3D(c.distance, 0.0f, 0.0f));
    // Sent before the update, because the decision below is what reads it.
    if (c.told) gmCreatureMessageManager::SendMessage(mind.get(), gmCreatureMessage::MSG_FOLLOW_ME, enemy.get());
    mind->UpdateDecisionLogic(0.1f);
    EXPECT_EQ(mind->IsStateFlagSet(AI::c_combat), c.fights);
    EXPECT_EQ(mind->IsStateFlagSet(gmCreatureShieldArm::c_closingIn), !c.fights);
    EXPECT_EQ(mind->GetCurrentGoalType(), c.fights ? AIGOAL_ATTACK_OPPONENT : AIGOAL_FOLLOW_CREATURE);
  }
}

TEST_F(ShieldArmMind, AFighterWhoseOpponentWasLastSeenBeyondAHundredClosesInAgain) {
  struct Case {
    const char* what;
    float distance;
    bool sighted;
    bool sees;
    std::uint64_t mode;
  };
  // The last case is farther off than the second and still does not close in: distance counts for
  // an opponent that has been seen, and one never sighted sends the fighter back to patrol.
  for (const Case& c : {Case{"seen near", 50.0f, true, true, AI::c_combat},
                        Case{"seen beyond 100", 100.5f, true, true, gmCreatureShieldArm::c_closingIn},
                        Case{"lost from sight near", 50.0f, true, false, AI::c_search},
                        Case{"never sighted, not seen", 150.0f, false, false, AI::c_patrol}}) {
    SCOPED_TRACE(c.what);
    mind->DoStateChange(AI::c_combat);
    knows->SetOpponentPosition(mlVector3D(0.0f, c.distance, 0.0f));
    knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, c.sighted);
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, c.sees);
    // Puts the last sighting long in the past, so that a recent memory of the opponent does not
    // decide the cases where it is out of sight.
    knows->m_lastSeenTime = -1000.0f;
    mind->UpdateDecisionLogic(0.1f);
    // The mask leaves the four modes under test, so other flags in the mind do not affect the
    // comparison.
    EXPECT_EQ(mind->GetStateFlags() & (AI::c_patrol | AI::c_search | AI::c_combat | gmCreatureShieldArm::c_closingIn),
              c.mode);
  }
}

}  // namespace shieldArmTest
