// The ship boss fight's gun turrets and the unmanned turret they build on: their traits read once per type
// (again while "ClipSize" is 0), the attack goal restarted whenever it finishes, the body linked on resume and
// let go on suspend, damage that does nothing, the in-range flag, and the mortars' target offset: towards the
// turret with a spread that shrinks with the squared distance, or a wide random one without a target, never
// with height.
#include "game/actors/creatures/GM_CreatureTurretHulloxGuns.h"

#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorTurretHulloxGuns.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_TurretAttack.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/squads/TS_SquadMember.h"
#include "tests/support/TS_DataObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace creatureTurretHulloxGunsTest {

class Guns : public gmCreatureTurretHulloxGuns {
 public:
  Guns() : gmCreatureTurretHulloxGuns(nullptr) { SetStatus(Status_Active); }
  // Without a pool the resume takes the body the test lends.
  gmActorBase* ObtainActor() override { return lent; }
  gmActorBase* lent = nullptr;
  using gmCreatureTurretHulloxGuns::DoResume;
  using gmCreatureTurretHulloxGuns::DoSuspend;
  using gmCreatureTurretHulloxGuns::SetActor;
};

class HulloxGuns : public ::testing::Test {
 protected:
  void SetUp() override {
    m_seed = gmSoundRandom::OwnSeed();
    gmSoundRandom::OwnSeed() = 4321;
    gmCreatureTurretHulloxGuns::Traits() = gmTurretTraits{};
  }
  void TearDown() override {
    gmSoundRandom::OwnSeed() = m_seed;
    gmCreatureTurretHulloxGuns::Traits() = gmTurretTraits{};
  }
  std::uint32_t m_seed = 0;
};

TEST_F(HulloxGuns, TheTraitsAreReadFromTheFirstTurretOnlyUnlessItsClipSizeIsZero) {
  auto first = ts::DataObject("CreatureTurretHulloxGuns");
  ts::AddLong(*first, "ClipSize", 3);
  ts::AddFloat(*first, "DelayBetweenBullets", 0.5f);
  ts::AddFloat(*first, "DelayBetweenClips", 3.0f);
  ts::AddFloat(*first, "TurnSpeed_DegreesPerSecond", 45.0f);
  ts::AddFloat(*first, "AttackRangeMin", 20.0f);
  ts::AddFloat(*first, "AttackRangeMax", 200.0f);
  auto second = ts::DataObject("CreatureTurretHulloxGuns");
  ts::AddLong(*second, "ClipSize", 9);
  gmTurretTraits traits;
  EXPECT_EQ(traits.attackRangeMax, -1.0f);
  traits.Setup(first.get(), true);
  EXPECT_EQ(traits.clipSize, 3);
  EXPECT_FLOAT_EQ(traits.delayBetweenClips, 3.0f);
  EXPECT_FLOAT_EQ(traits.turnSpeed, 45.0f * 0.017453292f);
  EXPECT_TRUE(traits.alwaysAware);
  traits.Setup(second.get(), false);
  EXPECT_EQ(traits.clipSize, 3) << "the type's first turret set it";
  // A type whose data has no burst size keeps reading its data for every turret.
  gmTurretTraits unread;
  auto none = ts::DataObject("CreatureTurretHulloxGuns");
  ts::AddLong(*none, "ClipSize", 0);
  ts::AddFloat(*none, "DelayBetweenBullets", 0.25f);
  unread.Setup(none.get(), true);
  EXPECT_EQ(unread.clipSize, 0);
  unread.Setup(second.get(), true);
  EXPECT_EQ(unread.clipSize, 9);
}

TEST_F(HulloxGuns, TheyFireUnawareFromARandomFirstPauseIgnoreDamageAndMarkTheRange) {
  gmCreatureTurretHulloxGuns::Traits() = gmTurretTraits{};
  gmTurretTraits& traits = gmCreatureTurretHulloxGuns::Traits();
  traits.clipSize = 3;
  traits.delayBetweenBullets = 0.5f;
  traits.delayBetweenClips = 3.0f;
  traits.turnSpeed = 1.0f;
  traits.attackRangeMin = 20.0f;
  traits.attackRangeMax = 200.0f;
  traits.alwaysAware = true;
  Guns guns;
  EXPECT_TRUE(guns.IsOfCreatureType(0x200000000ull));
  gmActorTurretHulloxGuns body;
  body.Startup();
  guns.lent = &body;
  guns.DoResume();
  EXPECT_EQ(guns.GetAttackGoal()->GetActor(), &body) << "linked on resume";
  EXPECT_EQ(body.GetTurretTraits(), &traits);
  EXPECT_TRUE(body.IsAimingEnabled());
  guns.SetupInitialState();
  EXPECT_EQ(guns.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_TRUE(guns.IsStateFlagSet(0x1000));
  // Unaware: the first pause, 0.5 to 1.5 clip delays, then bursts.
  const gmAIGoal_TurretAttack* goal = guns.GetAttackGoal();
  EXPECT_EQ(goal->GetState(), gmAIGoal_TurretAttack::State_Pausing);
  EXPECT_GE(goal->GetTimer(), 1.5f);
  EXPECT_LE(goal->GetTimer(), 4.5f);
  // Damage does nothing.
  const float health = body.GetHealth();
  gmDamageDetails damage;
  damage.amount = 50.0f;
  guns.TakeDamage(damage);
  EXPECT_EQ(body.GetHealth(), health);
  // The range flag follows the distance to the enemy, strictly inside the range.
  struct Case {
    float distance;
    bool inRange;
  };
  for (const Case c : {Case{10.0f, false}, Case{20.0f, false}, Case{100.0f, true}, Case{200.0f, false}, Case{250.0f, false}}) {
    SCOPED_TRACE(c.distance);
    guns.GetKnowledgeModel()->m_distanceToEnemySq = c.distance * c.distance;
    guns.UpdateDecisionLogic(0.03f);
    EXPECT_EQ(guns.IsStateFlagSet(0x20), c.inRange);
  }
  guns.DoSuspend();
  EXPECT_EQ(guns.GetAttackGoal()->GetActor(), nullptr) << "let go on suspend";
  guns.SetActor(nullptr);
  if (body.IsInitialised()) body.Uninitialise();
}

TEST_F(HulloxGuns, TheMortarsAimTowardsTheTurretFromTheTargetWithASpreadThatShrinksWithTheSquaredDistance) {
  gmActorTurretHulloxGuns body;
  body.Startup();
  auto* first = static_cast<gmActorWeaponBallistic*>(body.GetWeapon(0));
  auto* second = static_cast<gmActorWeaponBallistic*>(body.GetWeapon(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetSetup()->weaponType, gmWeaponTypes::WeaponType_HulloxMortar);
  EXPECT_EQ(first->GetSetup()->muzzleOffset.y, 4.5f);
  EXPECT_EQ(second->GetSetup()->muzzleOffset.y, -4.5f);
  EXPECT_EQ(first->GetSetup()->minElevation, 0.0f);
  // Without a target: up to 500 either way in x and y, no height.
  for (int i = 0; i < 50; ++i) {
    body.ChangeRandomTargetOffsets();
    const mlVector3D o = body.GetTargetOffset();
    EXPECT_LE(std::fabs(o.x), 500.0f);
    EXPECT_LE(std::fabs(o.y), 500.0f);
    EXPECT_EQ(o.z, 0.0f);
  }
  // With a target creature: 200 k towards the turret, k = 1 when the squared distance is 500 or less, 0.25 from
  // 875 on (about 29.6 away), with a spread of 175 k on each axis.
  struct Case {
    float distance;
    float k;
  };
  for (const Case c : {Case{10.0f, 1.0f}, Case{25.0f, 0.75f}, Case{40.0f, 0.25f}, Case{300.0f, 0.25f}}) {
    SCOPED_TRACE(c.distance);
    tsSquad::Member target(mlVector3D(c.distance, 0.0f, 0.0f));
    first->GetInterest()->SetInterest(&target);
    for (int i = 0; i < 20; ++i) {
      body.ChangeRandomTargetOffsets();
      const mlVector3D o = body.GetTargetOffset();
      // The turret lies at the origin, so towards it is -x.
      EXPECT_LE(std::fabs(o.x + 200.0f * c.k), 175.0f * c.k + 1e-3f);
      EXPECT_LE(std::fabs(o.y), 175.0f * c.k + 1e-3f);
      EXPECT_EQ(o.z, 0.0f);
    }
    first->GetInterest()->SetInterest(mlVector3DZero);
  }
}

}  // namespace creatureTurretHulloxGunsTest
