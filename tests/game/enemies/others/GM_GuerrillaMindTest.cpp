// The guerrilla's mind on guerrillas of a running creature system (bare bodies: the level has no figure), its
// decisions driven by hand: its goal slots and placement keys; the melee slot between two guerrillas in combat,
// and a flanker's taking it when struck; damage from guerrillas; the rider's choice of blow, its count of blows
// taken, the climb on and off and the rag-dolling robot left alone; the lie-in-wait's wall, its wait while
// unaware, its spring, and its patience on a level without a navigation map.
#include "game/enemies/others/GM_CreatureGuerrilla.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_GuerrillaAction.h"
#include "game/ai/commands/GM_GuerrillaSpring.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/enemies/others/GM_AIGoal_FlankingWait.h"
#include "game/enemies/others/GM_AIGoal_GuerrillaMelee.h"
#include "game/enemies/others/GM_AIGoal_LieInWait.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace guerrillaMindTest {

using C = gmCreatureGuerrilla;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Action = gmAction_GuerrillaAction;

std::string GuerrillaDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureGuerrilla", "\t\tInteger \"False\" \"Health\" 80 \"\"\n"
                                          "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                                          "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                          "\t\tBool \"False\" \"Generate\" true \"\"\n"
                                          "\t\tBool \"False\" \"StartStealthed\" false \"\"\n"
                                          "\t\tFloat \"False\" \"StartStealthRadius\" 50 \"\"\n"
                                          "\t\tInteger \"False\" \"Palette\" 0 \"\"\n") +
      tsActors::Type("CreatureLightGrunt", "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
                                           "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                                           "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                           "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

class GuerrillaMind : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    gmActorPoolManager::SetPoolCapacity("gmActorGuerrilla", 4);
    Dictionary(GuerrillaDictionary());
    m_time = std::make_unique<gmGameTime>();
  }
  void TearDown() override {
    m_time.reset();
    CreatureLife::TearDown();
  }
  // Guerrillas 1 and 2 (with their fields) and light soldier 3 on the level's navigation map (with `withMap`),
  // a 40 x 40 grid from the origin; the robot far off (500, 500), so that none senses it.
  void Level(const Fields& first, const Fields& second = {}, bool withMap = true) {
    if (withMap) {
      auto map = tsPathfind::Grid(4);
      m_root.Write("Levels/Sample/pathfinder.gbin", tsPathfind::Write(*map, true));
    }
    Fields one = {{"Position", "10 10 1"}};
    one.insert(one.end(), first.begin(), first.end());
    Fields two = {{"Position", "30 30 1"}};
    two.insert(two.end(), second.begin(), second.end());
    Start({{"CreatureGuerrilla", 1, one}, {"CreatureGuerrilla", 2, two}, {"CreatureLightGrunt", 3, {{"Position", "35 5 1"}}}});
    if (gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0)) robot->Teleport(mlVector3D(500, 500, 0));
    for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(0.1f);
  }
  static C* Guerrilla(int id) { return dynamic_cast<C*>(gmCreatureSystem::FindCreature(id)); }
  static gmCreatureAI* Light() { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(3)); }
  // Aware of the robot where it stands (at `where`, inside the map), at squared distance `s`.
  static void Aware(C& g, float s, const mlVector3D& where = mlVector3D(20, 20, 1)) {
    gmKnowledgeModel* knows = g.GetKnowledgeModel();
    knows->m_awareness = gmKnowledgeModel::Awareness_Aware;
    knows->m_distanceToEnemySq = s;
    knows->SetOpponentPosition(where);
  }
  static void NewHit(C& g, std::uint32_t type) {
    gmCreatureDamageKnowledge& d = g.GetKnowledgeModel()->m_damageKnowledge;
    d.flags |= gmCreatureDamageKnowledge::c_flagRecorded;
    d.damageType = type;
  }
  std::unique_ptr<gmGameTime> m_time;
};

TEST_F(GuerrillaMind, ItFillsItsGoalSlotsAndReadsItsPlacementKeys) {
  Level({{"StartStealthed", "true"}, {"StartStealthRadius", "12"}, {"Palette", "3"}});
  struct Case {
    int id;
    bool stealthed;
    float radiusSquared;
    int palette;
    gmAiGoalType goal;
  } cases[] = {{1, true, 144.0f, 3, C::c_lieInWaitGoal}, {2, false, 2500.0f, 0, AIGOAL_PATROL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    C* g = Guerrilla(c.id);
    ASSERT_NE(g, nullptr);
    for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_FIND_PLAYER, AIGOAL_MELEE, C::c_lieInWaitGoal,
                              C::c_flankingWaitGoal, C::c_approachGoal, AIGOAL_SUSPENDED_PATROL})
      EXPECT_NE(g->GetGoal(slot), nullptr) << slot;
    for (gmAiGoalType slot : {AIGOAL_ATTACK_OPPONENT, AIGOAL_KAMIKAZE, AIGOAL_INVESTIGATE_AREA, AIGOAL_GUARD_POSITION})
      EXPECT_EQ(g->GetGoal(slot), nullptr) << slot;
    EXPECT_EQ(g->StartsStealthed(), c.stealthed);
    EXPECT_FLOAT_EQ(g->GetStealthRadiusSquared(), c.radiusSquared);
    EXPECT_EQ(g->GetInitialData()->GetInteger(DataElement_Palette, -1), c.palette);
    ASSERT_NE(g->GetGuerrilla(), nullptr);
    EXPECT_EQ(g->GetGuerrilla()->GetPaletteIndex(), c.palette);
    EXPECT_EQ(g->GetCurrentGoalType(), c.goal);
    EXPECT_EQ(g->GetStateFlags() & 0xFFFFu, C::c_patrolFlags);
    ASSERT_NE(g->GetStealthSuit(), nullptr);
    EXPECT_EQ(g->GetStealthSuit()->IsActive(), c.stealthed) << "the suit is on while it lies in wait";
    EXPECT_EQ(g->GetTraits().GetWeaponCount(), 1);
  }
}

TEST_F(GuerrillaMind, OfTwoInCombatTheFirstTakesTheApproachAndTheSlotTheSecondWaitsToFlank) {
  Level({}, {});
  C& first = *Guerrilla(1);
  C& second = *Guerrilla(2);
  Aware(first, 400.0f);
  Aware(second, 400.0f);
  first.UpdateDecisionLogic(0.1f);
  second.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(first.GetCurrentGoalType(), C::c_approachGoal);
  EXPECT_TRUE(first.HoldsMeleeSlot()) << "its approach found a path and kept the slot";
  EXPECT_EQ(first.GetStateFlags() & 0xFFFFu, C::c_combatFlags | C::c_meleeSlotFlag);
  EXPECT_EQ(second.GetCurrentGoalType(), C::c_flankingWaitGoal);
  EXPECT_FALSE(second.HoldsMeleeSlot());
  EXPECT_EQ(second.GetStateFlags() & 0xFFFFu, C::c_combatFlags);
  EXPECT_FALSE(C::MeleeSlotFree());
  // Its holder dying frees the slot: the flanker takes the approach and the slot at its next decision.
  first.SetStateFlag(gmCreatureAI::AISTATE_DYING);
  EXPECT_TRUE(C::MeleeSlotFree());
  second.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(second.GetCurrentGoalType(), C::c_approachGoal);
  EXPECT_TRUE(second.HoldsMeleeSlot());
  EXPECT_TRUE(second.IsStateFlagSet(C::c_meleeSlotFlag));
  // Losing its opponent, the holder searches and gives the slot up.
  second.GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Lost;
  second.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(second.GetCurrentGoalType(), AIGOAL_FIND_PLAYER);
  EXPECT_EQ(second.GetStateFlags() & 0xFFFFu, C::c_searchFlags);
  EXPECT_EQ(C::GetMeleeSlotHolder(), nullptr);
}

TEST_F(GuerrillaMind, AFlankerStruckByAPushTakesTheSlotAndGoesToMelee) {
  struct Case {
    std::uint32_t hitType;
    bool takes;
  } cases[] = {{0x2, true}, {0x4, true}, {0x6, true}, {0x1, false}, {0x8, false}, {0x100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitType);
    Level({}, {});
    C& holder = *Guerrilla(1);
    C& flanker = *Guerrilla(2);
    Aware(holder, 400.0f);
    Aware(flanker, 400.0f);
    holder.UpdateDecisionLogic(0.1f);
    flanker.UpdateDecisionLogic(0.1f);
    ASSERT_EQ(flanker.GetCurrentGoalType(), C::c_flankingWaitGoal);
    NewHit(flanker, c.hitType);
    flanker.UpdateDecisionLogic(0.1f);
    EXPECT_EQ(flanker.GetCurrentGoalType(), c.takes ? AIGOAL_MELEE : C::c_flankingWaitGoal);
    EXPECT_EQ(flanker.HoldsMeleeSlot(), c.takes);
    EXPECT_EQ(holder.HoldsMeleeSlot(), !c.takes);
    // The old holder in melee without the slot goes back to flank.
    if (c.takes) {
      holder.SetCurrentGoal(AIGOAL_MELEE, nullptr, false);
      holder.GetKnowledgeModel()->m_distanceToEnemySq = 100.0f;
      holder.UpdateDecisionLogic(0.1f);
      EXPECT_EQ(holder.GetCurrentGoalType(), C::c_flankingWaitGoal);
    }
    gmCreatureSystem::Shutdown();
  }
}

TEST_F(GuerrillaMind, DamageFromAnotherGuerrillaDoesNothing) {
  Level({}, {});
  C& g = *Guerrilla(1);
  struct Case {
    gmCreatureBase* attacker;
    bool hurts;
  } cases[] = {{Guerrilla(2), false}, {&g, false}, {Light(), true}, {Guerrilla(2), false}, {Light(), true}};
  float health = g.GetActor()->GetHealth();
  for (const Case& c : cases) {
    gmDamageDetails damage;
    damage.attacker = c.attacker;
    damage.amount = 5.0f;
    damage.hitType = 0x1;
    g.TakeDamage(damage);
    const float now = g.GetActor()->GetHealth();
    EXPECT_EQ(now < health, c.hurts) << (c.attacker != nullptr ? c.attacker->GetCreatureType() : 0);
    health = now;
  }
  // A projectile's attacker is its weapon's owner, whoever the details name.
  gmWeaponBase2 weapon;
  gmWeaponProjectileBase2 shell;
  shell.SetWeapon(&weapon);
  for (const auto& [owner, named, hurts] : {std::tuple<gmCreatureBase*, gmCreatureBase*, bool>{Guerrilla(2), Light(), false},
                                            {Light(), Guerrilla(2), true}}) {
    weapon.SetWeaponOwner(owner);
    gmDamageDetails damage;
    damage.attacker = named;
    damage.projectile = &shell;
    damage.amount = 5.0f;
    damage.hitType = 0x1;
    g.TakeDamage(damage);
    const float now = g.GetActor()->GetHealth();
    EXPECT_EQ(now < health, hurts) << owner->GetCreatureType();
    health = now;
  }
}

TEST(GuerrillaBlow, ARiderPunchesByChanceGrabsAfterTwoBlowsAndPoundsACar) {
  struct Case {
    bool right, uppercut, pound;
    int hits, gate;
    bool car;
    int blow;
  } cases[] = {
      {false, false, false, 0, -1, false, Action::Type_LeftPunch},
      {true, false, false, 0, -1, false, Action::Type_RightPunch},
      {true, true, false, 1, -1, false, Action::Type_Uppercut},
      {false, false, true, 0, -1, false, Action::Type_Pound},
      {true, true, true, 0, -1, false, Action::Type_Pound},
      {true, false, false, 2, -1, false, Action::Type_GrabAndSlam},
      {false, false, false, 3, 0, false, Action::Type_GrabAndSlam},
      {false, false, false, 2, 8, false, Action::Type_GrabAndSlam},
      {true, false, false, 2, 4, false, Action::Type_RightPunch},
      {false, false, false, 2, 1, false, Action::Type_LeftPunch},
      {false, false, false, 2, 7, false, Action::Type_LeftPunch},
      {false, false, false, 2, -1, true, Action::Type_Pound},
      {true, false, false, 0, -1, true, Action::Type_Pound},
  };
  for (const Case& c : cases) {
    const bool draws[3] = {c.right, c.uppercut, c.pound};
    EXPECT_EQ(gmAIGoal_GuerrillaMelee::ChooseBlow(draws, c.hits, c.gate, c.car), c.blow)
        << c.right << c.uppercut << c.pound << " hits " << c.hits << " gate " << c.gate << " car " << c.car;
  }
}

TEST_F(GuerrillaMind, ARiderCountsOnlyPushesAndAfterTwoItsNextMoveIsTheGrab) {
  Level({}, {});
  C& g = *Guerrilla(1);
  Aware(g, 400.0f);
  g.SetStateFlagExclusive(C::c_combatFlags);
  g.SetCurrentGoal(AIGOAL_MELEE, nullptr, false);
  auto& melee = *static_cast<gmAIGoal_GuerrillaMelee*>(g.GetGoal(AIGOAL_MELEE));
  g.SetStateFlag(C::c_ridingFlag);
  // Something in the plan: it only counts.
  g.AddToPlan(Action::GetAction(&g, Action::Type_LeftPunch));
  for (const std::uint32_t type : {0x8u, 0x2u, 0x100u}) {
    NewHit(g, type);
    melee.Update(0.1f);
  }
  EXPECT_EQ(melee.GetHitsTaken(), 1);
  EXPECT_FALSE(g.IsStateFlagSet(C::c_grabNextFlag));
  EXPECT_EQ(g.GetKnowledgeModel()->m_damageKnowledge.flags & C::c_newHitFlag, C::c_newHitFlag) << "a non-push unread";
  NewHit(g, 0x4);
  melee.Update(0.1f);
  EXPECT_EQ(melee.GetHitsTaken(), 2);
  EXPECT_TRUE(g.IsStateFlagSet(C::c_grabNextFlag));
  EXPECT_EQ(g.GetKnowledgeModel()->m_damageKnowledge.flags & C::c_newHitFlag, 0u) << "the push is consumed";
  EXPECT_NEAR(melee.GetRidingTime(), 0.4f, 1e-5f);
  EXPECT_EQ(g.GetPlanSize(), 1);
  // With the plan empty, in reach and able to shoot: the grab, and the count starts again.
  g.ClearPlan(true);
  g.GetKnowledgeModel()->m_distanceToEnemySq = 6.5f * 6.5f;
  g.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  melee.Update(0.1f);
  ASSERT_EQ(g.GetPlanSize(), 1);
  EXPECT_EQ(g.GetCurrentAction()->GetType(), AIACTION_GUERRILLA_ACTION);
  EXPECT_EQ(melee.GetHitsTaken(), 0);
  EXPECT_EQ(melee.GetRidingTime(), 0.0f);
  // The goal's reset forgets the grab; leaving melee is impossible while it rides.
  EXPECT_FALSE(melee.Interruptable());
  melee.Reset();
  EXPECT_FALSE(g.IsStateFlagSet(C::c_grabNextFlag));
}

TEST_F(GuerrillaMind, ItClimbsOnInReachOffOutOfItAndStrikesNoRagdollingRobot) {
  Level({}, {});
  C& g = *Guerrilla(1);
  gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(robot, nullptr);
  Aware(g, 4.0f);
  g.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  g.SetStateFlagExclusive(C::c_combatFlags);
  g.SetCurrentGoal(AIGOAL_MELEE, nullptr, false);
  auto& melee = *static_cast<gmAIGoal_GuerrillaMelee*>(g.GetGoal(AIGOAL_MELEE));
  auto front = [&g] { return static_cast<Action*>(g.GetCurrentAction()); };
  // Not riding, in reach: it climbs on.
  melee.Update(0.1f);
  ASSERT_EQ(g.GetPlanSize(), 1);
  EXPECT_TRUE(g.IsStateFlagSet(C::c_ridingFlag));
  g.ClearPlan(true);
  // Riding a rag-dolling robot: nothing; once the robot is up, a blow.
  robot->SetState(gmKnowledgeModel::c_robotRagdollState);
  melee.Update(0.1f);
  EXPECT_EQ(g.GetPlanSize(), 0);
  robot->SetState(0);
  melee.Update(0.1f);
  ASSERT_EQ(g.GetPlanSize(), 1);
  EXPECT_NE(front(), nullptr);
  g.ClearPlan(true);
  // Out of reach while riding: it climbs down.
  g.GetKnowledgeModel()->m_distanceToEnemySq = 6.6f * 6.6f;
  melee.Update(0.1f);
  ASSERT_EQ(g.GetPlanSize(), 1);
  EXPECT_FALSE(g.IsStateFlagSet(C::c_ridingFlag));
  g.ClearPlan(true);
  // Out of reach on foot: it runs at its enemy along the map.
  melee.Update(0.1f);
  ASSERT_EQ(g.GetPlanSize(), 1);
  EXPECT_EQ(g.GetCurrentAction()->GetType(), AIACTION_MOVE_TO_LOCATION);
}

TEST_F(GuerrillaMind, UnawareItStaysOnItsWallWithTheRobotInsideItsRadiusAwareItSprings) {
  // Guerrilla 1 off the map (no wall to find): on its wall all the same.
  Level({{"Position", "5 5 30"}, {"StartStealthed", "true"}, {"StartStealthRadius", "10"}});
  C& g = *Guerrilla(1);
  auto& wait = *static_cast<gmAIGoal_LieInWait*>(g.GetGoal(C::c_lieInWaitGoal));
  ASSERT_EQ(g.GetCurrentGoalType(), C::c_lieInWaitGoal);
  EXPECT_TRUE(wait.IsOnWall());
  EXPECT_EQ(g.GetGuerrilla()->GetGroundMode(), 0);
  EXPECT_FALSE(wait.Interruptable());
  gmKnowledgeModel* knows = g.GetKnowledgeModel();
  knows->m_distanceToEnemySq = 25.0f;
  knows->m_awareness = gmKnowledgeModel::Awareness_Unaware;
  NewHit(g, 0x2);
  for (int i = 0; i < 3; ++i) wait.Update(0.1f);
  EXPECT_FALSE(wait.Finished()) << "unaware, neither the radius nor a hit wakes it";
  EXPECT_FALSE(g.GetGuerrilla()->GetSpring()->IsSpringing());
  EXPECT_TRUE(g.GetStealthSuit()->IsActive());
  // Aware (mindful is enough) and outside the radius, without a hit: it waits still.
  knows->m_damageKnowledge.flags = 0;
  knows->m_awareness = gmKnowledgeModel::Awareness_Lost;
  knows->m_distanceToEnemySq = 101.0f;
  wait.Update(0.1f);
  EXPECT_FALSE(wait.Finished());
  // Inside it: the spring off the wall, towards the robot at its last known place, and the suit goes off.
  knows->SetOpponentPosition(mlVector3D(15, 15, 1));
  knows->m_distanceToEnemySq = 99.0f;
  wait.Update(0.1f);
  EXPECT_TRUE(wait.Finished());
  EXPECT_TRUE(g.GetGuerrilla()->GetSpring()->IsSpringing());
  const int type = g.GetGuerrilla()->GetSpring()->GetSpringType();
  EXPECT_TRUE(type == gmActorGuerrilla::Anim_LeftLeapOffWall || type == gmActorGuerrilla::Anim_RightLeapOffWall) << type;
  EXPECT_FALSE(g.GetStealthSuit()->IsActive());
  EXPECT_EQ(knows->GetAttentionLevel(), gmKnowledgeModel::Awareness_Aware) << "it knows where the robot is";
  // While it springs the mind decides nothing and keeps the suit off.
  g.GetStealthSuit()->SetActive(true);
  g.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(g.GetCurrentGoalType(), C::c_lieInWaitGoal);
  EXPECT_FALSE(g.GetStealthSuit()->IsActive());
}

TEST_F(GuerrillaMind, OnALevelWithoutANavigationMapItStaysOnItsWallAndTriesAgainEachUpdate) {
  Level({{"StartStealthed", "true"}, {"StartStealthRadius", "10"}}, {}, false);
  C& g = *Guerrilla(1);
  auto& wait = *static_cast<gmAIGoal_LieInWait*>(g.GetGoal(C::c_lieInWaitGoal));
  ASSERT_TRUE(wait.IsOnWall()) << "off any map";
  Aware(g, 4.0f);
  for (int i = 0; i < 5; ++i) {
    wait.Update(0.1f);
    EXPECT_FALSE(wait.Finished()) << i;
    EXPECT_TRUE(wait.IsOnWall());
    EXPECT_FALSE(g.GetGuerrilla()->GetSpring()->IsSpringing());
    EXPECT_TRUE(g.GetStealthSuit()->IsActive());
  }
}

TEST(GuerrillaRing, TheFlankersRingIsFifteenToThirtyExclusive) {
  struct Case {
    float s;
    bool inside;
  } cases[] = {{0.0f, false}, {225.0f, false}, {225.01f, true}, {600.0f, true}, {899.99f, true}, {900.0f, false}};
  for (const Case& c : cases) EXPECT_EQ(gmAIGoal_FlankingWait::InsideRing(c.s), c.inside) << c.s;
}

}  // namespace guerrillaMindTest
