// The artillery soldier's goals on a soldier of a running creature system: the shell that closes, stays closed
// while a visible opponent is within 60 and opens for a stealthed one or a farther one, its shield and its
// pose with it; the fight that never shells an opponent inside the combat range but backs off, at most once per
// g_timeBetweenDecisions, to a point combat range + 20 from it on its own side, turned 0 to 90 degrees in
// 15-degree steps until the point lies on the navigation map; and the triggered attack's single salvos.
#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/ai/actions/GM_Action_ArtilleryGuyTurtle.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_AttackOpponent.h"
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_TriggeredAttack.h"
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_Turtle.h"

#include "animation/AN_AnimationController.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/enemies/others/GM_CreatureArtilleryGuy.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "tests/game/enemies/others/TS_ArtillerySoldierLife.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace artilleryGuyGoalsTest {

using Fields = tsArtillery::Fields;

// Keeps a copy of the metagame's heliant record for each test, since the record is shared state
// that Stealth writes to. The base class supplies the creature system, the soldier and its body,
// and the knowledge the tests hand it.
class ArtilleryGoals : public tsArtillery::SoldierLife<ArtilleryGoals> {
 protected:
  void SetUp() override {
    SoldierLife::SetUp();
    m_heliant = *Heliant();
    Heliant()->SetHeliant(0);
  }
  // The order matters: Stealth(false) writes 0 into all four companion slots of the record, so the
  // saved copy has to go back after it. Restored first, the record would lose whatever the slots
  // held before the test.
  void TearDown() override {
    Stealth(false);
    *Heliant() = m_heliant;
    // Runs for every test, including those that never called Map, so no navigation map reaches the
    // next one.
    gmPathfinderManager::Shutdown();
    SoldierLife::TearDown();
  }
  // By default the soldier stands 30 units along x from the origin. The fields override values of
  // the object it is built from, as the triggered attack test does with WeaponStrikes.
  gmCreatureArtilleryGuy& Soldier(const mlVector3D& at = mlVector3D(30.0f, 0.0f, 0.0f), const Fields& fields = {}) {
    return SoldierLife::Soldier(at, fields);
  }
  static gmMetaGameHeliantData* Heliant() { return gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  // The robot's stealth companion held down (or let go).
  static void Stealth(bool on) {
    gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
    // Without a robot for player 0 nothing changes, so a test that needs stealth must check that
    // it took hold before relying on it.
    if (robot == nullptr) return;
    // All four slots are written each time: slot 0 gets the stealth companion or nothing, and
    // slots 1 to 3 are emptied, so no other companion can affect the result.
    for (int i = 0; i < 4; ++i) Heliant()->AttachGizmite(i, i == 0 && on ? gmGizmiteAbilityStealth::c_id : 0);
    // The button alone is not enough; one update of 0.1 s lets the ability act on it before the
    // caller goes on.
    if (gmGizmiteAbility* ability = robot->GetGizmiteAbility(0)) {
      ability->SetButtonDown(on);
      ability->Update(robot->GetMorphonData(), 0.1f);
    }
  }
  // The plan's front action, updated once.
  static void Step(gmCreatureArtilleryGuy& soldier, float dt = 0.1f) {
    // Only the front action advances. Neither the goal nor the creature is updated, so a test
    // decides for itself when the goal may plan again. An empty plan is left alone.
    if (gmAIAction* front = soldier.GetCurrentAction()) front->Update(dt);
  }
  // A navigation map of n x n ten-unit cells from the origin, `holes` left out.
  void Map(int n, const std::vector<std::pair<int, int>>& holes) {
    // Each hole is a pair of cell indices, x first, so (8, 4) removes the cell from (80, 40) to
    // (90, 50). The map goes through a real file in the temporary root because Startup reads it
    // from a level folder.
    auto map = tsPathfind::Grid(n, holes);
    m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(*map, true));
    gmPathfinderManager::Startup("Levels/Test/");
  }

  // The record as it stood before the test changed it; TearDown writes it back.
  gmMetaGameHeliantData m_heliant;
};

TEST_F(ArtilleryGoals, TheShellClosesForwardsWithItsShieldAndCannotBeInterrupted) {
  gmCreatureArtilleryGuy& soldier = Soldier();
  gmActorArtilleryGuy& body = Body(soldier);
  // Starts the body in the backwards direction, so that finding reverse false further down proves
  // that entering the goal turned it forwards.
  body.SetTortoiseAnimationPlayDirection(true);
  // For this soldier the goal type AIGOAL_KAMIKAZE yields the turtle goal, which the cast
  // confirms. Setting it already plans the closing action, before any update.
  soldier.SetCurrentGoal(AIGOAL_KAMIKAZE, nullptr, false);
  auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_Turtle*>(soldier.GetCurrentGoal());
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->GetState(), gmAIGoal_ArtilleryGuy_Turtle::State_Closed);
  EXPECT_FALSE(goal->Interruptable());
  EXPECT_FALSE(body.GetTortoiseStartDesc().reverse) << "closing plays forwards";
  ASSERT_EQ(soldier.GetPlanSize(), 1);
  auto* close = dynamic_cast<gmAction_ArtilleryGuyTurtle*>(soldier.GetCurrentAction());
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetType(), 30);
  EXPECT_EQ(close->GetAnim(), gmActorArtilleryGuy::Anim_Tortoise);
  EXPECT_EQ(close->GetArtilleryActor(), &body);
  // Planning the close does not raise the shield; the action's first update does. The check before
  // Step separates the two.
  EXPECT_FALSE(body.IsShieldOn());
  Step(soldier);
  EXPECT_EQ(close->GetState(), gmAction_ArtilleryGuyTurtle::State_Playing);
  EXPECT_TRUE(body.IsShieldOn()) << "the shield starts as the shell closes";
  // The pose can only be examined when the body has a mixer that knows the animation. Without one
  // these checks are skipped, and the state and shield checks carry the test.
  if (gmAnimationMixer* mixer = body.GetMixer(); mixer != nullptr && mixer->AnimExists(gmActorArtilleryGuy::Anim_Tortoise)) {
    EXPECT_TRUE(mixer->IsPlaying(gmActorArtilleryGuy::Anim_Tortoise));
    EXPECT_FALSE(mixer->GetPlayReverse(gmActorArtilleryGuy::Anim_Tortoise));
    EXPECT_NEAR(mixer->GetPercent(gmActorArtilleryGuy::Anim_Tortoise), 0.0f, 1e-4f);
    EXPECT_EQ(mixer->GetPlaybackType(gmActorArtilleryGuy::Anim_Tortoise), anAnimationPlaybackType_Hold);
  }
  // Far off and open to the goal rule, the creature still keeps its shell while it closes.
  Knowing(soldier, 90000.0f);
  // The squared distance of 90000 is 300 units, far past the 60 that would let a closed shell
  // open. The goal must still survive UpdateGoals, because it is not interruptable while it
  // closes.
  soldier.SetStateFlagExclusive(gmCreatureAI::AISTATE_COMBAT);
  soldier.UpdateGoals(0.1f);
  EXPECT_EQ(soldier.GetCurrentGoalType(), AIGOAL_KAMIKAZE);
}

TEST_F(ArtilleryGoals, AVisibleOpponentAtSixtyKeepsItClosedAFartherOrStealthedOneOpensIt) {
  struct Case {
    const char* name;
    // Squared, as Knowing takes it: 3600 is exactly 60 units.
    float distanceSq;
    bool stealthed;
    bool opens;
  };
  // The limit belongs to the closed side: 3600 keeps the shell shut and 3600.5 opens it. Stealth
  // overrides distance, so an opponent only 10 units away (100 squared) opens it too once it
  // cannot be seen.
  const Case cases[] = {
      {"VisibleNear", 100.0f, false, false},
      {"VisibleAtExactlySixty", 3600.0f, false, false},
      {"VisibleJustBeyond", 3600.5f, false, true},
      {"StealthedNear", 100.0f, true, true},
      {"StealthedAtSixty", 3600.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmCreatureArtilleryGuy& soldier = Soldier();
    gmActorArtilleryGuy& body = Body(soldier);
    soldier.SetCurrentGoal(AIGOAL_KAMIKAZE, nullptr, false);
    auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_Turtle*>(soldier.GetCurrentGoal());
    ASSERT_NE(goal, nullptr);
    Step(soldier);
    // With the closing action gone the plan is empty, which is when the goal chooses between
    // waiting and opening. With the action still in the plan, the update below would have nothing
    // to decide.
    soldier.ClearPlan(true);
    Knowing(soldier, c.distanceSq);
    Stealth(c.stealthed);
    // Stealth does nothing without a robot, so the state is confirmed here; otherwise a stealthed
    // case could run as a visible one and fail for a misleading reason.
    ASSERT_EQ(soldier.GetKnowledgeModel()->OpponentIsStealthed(), c.stealthed);
    goal->Update(0.1f);
    ASSERT_EQ(soldier.GetPlanSize(), 1);
    if (!c.opens) {
      auto* wait = dynamic_cast<gmAction_Wait*>(soldier.GetCurrentAction());
      ASSERT_NE(wait, nullptr);
      EXPECT_FLOAT_EQ(wait->GetTimeLeft(), 5.0f);
      EXPECT_EQ(goal->GetState(), gmAIGoal_ArtilleryGuy_Turtle::State_Closed);
      EXPECT_FALSE(body.GetTortoiseStartDesc().reverse);
      // The goal adds a wait only to an empty plan. A second wait on each update would pile up and
      // delay the next look at the opponent by 5 s apiece.
      goal->Update(0.1f);
      EXPECT_EQ(soldier.GetPlanSize(), 1) << "nothing more while the wait runs";
    } else {
      EXPECT_EQ(soldier.GetCurrentAction()->GetType(), AIACTION_ARTILLERY_GUY_TURTLE);
      // The goal changes its state and the body's direction while planning, before the opening
      // action has run, so that the action finds reverse set when it starts the pose.
      EXPECT_EQ(goal->GetState(), gmAIGoal_ArtilleryGuy_Turtle::State_Opening);
      EXPECT_TRUE(body.GetTortoiseStartDesc().reverse) << "opening plays backwards";
      EXPECT_FALSE(goal->Finished());
    }
    // The companion sits in the metagame's record, which outlives the creature system, so it is
    // let go here for the next case to begin with a visible opponent.
    Stealth(false);
    // Each pass ends the creature system, so the next soldier inherits neither goal, plan nor
    // shield.
    gmCreatureSystem::Shutdown();
  }
}

TEST_F(ArtilleryGoals, OpeningPlaysThePoseBackwardsFromItsEndEndsTheShieldAndThenTheGoalIsDone) {
  gmCreatureArtilleryGuy& soldier = Soldier();
  gmActorArtilleryGuy& body = Body(soldier);
  soldier.SetCurrentGoal(AIGOAL_KAMIKAZE, nullptr, false);
  auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_Turtle*>(soldier.GetCurrentGoal());
  ASSERT_NE(goal, nullptr);
  Step(soldier);
  // The shield has to be up first, or finding it down after the opening step would prove nothing.
  ASSERT_TRUE(body.IsShieldOn());
  soldier.ClearPlan(true);
  // 10000 is 100 units squared, beyond the 60 that keeps the shell closed, so the next update must
  // open it.
  Knowing(soldier, 10000.0f);
  goal->Update(0.1f);
  ASSERT_EQ(goal->GetState(), gmAIGoal_ArtilleryGuy_Turtle::State_Opening);
  Step(soldier);
  EXPECT_FALSE(body.IsShieldOn()) << "the shield ends as the shell opens";
  if (gmAnimationMixer* mixer = body.GetMixer(); mixer != nullptr && mixer->AnimExists(gmActorArtilleryGuy::Anim_Tortoise)) {
    EXPECT_TRUE(mixer->GetPlayReverse(gmActorArtilleryGuy::Anim_Tortoise));
    // A pose played in reverse has to begin at its end: begun at 0 it would have nothing left to
    // play and the shell would snap open.
    EXPECT_NEAR(mixer->GetPercent(gmActorArtilleryGuy::Anim_Tortoise), 1.0f, 1e-4f);
    EXPECT_EQ(mixer->GetPlaybackType(gmActorArtilleryGuy::Anim_Tortoise), anAnimationPlaybackType_Once);
  }
  // The opening runs until the pose would run out (at once without a figure), then the goal is done.
  for (int i = 0; i < 200 && soldier.GetPlanSize() > 0; ++i) {
    // Step does not move the mixer's clock, so it is advanced by the same 0.1 s here. The bound of
    // 200 rounds allows 20 s; a pose that never ends then fails the plan size check below instead
    // of hanging the test.
    if (gmAnimationMixer* mixer = body.GetMixer()) mixer->UpdateAnimation(0.1f);
    Step(soldier);
  }
  EXPECT_EQ(soldier.GetPlanSize(), 0);
  // An empty plan does not finish the goal by itself. It takes one more update to move from
  // Opening to Done, so code that reads Finished between the two still sees an active goal.
  EXPECT_FALSE(goal->Finished());
  goal->Update(0.1f);
  EXPECT_EQ(goal->GetState(), gmAIGoal_ArtilleryGuy_Turtle::State_Done);
  EXPECT_TRUE(goal->Finished());
  // Leaving the goal resets the direction on the body, which outlives the goal. Otherwise the next
  // close would start out playing backwards.
  goal->Exit();
  EXPECT_FALSE(body.GetTortoiseStartDesc().reverse) << "forwards again for the next curl";
}

TEST_F(ArtilleryGoals, TheTurtleActionsPoolGrowsAndACloneBelongsToItsNewCreature) {
  gmCreatureArtilleryGuy& soldier = Soldier();
  utObjectPool* pool = gmAction_ArtilleryGuyTurtle::GetPool();
  // Taken before any action is drawn, as the baseline for the count at the end.
  const int free = pool->GetFreeCount();
  gmAction_ArtilleryGuyTurtle* one = gmAction_ArtilleryGuyTurtle::GetAction(&soldier, 5);
  gmAction_ArtilleryGuyTurtle* two = gmAction_ArtilleryGuyTurtle::GetAction(&soldier, 5);
  ASSERT_NE(one, two);
  EXPECT_EQ(one->GetFlags(), 0u);
  auto* copy = dynamic_cast<gmAction_ArtilleryGuyTurtle*>(one->Clone(&soldier));
  ASSERT_NE(copy, nullptr);
  // Only the clone carries the clone flag; a pooled action fresh from GetAction has none. The
  // clone keeps the animation but begins in State_Start, and it looks up the body of the creature
  // it was given.
  EXPECT_EQ(copy->GetFlags(), gmAIAction::c_flagClone);
  EXPECT_EQ(copy->GetAnim(), 5);
  EXPECT_EQ(copy->GetState(), gmAction_ArtilleryGuyTurtle::State_Start);
  EXPECT_EQ(copy->GetArtilleryActor(), &Body(soldier));
  // Without a body it plays nothing and finishes on its second update.
  gmAction_ArtilleryGuyTurtle* bodiless = gmAction_ArtilleryGuyTurtle::GetAction(nullptr, 5);
  EXPECT_EQ(bodiless->GetArtilleryActor(), nullptr);
  // These actions were drawn by hand and are in no plan, so the test has to release each of the
  // four itself.
  for (gmAIAction* action : {static_cast<gmAIAction*>(one), static_cast<gmAIAction*>(two), static_cast<gmAIAction*>(copy),
                             static_cast<gmAIAction*>(bodiless)})
    action->Release();
  // At least, not exactly: a pool that grew to serve the four ends with more free entries than it
  // began with. A lower count would mean that an action was not returned.
  EXPECT_GE(pool->GetFreeCount(), free);
}

TEST_F(ArtilleryGoals, TheFightShellsOnlyBeyondTheCombatRangeAndPlansAtMostFiveActions) {
  struct Case {
    const char* name;
    float distance;  // the combat range is 100
    int planned;     // actions already in the plan (waits; -1 an artillery attack at the front)
    bool shells;
  };
  // Range 100 itself does not shell, 100.5 does. The limit of five looks at the plan before
  // anything is added: four waits still accept the attack and its pause and grow to six, while
  // five accept nothing. An attack at the front also blocks another one.
  const Case cases[] = {
      {"Beyond", 150.0f, 0, true},
      {"JustBeyond", 100.5f, 0, true},
      {"AtTheCombatRange", 100.0f, 0, false},
      {"Inside", 40.0f, 0, false},
      {"FourPlanned", 150.0f, 4, true},
      {"FivePlanned", 150.0f, 5, false},
      {"AlreadyShelling", 150.0f, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmCreatureArtilleryGuy& soldier = Soldier();
    gmActorArtilleryGuy& body = Body(soldier);
    soldier.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
    auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_AttackOpponent*>(soldier.GetCurrentGoal());
    ASSERT_NE(goal, nullptr);
    EXPECT_FLOAT_EQ(goal->GetReloadThreshold(), 2.0f);
    Knowing(soldier, c.distance * c.distance);
    soldier.GetKnowledgeModel()->m_combatRange = 100.0f;
    // With the reload at zero and CanStartAttack confirmed, a soldier that does not shell is held
    // back by the range or the plan, not by its weapon.
    body.SetReloadTimeLeft(0.0f);
    ASSERT_TRUE(body.CanStartAttack());
    // Drops whatever setting the goal planned, so that the plan holds exactly the case's actions.
    soldier.ClearPlan(true);
    if (c.planned < 0) soldier.AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(&soldier, 1));
    for (int i = 0; i < c.planned; ++i) soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, 1.0f, 1, nullptr, 0));
    const int before = soldier.GetPlanSize();
    goal->Update(0.1f);
    if (c.shells) {
      // An attack always comes as a pair here: one salvo, then a 5 s wait, appended behind what
      // was already planned.
      ASSERT_EQ(soldier.GetPlanSize(), before + 2);
      EXPECT_EQ(soldier.GetActionInPlanAt(before)->GetType(), AIACTION_ARTILLERY_GUY_ATTACK);
      EXPECT_EQ(static_cast<gmAction_ArtilleryGuyAttack*>(soldier.GetActionInPlanAt(before))->GetCount(), 1);
      auto* wait = dynamic_cast<gmAction_Wait*>(soldier.GetActionInPlanAt(before + 1));
      ASSERT_NE(wait, nullptr);
      EXPECT_FLOAT_EQ(wait->GetTimeLeft(), 5.0f);
    } else {
      EXPECT_EQ(soldier.GetPlanSize(), before);
      // In the case with planned -1 the plan contains the attack the test put there, so only the
      // unchanged size can be checked.
      for (int i = 0; i < soldier.GetPlanSize(); ++i)
        if (c.planned >= 0) EXPECT_NE(soldier.GetActionInPlanAt(i)->GetType(), AIACTION_ARTILLERY_GUY_ATTACK);
    }
    gmCreatureSystem::Shutdown();
  }
}

TEST_F(ArtilleryGoals, TheBackOffPointLiesCombatRangePlusTwentyAwayTurnedInFifteenDegreeStepsOntoTheMap) {
  // The opponent at (43, 47), the soldier 20 east of it; the combat range 20 puts the points 40 from it.
  const mlVector3D enemy(43.0f, 47.0f, 1.0f);
  // Computes the k-th back-off point independently of the goal: the unit vector from the opponent
  // to the soldier, times 40, turned by k steps. With the soldier at (63, 47), k = 0 gives (83,
  // 47), k = 4 about (63, 81.6) and k = 6 (43, 87).
  const auto candidate = [&](const gmCreatureAI& soldier, int k) {
    mlVector3D v = soldier.GetPosition() - enemy;
    v.NormaliseSafe();
    v = v * 40.0f;
    // 0.2617994 is 15 degrees in radians, so k = 6 is the last turn, 90 degrees.
    const float a = 0.2617994f * static_cast<float>(k);
    return mlVector3D(enemy.x + v.x * std::cos(a) - v.y * std::sin(a), enemy.y + v.x * std::sin(a) + v.y * std::cos(a),
                      enemy.z + v.z);
  };
  // Truncation gives the ten-unit cell, so (83, 47) is in cell (8, 4). From this opponent the
  // seven candidates fall into seven different cells, all inside the 10 x 10 map, so each hole
  // rules out exactly one of them.
  const auto cellOf = [](const mlVector3D& p) {
    return std::make_pair(static_cast<int>(p.x / 10.0f), static_cast<int>(p.y / 10.0f));
  };
  struct Case {
    const char* name;
    int offMap;  // candidates 0 .. offMap - 1 lie in holes
    bool map;
    bool found;
    int chosen;
  };
  // The chosen index is checked even when no point is found. With all seven in holes the call
  // returns false but leaves the last candidate, 90 degrees, in its output. Without a map it
  // returns true with that same point.
  const Case cases[] = {{"StraightBack", 0, true, true, 0},  {"TurnedFifteen", 1, true, true, 1},
                        {"TurnedSixty", 4, true, true, 4},   {"TurnedNinety", 6, true, true, 6},
                        {"NoneOnTheMap", 7, true, false, 6}, {"NoMapTheLastServes", 0, false, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, int>> holes;
    const mlVector3D east(63.0f, 47.0f, 1.0f);
    // The soldier is due east, so the unturned direction is plain x and the holes can be placed
    // before the soldier exists.
    for (int k = 0; k < c.offMap; ++k) {
      const float a = 0.2617994f * static_cast<float>(k);
      holes.push_back(cellOf(mlVector3D(enemy.x + 40.0f * std::cos(a), enemy.y + 40.0f * std::sin(a), 0.0f)));
    }
    if (c.map) Map(10, holes);
    gmCreatureArtilleryGuy& soldier = Soldier(east);
    soldier.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
    auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_AttackOpponent*>(soldier.GetCurrentGoal());
    ASSERT_NE(goal, nullptr);
    Knowing(soldier, 400.0f);
    soldier.GetKnowledgeModel()->m_combatRange = 20.0f;
    // Set after Knowing, which is given only a distance, so that the points are measured from this
    // exact spot.
    soldier.GetKnowledgeModel()->SetOpponentPosition(enemy);
    mlVector3D out;
    EXPECT_EQ(goal->FindNextPosition(out), c.found);
    const mlVector3D expected = candidate(soldier, c.chosen);
    EXPECT_NEAR(out.x, expected.x, 1e-2f);
    EXPECT_NEAR(out.y, expected.y, 1e-2f);
    // Both systems end with each pass: the next case needs its own holes, and the last one must
    // run with no map at all.
    gmCreatureSystem::Shutdown();
    gmPathfinderManager::Shutdown();
  }
}

TEST_F(ArtilleryGoals, InsideTheCombatRangeItNeverShellsAndBacksOffAtMostOncePerThreeSeconds) {
  Map(10, {});
  gmCreatureArtilleryGuy& soldier = Soldier(mlVector3D(55.0f, 45.0f, 1.0f));
  gmActorArtilleryGuy& body = Body(soldier);
  soldier.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_AttackOpponent*>(soldier.GetCurrentGoal());
  ASSERT_NE(goal, nullptr);
  EXPECT_FLOAT_EQ(goal->GetDecisionTimer(), g_timeBetweenDecisions);
  EXPECT_FLOAT_EQ(g_timeBetweenDecisions, 3.0f);
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  // Renewed every frame so the conditions stay the same: the opponent 10 units away, inside the
  // range of 20, and a weapon ready to fire. A shell that does not come is then due to the range
  // alone.
  const auto fighting = [&]() {
    Knowing(soldier, 100.0f);
    knows->m_combatRange = 20.0f;
    knows->SetOpponentPosition(mlVector3D(45.0f, 45.0f, 1.0f));
    body.SetReloadTimeLeft(0.0f);
  };
  // A move planned in an update leaves the timer at its full 3 s (each update first takes dt off it).
  std::vector<int> movedOn;
  // 80 frames of 0.1 s are 8 s, enough for moves near 3 s and 6 s, which the interval check needs.
  for (int frame = 0; frame < 80; ++frame) {
    fighting();
    ASSERT_TRUE(body.CanStartAttack());
    goal->Update(0.1f);
    // Path requests are served here, once a frame; the path read at the end depends on it.
    gmPathfinderManager::GetInstance()->Update();
    for (int i = 0; i < soldier.GetPlanSize(); ++i)
      EXPECT_NE(soldier.GetActionInPlanAt(i)->GetType(), AIACTION_ARTILLERY_GUY_ATTACK) << frame;
    // Exact equality is meant: an update that plans no move leaves the timer at least one step
    // below its full value, so equality marks a reset in this very update.
    if (goal->GetDecisionTimer() == g_timeBetweenDecisions) {
      movedOn.push_back(frame);
      EXPECT_EQ(soldier.GetCurrentAction()->GetType(), AIACTION_MOVE_TO_LOCATION) << frame;
      EXPECT_EQ(soldier.GetPlanSize(), 1) << "the plan cleared for the move";
    }
  }
  ASSERT_GE(movedOn.size(), 2u);
  // The timer needs 30 steps of 0.1 s to run down from 3 s, and the 30th update is frame 29.
  EXPECT_GE(movedOn[0], 29) << "the first move waits out the timer Initialise set";
  for (std::size_t i = 1; i < movedOn.size(); ++i) EXPECT_GE(movedOn[i] - movedOn[i - 1], 30) << i;
  // It heads for the point 40 from the opponent straight back.
  const auto* move = dynamic_cast<const gmAction_MoveToLocationBase*>(soldier.GetCurrentAction());
  ASSERT_NE(move, nullptr);
  ASSERT_NE(move->GetPath(), nullptr);
  // The opponent is at x = 45 and the soldier east of it, so 20 + 20 units straight back is x = 85
  // with y unchanged.
  EXPECT_NEAR(move->GetPath()->m_endPosition.x, 85.0f, 0.5f);
  EXPECT_NEAR(move->GetPath()->m_endPosition.y, 45.0f, 0.5f);
}

TEST_F(ArtilleryGoals, ATriggeredAttackFiresItsStrikeCountOfSingleSalvosThenSetsCreatureStateBitOne) {
  for (int strikes : {3, 1}) {
    SCOPED_TRACE(strikes);
    gmCreatureArtilleryGuy& soldier = Soldier(mlVector3D(30.0f, 0.0f, 0.0f), {{"WeaponStrikes", std::to_string(strikes)}});
    ASSERT_EQ(Body(soldier).GetWeaponStrikes(), strikes);
    // For this soldier AIGOAL_CALL_REINFORCEMENTS yields the triggered attack, as the cast
    // confirms.
    soldier.SetCurrentGoal(AIGOAL_CALL_REINFORCEMENTS, nullptr, false);
    auto* goal = dynamic_cast<gmAIGoal_ArtilleryGuy_TriggeredAttack*>(soldier.GetCurrentGoal());
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(goal->Interruptable());
    EXPECT_EQ(goal->GetStrikesLeft(), strikes);
    int salvos = 0;
    // The bound of 20 updates keeps a goal that never finishes from looping for ever; the salvo
    // count below then fails.
    for (int i = 0; i < 20 && !goal->Finished(); ++i) {
      goal->Update(0.1f);
      // An update that leaves the plan empty fired nothing, as when the goal notices that its last
      // strike is done.
      if (soldier.GetPlanSize() == 0) continue;
      ASSERT_EQ(soldier.GetPlanSize(), 1);
      auto* salvo = dynamic_cast<gmAction_ArtilleryGuyAttack*>(soldier.GetCurrentAction());
      ASSERT_NE(salvo, nullptr);
      EXPECT_EQ(salvo->GetCount(), 1) << "single salvos";
      goal->Update(0.1f);
      EXPECT_EQ(soldier.GetPlanSize(), 1) << "one at a time";
      // Even the last salvo holds the goal open until it has left the plan.
      EXPECT_FALSE(goal->Finished());
      ++salvos;
      soldier.ClearPlan(true);  // fired
    }
    EXPECT_EQ(salvos, strikes);
    EXPECT_TRUE(goal->Finished());
    // The bit is cleared first so that only Exit can have set it.
    soldier.ClearCreatureState(0x1u);
    goal->Exit();
    EXPECT_TRUE(soldier.IsCreatureState(0x1u));
    gmCreatureSystem::Shutdown();
  }
}

}  // namespace artilleryGuyGoalsTest
