// An AI creature's damage: which hits count, the shield's share, the knock-down and hit-reaction rules by
// attacker, amount and combo, the running knock-down, and the death: thrown away from an explosion, the squad
// left or disbanded, the parent and the morgue told once.
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/actions/GM_Action_KnockDown.h"
#include "game/ai/actions/GM_Action_MeleeHitReaction.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/commands/GM_DeathCommand.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"
#include "game/enemies/commands/GM_ShadelingMeleeHitReaction.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_UISoundsHeard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace creatureAIDamageTest {

constexpr int kMelee = 0x4;
constexpr int kExplosive = 0x10;
constexpr int kThroughFilter = 0x8;
constexpr std::uint64_t kRobot = 0x2;
constexpr std::uint64_t kGrunt = 0x400;

using tsCommand::RecordingDeath;

// A creature of a chosen type with a body of 100 health whose reaction commands are recorded.
class Victim : public tsAI::Thinker {
 public:
  Victim(tsCommand::Actor& actor, std::uint64_t type, const mlVector3D& at = mlVector3DZero)
      : tsAI::Thinker(type), m_actor(actor), knockDown(&actor), hit(&actor), shield(&actor), death(&actor) {
    actor.knockDown = &knockDown;
    actor.meleeHit = &hit;
    actor.shield = &shield;
    actor.death = &death;
    actor.Initialise(at, mlQuaternionIdentity, this);
    actor.SetPosition(at);
    actor.SetMaxHealth(100.0f);
    actor.SetHealth(100.0f);
    SetActor(&actor);
    SetStatus(Status_Active);
    // Every hit a knock-down unless a test says otherwise.
    GetTraits().SetReactionMask(2, 0xFFFFFFFFu);
  }
  ~Victim() override {
    if (GetSquad() != nullptr) LeaveSquad();
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }

  tsCommand::Actor& m_actor;
  gmKnockDownCommand knockDown;
  gmShadelingMeleeHitReaction hit;
  tsCommand::RecordingShield shield;
  RecordingDeath death;
};

gmDamageDetails Hit(gmCreatureBase* attacker, int type, float amount, int combo = 0) {
  gmDamageDetails d;
  d.attacker = attacker;
  d.hitType = type;
  d.amount = amount;
  d.attackValue = combo;
  d.direction = mlVector3D(1, 0, 0);
  return d;
}

void DestroyPools() {
  gmAction_KnockDown::s_pool.Destroy();
  gmAction_MeleeHitReaction::s_pool.Destroy();
  gmAction_Shield::s_pool.Destroy();
}

class Damage : public tsCommand::Fixture {
 protected:
  Damage() {
    gmCallRecord::SetRecord(&calls);
    gmCreatureMorgue::s_instance = &morgue;
  }
  ~Damage() override {
    // The victims give their plans back before the pools go.
    m_victims.clear();
    gmCreatureMorgue::s_instance = nullptr;
    gmCallRecord::SetRecord(nullptr);
    DestroyPools();
  }
  Victim& MakeVictim(std::uint64_t type = kGrunt, const mlVector3D& at = mlVector3DZero) {
    m_victims.push_back(std::make_unique<Victim>(Make(), type, at));
    return *m_victims.back();
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // The metal reactions running: a creature struck shows sparks.
  int Sparks() { return impacts.GetPool(gmSurfaceImpactManager::c_metalSlot).GetActiveCount(); }
  // The level's effect services, made before the surface impacts that borrow their effects and gone after.
  struct EffectServices {
    EffectServices() { system.StartupPhase1(); }
    ~EffectServices() { system.Shutdown(); }
    gmDataDrivenEffectSystem system;
  } effectServices;
  gmSurfaceImpactManager impacts;
  // The pain lines heard: positional voices where the hit lands.
  int Pains() const { return sounds.Positional(static_cast<gmSoundID>(gmCreatureAI::c_painSound)); }
  std::vector<std::string> calls;
  tsUISoundsHeard sounds;
  gmCreatureMorgue morgue;
  tsAI::Thinker robot{kRobot};
  tsAI::Thinker soldier{kGrunt};
  std::vector<std::unique_ptr<Victim>> m_victims;
};

TEST_F(Damage, ItsOwnHitsDirectOrByItsProjectileDoNothing) {
  Victim& v = MakeVictim();
  gmDamageDetails own = Hit(&v, kMelee, 30.0f);
  v.TakeDamage(own);
  gmDamageDetails shot = Hit(&soldier, kMelee | 0x40, 30.0f);
  gmWeaponBase2 projectile;
  shot.weapon = &projectile;
  shot.weaponOwner = &v;
  v.TakeDamage(shot);
  EXPECT_EQ(v.m_actor.GetHealth(), 100.0f);
  EXPECT_EQ(Sparks(), 0);
  EXPECT_EQ(v.GetPlanSize(), 0);
  // Another's shot is shown and taken.
  shot.weaponOwner = &soldier;
  v.TakeDamage(shot);
  EXPECT_EQ(v.m_actor.GetHealth(), 70.0f);
  EXPECT_EQ(Sparks(), 1) << "a metal reaction where it was struck";
}

TEST_F(Damage, AShieldTakesThreeQuartersAndASargesTwoThirds) {
  struct Case {
    std::uint64_t type;
    float left;
  };
  for (const Case c : {Case{kGrunt, 90.0f}, Case{0x10000, 100.0f - 40.0f * 0.33f}}) {
    SCOPED_TRACE(c.type);
    Victim& v = MakeVictim(c.type);
    v.GetTraits().SetReactionMask(2, 0);
    v.SetStateFlag(gmCreatureAI::AISTATE_SHIELDING);
    v.TakeDamage(Hit(&soldier, 0x20, 40.0f));
    EXPECT_NEAR(v.m_actor.GetHealth(), c.left, 1e-4f);
    EXPECT_TRUE(v.GetKnowledgeModel()->GetLastBlockedAttackKnowledge() != nullptr);
  }
}

TEST_F(Damage, KnockDownThresholdsByAttacker) {
  struct Case {
    bool byRobot;
    float amount;
    bool down;
  };
  for (const Case c : {Case{true, 1.0f, true}, Case{false, 19.0f, false}, Case{false, 20.0f, true}, Case{true, 0.0f, true}}) {
    SCOPED_TRACE(std::to_string(c.byRobot) + " " + std::to_string(c.amount));
    Victim& v = MakeVictim();
    v.TakeDamage(Hit(c.byRobot ? static_cast<gmCreatureBase*>(&robot) : &soldier, 0x80, c.amount));
    EXPECT_EQ(v.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN), c.down);
  }
  // Without the knock-down reaction the amount does not matter; an explosive's knock-down reaction holds only
  // for the listed weapons.
  Victim& noReaction = MakeVictim();
  noReaction.GetTraits().SetReactionMask(2, 0);
  noReaction.TakeDamage(Hit(&soldier, 0x80, 90.0f));
  EXPECT_FALSE(noReaction.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
  Victim& blast = MakeVictim();
  gmDamageDetails unlisted = Hit(&soldier, 0x20, 30.0f);
  blast.TakeDamage(unlisted);
  EXPECT_FALSE(blast.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
  Victim& listed = MakeVictim();
  unlisted.weaponType = 7;
  listed.TakeDamage(unlisted);
  EXPECT_TRUE(listed.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
}

TEST_F(Damage, PlayerMeleeHitReactionsNeedATenthOfHealthAndLessThanThirtyTwo) {
  struct Case {
    float amount;
    bool reacts;
  };
  for (const Case c : {Case{31.0f, true}, Case{32.0f, false}, Case{10.0f, true}, Case{9.0f, false}}) {
    SCOPED_TRACE(c.amount);
    Victim& v = MakeVictim();
    v.GetTraits().SetReactionMask(2, 0);
    v.TakeDamage(Hit(&robot, kMelee, c.amount));
    EXPECT_EQ(v.CurrentlyPerformingAction(AIACTION_MELEE_HIT_REACTION), c.reacts);
    EXPECT_FALSE(v.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
  }
  // A soldier's melee is no player melee: no reaction.
  Victim& v = MakeVictim();
  v.GetTraits().SetReactionMask(2, 0);
  v.TakeDamage(Hit(&soldier, kMelee, 20.0f));
  EXPECT_EQ(v.GetPlanSize(), 0);
}

TEST_F(Damage, TheCombosLastHitKnocksDownALightGruntButNotAHeavyOne) {
  struct Case {
    std::uint64_t type;
    int combo;
    bool down;
  };
  // Without a combo under way the last hit is number 3.
  for (const Case c : {Case{kGrunt, 3, true}, Case{kGrunt, 2, false}, Case{0x1000, 3, false}, Case{0x8000, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.type) + " hit " + std::to_string(c.combo));
    Victim& v = MakeVictim(c.type);
    v.GetTraits().SetReactionMask(2, 0);
    v.TakeDamage(Hit(&robot, kMelee, 20.0f, c.combo));
    EXPECT_EQ(v.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN), c.down);
  }
}

TEST_F(Damage, ASecondHitAddsToTheRunningKnockDown) {
  Victim& v = MakeVictim();
  v.TakeDamage(Hit(&soldier, kThroughFilter, 25.0f));
  ASSERT_TRUE(v.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
  const gmAIAction* first = v.GetCurrentAction();
  // Melee does not pass while knocked down; damage of the listed types does, and adds to the fall.
  v.TakeDamage(Hit(&robot, kMelee, 10.0f));
  EXPECT_EQ(v.m_actor.GetHealth(), 75.0f);
  v.TakeDamage(Hit(&soldier, kThroughFilter, 30.0f));
  EXPECT_EQ(v.GetCurrentAction(), first);
  EXPECT_EQ(v.GetPlanSize(), 1);
  // Without a ragdoll the fall under way goes on as it started: no second knock-down.
  EXPECT_TRUE(v.knockDown.IsActive());
  EXPECT_EQ(v.knockDown.GetState(), KnockDown_Animated);
  EXPECT_EQ(v.m_actor.GetHealth(), 45.0f);
}

TEST_F(Damage, AnExplosiveKillingBlowThrowsTheBodyAwayFromTheAttacker) {
  tsCommand::Actor& attackerBody = Make();
  Victim attacker(attackerBody, kGrunt, mlVector3D(-3.0f, 4.0f, 0.0f));
  Victim& v = MakeVictim(kGrunt, mlVector3D(0.0f, 0.0f, 0.0f));
  gmDamageDetails blast = Hit(nullptr, kExplosive, 150.0f);
  gmWeaponBase2 grenade;
  blast.weapon = &grenade;
  blast.weaponOwner = &attacker;
  v.TakeDamage(blast);
  ASSERT_EQ(v.death.starts, 1);
  EXPECT_NEAR(v.death.last.direction.x, 0.6f, 1e-5f);
  EXPECT_NEAR(v.death.last.direction.y, -0.8f, 1e-5f);
  EXPECT_EQ(v.death.last.pushStrength, 25.0f);
  EXPECT_TRUE(v.IsStateFlagSet(gmCreatureAI::AISTATE_DYING | gmCreatureAI::AISTATE_ROBOT_FORM));
  EXPECT_EQ(morgue.GetDeathCount(1000.0f), 0) << "a death at time 0 never counts";
}

TEST_F(Damage, ADyingCreatureIsHurtButNeverDiesTwice) {
  Victim& v = MakeVictim();
  v.TakeDamage(Hit(&soldier, kThroughFilter, 40.0f));
  ASSERT_TRUE(v.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
  v.TakeDamage(Hit(&soldier, kThroughFilter, 60.0f));
  EXPECT_EQ(v.death.starts, 1);
  EXPECT_EQ(v.death.velocityCount, 0) << "an animated fall (no ragdolls here) hands the death no motion";
  EXPECT_EQ(Pains(), 0) << "no pain line for this damage type";
  // Revived by nothing: its body has health again, yet the hit that passes the filter starts no death.
  v.m_actor.SetHealth(30.0f);
  v.TakeDamage(Hit(&robot, 0x40 | kThroughFilter, 50.0f));
  EXPECT_EQ(v.m_actor.GetHealth(), 0.0f);
  EXPECT_EQ(v.death.starts, 1);
  EXPECT_EQ(Pains(), 3);
  EXPECT_EQ(v.GetPlanSize(), 0) << "no reaction";
  // Melee passes no more.
  v.m_actor.SetHealth(30.0f);
  v.TakeDamage(Hit(&robot, kMelee, 10.0f));
  EXPECT_EQ(v.m_actor.GetHealth(), 30.0f);
}

TEST_F(Damage, ADyingLeaderDisbandsItsSquadAndADyingSubordinateLeavesIt) {
  gmSquad squad(0, 3);
  Victim& leader = MakeVictim();
  Victim& a = MakeVictim();
  Victim& b = MakeVictim();
  for (Victim* v : {&leader, &a, &b}) v->Join(squad);
  ASSERT_TRUE(leader.LeadsASquad());
  a.TakeDamage(Hit(&soldier, kThroughFilter, 100.0f));
  EXPECT_FALSE(a.IsInASquad());
  EXPECT_EQ(squad.MemberCount(0), 2);
  EXPECT_TRUE(leader.LeadsASquad());
  leader.TakeDamage(Hit(&soldier, kThroughFilter, 100.0f));
  EXPECT_EQ(squad.MemberCount(0), 0);
  EXPECT_FALSE(b.IsInASquad());
  EXPECT_EQ(squad.GetManoeuvre(), gmSquad::c_manoeuvreNone);
}

TEST_F(Damage, ASargesRaisedShieldTakesTheMeleeImpactInsteadOfAReactionOrAFall) {
  Victim& v = MakeVictim(0x10000);
  v.AddToPlan(gmAction_Shield::GetAction(&v, 2.0f, 0.0f, nullptr));
  v.GetCurrentAction()->Update(0.1f);
  v.TakeDamage(Hit(&robot, kMelee, 5.0f, 3));
  v.TakeDamage(Hit(&robot, kMelee, 5.0f, 1));
  EXPECT_EQ(v.shield.impacts, (std::vector<int>{1, 0})) << "the combo's last hit pushes";
  EXPECT_TRUE(v.CurrentlyPerformingAction(AIACTION_SHIELD));
  EXPECT_EQ(v.GetPlanSize(), 1);
  // A light grunt behind a shield is still knocked down by the combo's last hit.
  Victim& grunt = MakeVictim();
  grunt.AddToPlan(gmAction_Shield::GetAction(&grunt, 2.0f, 0.0f, nullptr));
  grunt.GetCurrentAction()->Update(0.1f);
  grunt.TakeDamage(Hit(&robot, kMelee, 5.0f, 3));
  EXPECT_TRUE(grunt.CurrentlyPerformingAction(AIACTION_KNOCK_DOWN));
}

}  // namespace creatureAIDamageTest
