// The flee-explosion goal: a falling projectile changes nothing, landing places are checked for distance,
// slope and reach, a creature on the projectile's line dives along the random offset alone, one beside it
// dives away from the travel, and the flag and the search state when the plan has run out.
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/actions/GM_Action_Dive.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_FleeExplosion.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fleeExplosionTest {

// Checks how a creature plans its escape from an incoming projectile. A test places a soldier,
// writes the projectile into its knowledge model, calls the goal's Initialise and reads the
// outcome from the soldier's plan. Soldier looks up a sector in the running map, so StartLevel has
// to come before it. The shared random seed feeds the goal's choices, so a test either replays the
// same draws or checks bounds that leave room for them.
class FleeExplosion : public tsGoal::Fixture {
 protected:
  // One sector over -50..50 (heights -10 to 4) on a floor at 0 that drops to -5 beyond x = 10.
  void StartLevel() {
    m_map = std::make_unique<gmPathfinderMap>();
    tsPathfind::AddBox(*m_map, 0, mlVector3D(-50, -50, -10), mlVector3D(50, 50, 4));
    m_map->Finish();
    StartMap(m_map.get());
    m_level = std::make_unique<tsLevelCollision::LevelCollision>(
        std::vector<ts::StripData>{ts::FlatStrip(-50, -50, 10, 50, 0.0f, "Floor"),
                                   ts::FlatStrip(10, -50, 50, 50, -5.0f, "Floor")},
        std::vector<std::string>{"Floor"});
  }
  void TearDown() override {
    // The level goes before the base teardown, while m_map is left alone: as a member it lives
    // until the fixture object is destroyed, so the map outlasts the base teardown.
    m_level.reset();
    tsGoal::Fixture::TearDown();
  }
  tsGoal::Member& Soldier(const mlVector3D& at, std::uint64_t type = 0x400) {
    tsGoal::Member& soldier = Member(at, type);
    // The sector is set by hand because the landing check turns places down when the creature has
    // no current sector to reach them from.
    soldier.GetKnowledgeModel()->m_currentSector = gmPathfinderManager::ClosestSectorTo(at);
    return soldier;
  }
  static void Incoming(gmCreatureAI& creature, const mlVector3D& from, const mlVector3D& direction) {
    gmKnowledgeModel::ProximalProjectile* projectile = creature.GetKnowledgeModel()->GetProximalProjectile();
    projectile->position = from;
    projectile->direction = direction;
  }

  std::unique_ptr<gmPathfinderMap> m_map;
  std::unique_ptr<tsLevelCollision::LevelCollision> m_level;
};

TEST_F(FleeExplosion, AProjectileFallingStraightDownChangesNothing) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  std::vector<std::string> log;
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_ATTACK, "kept", &log));
  Incoming(soldier, mlVector3D(3, 0, 20), mlVector3D(0, 0, -1));
  gmAIGoal_FleeExplosion goal(&soldier);
  // Read after the goal is constructed, so that the comparison covers the draws of Initialise
  // alone.
  const std::uint32_t before = gmSoundRandom::OwnSeed();
  goal.Initialise(nullptr);
  EXPECT_EQ(tsAI::PlanNames(soldier), (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(gmSoundRandom::OwnSeed(), before) << "no draw";
  soldier.ClearPlan(true);
}

TEST_F(FleeExplosion, LandingPlacesMustBeEightToTwentySixAwayAndNoSteeperThanThreeTenths) {
  StartLevel();
  tsGoal::Member& soldier = Soldier(mlVector3D(0, 0, 0));
  gmAIGoal_FleeExplosion goal(&soldier);
  struct Case {
    mlVector3D candidate;
    bool accepted;
    float groundZ;
  };
  // Both distance limits are inclusive: 8.0 and 26.0 pass where 7.9 and 26.1 fail. Distance is
  // measured in three dimensions to the ground point, so 12 across and 5 down is 13, which allows
  // a drop of only 3.9, while 20 across allows about 6.2.
  const Case cases[] = {
      {mlVector3D(-7.9f, 0, 0), false, 0.0f},  {mlVector3D(-8.0f, 0, 0), true, 0.0f},
      {mlVector3D(0, 26.0f, 0), true, 0.0f},   {mlVector3D(0, 26.1f, 0), false, 0.0f},
      {mlVector3D(-8.0f, 0, 3), true, 0.0f},    // the height is the creature's, then the ground's
      {mlVector3D(12.0f, 0, 0), false, -5.0f},  // a ledge 5 below at 12: 5 > 0.3 x 13
      {mlVector3D(20.0f, 0, 0), true, -5.0f},   // 5 below at 20: 5 < 0.3 x 20.6
      {mlVector3D(-70.0f, 0, 0), false, 0.0f},  // captured to -50: 50 away
  };
  for (const Case& c : cases) {
    // The check overwrites its argument with the ground position, so it gets a copy and the
    // failure message still prints the candidate.
    mlVector3D p = c.candidate;
    EXPECT_EQ(goal.ValidateLandPosition(p), c.accepted) << c.candidate.x << " " << c.candidate.y;
    if (c.accepted) {
      EXPECT_NEAR(p.z, c.groundZ, 1e-3f);
    }
  }
  // Without a current sector the creature reaches nothing in another sector; in its own it needs none.
  soldier.GetKnowledgeModel()->m_currentSector = nullptr;
  mlVector3D p(-8, 0, 0);
  EXPECT_FALSE(goal.ValidateLandPosition(p));
}

TEST_F(FleeExplosion, OnTheProjectilesLineTheSidewaysDiveFollowsTheRandomOffsetAlone) {
  StartLevel();
  for (std::uint32_t seed : {11u, 222u, 3333u}) {
    tsGoal::Member& soldier = Soldier(mlVector3D(0, 0, 0));
    Incoming(soldier, mlVector3D(-10, 0, 1), mlVector3D(1, 0, 0));
    gmAIGoal_FleeExplosion goal(&soldier);
    gmSoundRandom::OwnSeed() = seed;
    // Replays the goal's sequence from the same seed. The first draw has to be taken although only
    // a failure message uses it, or turn and far would receive the wrong values.
    tsGoal::Draws draws(seed);
    const float r = draws.Fraction();
    const float turn = draws.Fraction();
    const float far = draws.Fraction();
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(mlAngleNormalise(turn * mlTwoPi), &sine, &cosine);
    goal.Initialise(nullptr);
    ASSERT_EQ(soldier.GetPlanSize(), 1) << seed;
    ASSERT_EQ(soldier.GetActionInPlanAt(0)->GetType(), AIACTION_DIVE);
    const mlVector3D landing = static_cast<const gmAction_Dive*>(soldier.GetActionInPlanAt(0))->GetLanding();
    // The dive covers 14 plus up to 3, so a far of 0.5 gives 15.5. Only the first three draws are
    // replayed, so a seed added here must have its first attempt accepted: 14 out over the lower
    // floor drops 5 where about 4.5 is allowed, and is refused.
    const float distance = 14.0f + 3.0f * far;
    EXPECT_NEAR(landing.x, cosine * distance, 1e-2f) << "r " << r;
    EXPECT_NEAR(landing.y, sine * distance, 1e-2f);
    soldier.ClearPlan(true);
  }
}

TEST_F(FleeExplosion, BesideTheLineTheDiveGoesAwayFromTheTravelAndTheEndOfThePlanStartsTheSearch) {
  StartLevel();
  struct Case {
    mlVector3D at;
    mlVector3D direction;
  };
  // Traced for the first case: the line to the soldier runs (10, 3), its perpendiculars are (3,
  // -10) and (-3, 10), and the one against a travel of (1, 0) is (-3, 10), which takes it further
  // from the projectile's path.
  for (const Case& c :
       {Case{mlVector3D(0, 3, 0), mlVector3D(1, 0, -0.2f)}, Case{mlVector3D(0, -3, 0), mlVector3D(1, 0, 0)},
        Case{mlVector3D(3, 0, 0), mlVector3D(0, -1, 0)}}) {
    tsGoal::Member& soldier = Soldier(c.at);
    soldier.SetStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
    Incoming(soldier, mlVector3D(-10, 0, 1), c.direction);
    gmAIGoal_FleeExplosion goal(&soldier);
    goal.Initialise(nullptr);
    ASSERT_EQ(soldier.GetPlanSize(), 1);
    const mlVector3D landing = static_cast<const gmAction_Dive*>(soldier.GetActionInPlanAt(0))->GetLanding();
    const mlVector3D away = landing - c.at;
    EXPECT_LT(away.x * c.direction.x + away.y * c.direction.y, 0.0f) << "against the travel";
    // Square to the line from the projectile to the creature (the offset turns it by at most 0.2).
    const mlVector3D p = c.at - mlVector3D(-10, 0, 1);
    // The cosine of the angle between the dive and the line, 0 when they are square. A turn of 0.2
    // gives about 0.199, and the limit leaves room for rounding.
    const float across = (away.x * p.x + away.y * p.y) / (std::hypot(away.x, away.y) * std::hypot(p.x, p.y));
    EXPECT_LT(std::abs(across), 0.21f);
    EXPECT_FALSE(goal.Interruptable());
    goal.Update(0.1f);
    EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING_EXPLOSION)) << "still diving";
    // Emptying the plan stands for the dive having ended; the next Update then swaps the fleeing
    // flag for the search flag and lets the goal be interrupted.
    soldier.ClearPlan(true);
    goal.Update(0.1f);
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING_EXPLOSION));
    EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH));
    EXPECT_TRUE(goal.Interruptable());
  }
}

TEST_F(FleeExplosion, WithNoLandingPlaceInFiveAttemptsNothingIsPlanned) {
  // No navigation map: no place is ever valid.
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  Incoming(soldier, mlVector3D(-10, 3, 1), mlVector3D(1, 0, 0));
  gmAIGoal_FleeExplosion goal(&soldier);
  goal.Initialise(nullptr);
  EXPECT_EQ(soldier.GetPlanSize(), 0);
  soldier.SetStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
  // Exit clears the flag by itself, without an Update having seen the plan run out.
  goal.Exit();
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING_EXPLOSION));
}

TEST_F(FleeExplosion, MediumSoldiersDrawFromTheirTablesAndNeverChooseTheWeightlessNothing) {
  StartLevel();
  tsGoal::Member& soldier = Soldier(mlVector3D(0, 3, 0), 0x800);
  int runs = 0;
  int dives = 0;
  int alerts = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    Incoming(soldier, mlVector3D(-10, 0, 1), mlVector3D(1, 0, 0));
    gmAIGoal_FleeExplosion goal(&soldier);
    gmSoundRandom::OwnSeed() = static_cast<std::uint32_t>(seed * 7919);
    goal.Initialise(nullptr);
    for (int i = 0; i < soldier.GetPlanSize(); ++i) {
      const gmAIActionType type = soldier.GetActionInPlanAt(static_cast<unsigned>(i))->GetType();
      runs += type == AIACTION_MOVE_TO_LOCATION;
      dives += type == AIACTION_DIVE;
      alerts += type == AIACTION_ALERT;
    }
    // One soldier serves all sixty rounds, so actions left in the plan could be counted again in
    // the next.
    soldier.ClearPlan(true);
  }
  EXPECT_GT(runs, 0);
  // At 2 to 1, sixty draws would give about 40 dives to 20 runs, a gap wide enough to absorb
  // chance.
  EXPECT_GT(dives, runs) << "dives weigh 2 to the runs' 1";
  EXPECT_GT(alerts, 0);
  EXPECT_LT(alerts, 60);
}

}  // namespace fleeExplosionTest
