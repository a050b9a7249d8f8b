// The guard goals (the guard's points near its post, its attacks and waits, when it may be interrupted; the
// heavy soldier's advance from his post, never an attack) and the two investigate goals (their points round
// the sound or the enemy's last place, the refused steps).
#include "files/data/DB_VectorData.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition.h"
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition_HeavyGrunt.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea2.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"
#include "tests/support/TS_DataObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace guardAndInvestigateGoalsTest {

using Types = std::vector<gmAIActionType>;

// Reads the plan from its front to its back, so that one comparison checks its length, its order
// and its types together. An empty plan gives an empty list, which is how the tests say that
// nothing was planned.
Types PlanTypes(const gmCreatureAI& creature) {
  Types types;
  for (int i = 0; i < creature.GetPlanSize(); ++i)
    types.push_back(creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
  return types;
}

// Builds a post for a guard goal from the two values the tests vary, its place and its radius. The
// caller owns the marker; the goals are handed a bare pointer to it.
std::unique_ptr<dbObject> Marker(const mlVector3D& post, float radius) {
  auto marker = ts::DataObject("RolePositionMarker");
  ts::AddDataElement<dbVectorData, mlVector3D>(*marker, "Position", &dbVectorData::SetDataVector, post);
  ts::AddFloat(*marker, "Radius", radius);
  return marker;
}

// Goals whose next position a test sets.
// Seeds far apart: neighbouring seeds give nearly the same first draws.
std::uint32_t Spread(std::uint32_t k) {
  // The product wraps at 32 bits, and as the factor is odd, two different k never give the same
  // seed: 1 gives 2654435761, 2 gives 1013904226.
  return k * 2654435761u;
}

// Wraps a goal to let a test set its next position directly, the place from which a new point's
// distance is judged. The goal keeps its own constructors and behaviour.
template <class Goal>
class Probe : public Goal {
 public:
  using Goal::Goal;
  // The "this->" is needed: the base depends on the template parameter, so a bare m_nextPosition
  // would not be looked up there.
  void SetNext(const mlVector3D& p) { this->m_nextPosition = p; }
};

// Most tests here set the goals' random seed, then draw the same numbers again through
// tsGoal::Draws to work out the exact point, time or share to expect. They therefore also fix the
// order of the goals' draws: one draw more or less in a goal shifts all that follow.
class Goals : public tsGoal::Fixture {
 protected:
  // The plans go first: their actions were handed a pointer to m_log, which belongs to this class
  // and is destroyed before the members of the base fixture.
  void TearDown() override {
    for (auto& member : m_members) member->ClearPlan(true);
    // The game time is shared by the tests, and one below sets it to 100; without this it would
    // reach the next test.
    gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
    tsGoal::Fixture::TearDown();
  }
  // A seed whose first `count` fractions all satisfy `ok`.
  template <class Ok>
  static std::uint32_t SeedWhere(int count, Ok ok) {
    // Tries the seeds 1, 2, 3 and so on, and has no upper end: a condition that no seed meets
    // would hang the test. `ok` gets the draw's index and its fraction, and a seed is given up at
    // its first failing draw.
    for (std::uint32_t seed = 1;; ++seed) {
      // A fresh generator for each seed, so that the fractions tested are the first ones a goal
      // will draw after it is given that seed.
      tsGoal::Draws draws(seed);
      bool all = true;
      for (int i = 0; i < count && all; ++i) all = ok(i, draws.Fraction());
      if (all) return seed;
    }
  }
  std::vector<std::string> m_log;
};

// --- the guard ---

TEST_F(Goals, TheGuardsPointsLieWithinThreeOfAPostAtTheEnemysLastPosition) {
  const mlVector3D post(40, 60, 2);
  auto marker = Marker(post, 12.0f);
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    // Set before the goal is built. The expected values below hold because neither the constructor
    // nor Initialise uses up a draw.
    gmSoundRandom::OwnSeed() = Spread(seed);
    tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
    // With the enemy's last position on the post there is no way to go towards him, so the point
    // is the post plus the jitter alone. That is at most 3 on each axis, about 5.2 in all, well
    // inside the radius of 12.
    soldier.GetKnowledgeModel()->m_lastKnownPosition = post;
    gmAIGoal_GuardPosition goal(&soldier, marker.get(), 10.0f);
    goal.Initialise(nullptr);
    // A second generator on the same seed, which replays the goal's draws.
    tsGoal::Draws draws(Spread(seed));
    // Separate declarators are evaluated from left to right, which fixes the order z, y, x. As
    // arguments of one constructor call the three draws would have no set order.
    const float dz = draws.Uniform(-3, 3), dy = draws.Uniform(-3, 3), dx = draws.Uniform(-3, 3);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    EXPECT_NEAR(p.x, post.x + dx, 1e-4f) << "x is jittered last";
    EXPECT_NEAR(p.y, post.y + dy, 1e-4f);
    EXPECT_NEAR(p.z, post.z + dz, 1e-4f) << "z first";
    EXPECT_LE(std::fabs(p.x - post.x), 3.0f);
    EXPECT_LE(std::fabs(p.y - post.y), 3.0f);
  }
}

TEST_F(Goals, TheGuardsPointsStayOnTheRadiusTowardsAFarEnemy) {
  const mlVector3D post(40, 60, 2);
  auto marker = Marker(post, 12.0f);
  struct Case {
    mlVector3D enemy;
    // The radius, 12, laid off from the post towards the enemy. For (640, 860) the way is (600,
    // 800), 1000 long; its direction (0.6, 0.8) times 12 gives (7.2, 9.6).
    mlVector3D expected;
  };
  // A tenth of the way is 100 away, far outside the radius, whatever the jitter.
  const Case cases[] = {
      {mlVector3D(1040, 60, 2), mlVector3D(52, 60, 2)},
      {mlVector3D(40, -940, 2), mlVector3D(40, 48, 2)},
      {mlVector3D(640, 860, 2), mlVector3D(40 + 7.2f, 60 + 9.6f, 2)},
  };
  for (const Case& c : cases) {
    // Two seeds with one expected point: the jitter must leave no trace once the point is brought
    // back to the radius.
    for (std::uint32_t seed : {3u, 17u}) {
      SCOPED_TRACE(testing::Message() << c.enemy.x << "," << c.enemy.y << " seed " << seed);
      gmSoundRandom::OwnSeed() = Spread(seed);
      tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
      soldier.GetKnowledgeModel()->m_lastKnownPosition = c.enemy;
      gmAIGoal_GuardPosition goal(&soldier, marker.get(), 10.0f);
      goal.Initialise(nullptr);
      mlVector3D p;
      ASSERT_TRUE(goal.FindNextPosition(p));
      EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
      EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
      EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
    }
  }
  // An enemy inside the radius: a point that strays past the radius is replaced by the enemy's own position.
  const mlVector3D near(40, 63, 2);
  // A radius of 4 lets both outcomes happen. The enemy is 3 away, so a tenth of the way is 0.3;
  // with up to 3 of jitter on each axis the point can lie about 5.4 from the post.
  auto tight = Marker(post, 4.0f);
  int replaced = 0, kept = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    gmSoundRandom::OwnSeed() = Spread(seed);
    tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
    soldier.GetKnowledgeModel()->m_lastKnownPosition = near;
    gmAIGoal_GuardPosition goal(&soldier, tight.get(), 10.0f);
    goal.Initialise(nullptr);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    // Compared exactly, because a replaced point is the enemy's position itself with no jitter
    // added. Anything else counts as a kept point and must lie within the radius.
    if (p.x == near.x && p.y == near.y && p.z == near.z) {
      ++replaced;
    } else {
      ++kept;
      EXPECT_LE((p - post).Magnitude(), 4.0f + 1e-4f) << seed;
    }
  }
  // Both outcomes must have come up, or one of the branches above would have checked nothing.
  EXPECT_GT(replaced, 0);
  EXPECT_GT(kept, 0);
  EXPECT_EQ(replaced + kept, 40);
}

TEST_F(Goals, TheGuardsPointIsClampedIntoTheClosestSector) {
  auto map = tsPathfind::Grid(2);  // 0 to 20 each way
  StartMap(map.get());
  tsGoal::Member& soldier = Member(mlVector3D(5, 5, 2));
  soldier.GetKnowledgeModel()->m_lastKnownPosition = mlVector3D(1000, 10, 2);
  gmAIGoal_GuardPosition goal(&soldier, Marker(mlVector3D(15, 10, 2), 12.0f).get(), 10.0f);
  goal.Initialise(nullptr);
  mlVector3D p;
  ASSERT_TRUE(goal.FindNextPosition(p));
  EXPECT_LE(p.x, 20.0f) << "the radius's end at 27 lies off the map";
  // The point must stop at the map's near edge: one moved to the middle of the sector, at x 15,
  // would fail here.
  EXPECT_GE(p.x, 19.0f);
}

TEST_F(Goals, AGuardPointNearTheNextPositionIsNotWalkedToAndAnAttackIsPlannedOnlyWhenItSeesThePlayer) {
  // Jitter under 0.5 on every axis keeps the point within 1 of the post.
  const std::uint32_t seed = SeedWhere(3, [](int, float f) { return std::fabs(6.0f * f - 3.0f) < 0.5f; });
  const mlVector3D post(40, 60, 2);
  auto marker = Marker(post, 12.0f);
  struct Case {
    bool sees;
    Types plan;
  };
  for (const Case& c : {Case{false, {}}, Case{true, {AIACTION_ATTACK}}}) {
    SCOPED_TRACE(c.sees);
    // The found seed goes in as it is: passed through Spread it would give other draws than those
    // SeedWhere tested.
    gmSoundRandom::OwnSeed() = seed;
    tsGoal::Member& soldier = Member(post);
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->m_lastKnownPosition = post;
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, c.sees);
    Probe<gmAIGoal_GuardPosition> goal(&soldier, marker.get(), 10.0f);
    goal.Initialise(nullptr);
    // The next position is the post itself. With less than 0.5 of jitter on each axis the new
    // point lies at most 0.87 from it, too near to be worth a walk.
    goal.SetNext(post);
    // A mark that shows whether a refused step writes to its result: it must leave it alone.
    mlVector3D p(7, 7, 7);
    EXPECT_FALSE(goal.FindNextPosition(p));
    EXPECT_EQ(p.x, 7.0f);
    // The attack is already in the plan here, though neither Update nor ExtendPlan has run; a
    // guard who does not see the player is left with an empty plan.
    EXPECT_EQ(PlanTypes(soldier), c.plan);
  }
}

TEST_F(Goals, TheGuardIsNotInterruptedDuringItsLeastTimeNorAfterWhileAlerted) {
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  gmAIGoal_GuardPosition goal(&soldier, Marker(mlVector3D(0, 0, 2), 10.0f).get(), 10.0f);
  goal.Initialise(nullptr);
  // A planned step keeps the movement goal from planning while the timer runs.
  soldier.AddToPlan(tsAI::Action::GetAction(&soldier, AIACTION_SEARCH, "search", &m_log));
  struct Case {
    float dt;
    bool alerted;
    // True once the timer is past the least time of 10 and the guard is not alerted. At exactly 10
    // it is still false; at 10.1 it is false while alerted and true as soon as the alert is gone;
    // the same holds at 30.1.
    bool interruptable;
  };
  const Case steps[] = {
      {0.0f, false, false}, {5.0f, false, false}, {5.0f, false, false} /* exactly 10 */,
      {0.1f, true, false},  {0.0f, false, true},  {20.0f, true, false},
      {0.0f, false, true},
  };
  float timer = 0.0f;
  for (const Case& c : steps) {
    timer += c.dt;
    SCOPED_TRACE(testing::Message() << timer << (c.alerted ? " alerted" : ""));
    goal.Update(c.dt);
    // Set after Update and read straight away, so Interruptable must go by the flag as it is now,
    // not as it was at the last update.
    knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, c.alerted);
    EXPECT_NEAR(goal.GetGuardTimer(), timer, 1e-4f);
    EXPECT_EQ(goal.Interruptable(), c.interruptable);
  }
  // Even after 30.1 seconds the goal has not finished: passing the least time makes it
  // interruptable but does not end it.
  EXPECT_FALSE(goal.Finished());
  goal.Initialise(nullptr);
  EXPECT_EQ(goal.GetGuardTimer(), 0.0f) << "restarted";
  EXPECT_FALSE(goal.Interruptable());
}

TEST_F(Goals, ASoundHeardWhileUnawareBecomesTheGuessedEnemyPosition) {
  struct Case {
    int awareness;
    float loudness;
    // Whether Initialise takes the sound's place as the enemy's. It takes both awareness 1 and a
    // loudness above 0: a silent sound, or awareness 2, leaves the old position of -5 standing.
    bool guessed;
  };
  for (const Case& c : {Case{1, 1.0f, true}, Case{1, 0.0f, false}, Case{2, 1.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.awareness << " " << c.loudness);
    tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->m_awareness = c.awareness;
    knows->m_soundLoudness = c.loudness;
    knows->m_lastSoundPosition = mlVector3D(30, 40, 2);
    knows->m_lastKnownPosition = mlVector3D(-5, -5, 2);
    gmAIGoal_GuardPosition goal(&soldier, nullptr, 10.0f);
    goal.Initialise(nullptr);
    EXPECT_EQ(knows->m_lastKnownPosition.x, c.guessed ? 30.0f : -5.0f);
  }
}

TEST_F(Goals, TheGuardShootsWhenItCanAndOtherwiseWaitsFacingTheEnemy) {
  // ExtendPlan: the move, then an attack loop of 3 to 10 s, or a wait of 5 to 10 s of the awareness's kind.
  struct Case {
    bool canShoot;
    int awareness;
    Types plan;
    // The kind of wait expected: awareness 1 gives 1, awareness 2 and 4 give 2. It is not read in
    // the attack case, where 0 merely fills the field.
    int waitKind;
  };
  const Case cases[] = {
      {true, 1, {AIACTION_MOVE_TO_LOCATION, AIACTION_ATTACK_LOOP}, 0},
      {false, 1, {AIACTION_MOVE_TO_LOCATION, AIACTION_WAIT}, 1},
      {false, 2, {AIACTION_MOVE_TO_LOCATION, AIACTION_WAIT}, 2},
      {false, 4, {AIACTION_MOVE_TO_LOCATION, AIACTION_WAIT}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canShoot << " " << c.awareness);
    // The goal's first draw after this sets the length of the attack or of the wait, so the single
    // draw taken from `draws` below must match it.
    gmSoundRandom::OwnSeed() = 77;
    tsGoal::Draws draws(77);
    tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2));
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, c.canShoot);
    knows->m_awareness = c.awareness;
    knows->m_lastKnownPosition = mlVector3D(9, 8, 7);
    // No marker here: ExtendPlan must work without a post.
    gmAIGoal_GuardPosition goal(&soldier, nullptr, 10.0f);
    goal.Initialise(nullptr);
    goal.ExtendPlan(tsAI::Action::GetAction(&soldier, AIACTION_MOVE_TO_LOCATION, "move", &m_log));
    // An assertion, not a mere expectation: the casts below are valid only if the second action
    // exists and has the type the case names.
    ASSERT_EQ(PlanTypes(soldier), c.plan);
    const gmAIAction* second = soldier.GetActionInPlanAt(1);
    if (c.canShoot) {
      const auto* loop = static_cast<const gmAction_AttackLoop*>(second);
      EXPECT_NEAR(loop->GetDuration(), draws.Uniform(3, 10), 1e-4f);
      EXPECT_EQ(loop->GetMaxDistanceSquared(), 3.4e37f) << "no range limit";
    } else {
      const auto* wait = static_cast<const gmAction_Wait*>(second);
      EXPECT_NEAR(wait->GetTimeLeft(), 5.0f + 5.0f * draws.Fraction(), 1e-4f);
      EXPECT_EQ(wait->GetIdleType(), c.waitKind);
      ASSERT_NE(wait->GetTarget(), nullptr);
      EXPECT_EQ(wait->GetTarget()->GetPosition().x, 9.0f) << "aimed at the enemy's last position";
    }
  }
}

TEST_F(Goals, AGuardWaitingWhileItCanShootDropsTheWaitAndAttacksHalfTheTime) {
  // One seed for each side of the even chance: a first fraction under 0.5 brings the attack, 0.5
  // or more does not.
  const std::uint32_t attack = SeedWhere(1, [](int, float f) { return f < 0.5f; });
  const std::uint32_t none = SeedWhere(1, [](int, float f) { return f >= 0.5f; });
  struct Case {
    std::uint32_t seed;
    gmAIActionType front;
    bool canShoot;
    // In the second case the plan ends up empty: the wait is dropped whatever the draw says, and
    // the draw decides only whether an attack takes its place. Without a shot the wait stays, and
    // a move at the front is left alone even with one.
    Types plan;
  };
  const Case cases[] = {
      {attack, AIACTION_WAIT, true, {AIACTION_ATTACK_LOOP}},
      {none, AIACTION_WAIT, true, {}},
      {attack, AIACTION_WAIT, false, {AIACTION_WAIT}},
      {attack, AIACTION_MOVE_TO_LOCATION, true, {AIACTION_MOVE_TO_LOCATION}},
  };
  // The post lies in another sector than the soldier: a walk there waits for a search, so the movement goal
  // plans nothing in the same update.
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  auto marker = Marker(mlVector3D(95, 95, 2), 10.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seed << " " << c.front << " " << c.canShoot);
    tsGoal::Member& soldier = Member(mlVector3D(5, 5, 2));
    soldier.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, c.canShoot);
    soldier.GetKnowledgeModel()->m_lastKnownPosition = mlVector3D(95, 95, 2);
    gmAIGoal_GuardPosition goal(&soldier, marker.get(), 10.0f);
    goal.Initialise(nullptr);
    soldier.AddToPlan(tsAI::Action::GetAction(&soldier, c.front, "front", &m_log));
    // Seeded after Initialise and just before Update, so that the draw for the attack is the first
    // one Update makes.
    gmSoundRandom::OwnSeed() = c.seed;
    goal.Update(0.1f);
    EXPECT_EQ(PlanTypes(soldier), c.plan);
  }
}

// --- the heavy soldier's guard ---

TEST_F(Goals, TheHeavyGruntAdvancesAFifthToTwoFifthsOfTheWayAndOnHisAimTargetAFifth) {
  const mlVector3D post(0, 0, 2);
  auto marker = Marker(post, 10.0f);
  struct Case {
    const char* name;
    mlVector3D grunt;
    mlVector3D enemy;
    // d2 is the grunt's distance from the post and d1 the enemy's. The second case puts him off to
    // the side, at (0, 25), to show that the lengths count and not the direction: 25 / 100 is
    // 0.25.
    float share;  // the grunt's own share of the way, d2 / d1; < 0: none (the enemy on the post)
  };
  const Case cases[] = {
      {"at his post", mlVector3D(0, 0, 2), mlVector3D(100, 0, 2), 0.0f},
      {"a quarter of the way", mlVector3D(0, 25, 2), mlVector3D(100, 0, 2), 0.25f},
      {"far out", mlVector3D(90, 0, 2), mlVector3D(100, 0, 2), 0.9f},
      {"the enemy on the post", mlVector3D(30, 0, 2), mlVector3D(0, 0, 2), -1.0f},
      {"both on the post", mlVector3D(0, 0, 2), mlVector3D(0, 0, 2), -1.0f},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed : {2u, 9u, 31u}) {
      SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
      gmSoundRandom::OwnSeed() = Spread(seed);
      tsGoal::Draws draws(Spread(seed));
      tsGoal::Member& grunt = Member(c.grunt, 0x1000);
      grunt.GetKnowledgeModel()->m_lastKnownPosition = c.enemy;
      gmAIGoal_GuardPosition_HeavyGrunt goal(&grunt, marker.get());
      goal.Initialise(nullptr);
      mlVector3D p(-1, -1, -1);
      goal.FindNextPosition(p);
      const float r = draws.Fraction();
      // At the post the sum runs from -0.05 to 0.15, so the lower limit 0.2 holds; at 0.25 it runs
      // from 0.2 to 0.4 and the draw shows in full; at 0.9 it is at least 0.85, so the upper limit
      // 0.4 holds. With the enemy on the post there is no ratio to form, and the advance is 0.2.
      const float expected = c.share < 0.0f ? 0.2f : std::fmin(0.4f, std::fmax(0.2f, c.share - 0.05f + 0.2f * r));
      EXPECT_NEAR(goal.GetLastAdvance(), expected, 1e-5f);
      // With the enemy on the post the way has no length, and dividing by it would show up here as
      // a coordinate that is not finite.
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
  }
}

TEST_F(Goals, TheHeavyGruntsCandidateLiesOnTheArcFromHisPostAtHisOwnHeight) {
  const mlVector3D post(0, 0, 2);
  auto marker = Marker(post, 10.0f);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    gmSoundRandom::OwnSeed() = Spread(seed);
    // He stands 50 behind his post, so any candidate within the bounds below is over 57 from him
    // and cannot be refused as too near. His height, 5, differs from the 2 of the post and the
    // enemy, so the result shows whose height was taken.
    tsGoal::Member& grunt = Member(mlVector3D(-50, 0, 5), 0x1000);
    grunt.GetKnowledgeModel()->m_lastKnownPosition = mlVector3D(100, 0, 2);
    gmAIGoal_GuardPosition_HeavyGrunt goal(&grunt, marker.get());
    goal.Initialise(nullptr);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p)) << "more than 6 from where he stands";
    // The base point lies 20 to 40 along x; the arc turns it by up to 30 degrees; the jitter adds up to 10.
    EXPECT_GE(p.x, 20.0f * std::cos(0.5235988f) - 10.0f - 1e-3f);
    EXPECT_LE(p.x, 40.0f + 10.0f + 1e-3f);
    // The factor 0.5 is the sine of 30 degrees: the widest turn of the longest advance gives 20
    // sideways, and the jitter 10 more.
    EXPECT_LE(std::fabs(p.y), 40.0f * 0.5f + 10.0f + 1e-3f);
    EXPECT_EQ(p.z, 5.0f) << "his own height";
  }
}

TEST_F(Goals, TheHeavyGruntNeverAttacksFromThisGoal) {
  const mlVector3D post(0, 0, 2);
  auto marker = Marker(post, 10.0f);
  for (const bool fighting : {false, true}) {
    SCOPED_TRACE(fighting);
    tsGoal::Member& grunt = Member(post, 0x1000);
    gmKnowledgeModel* knows = grunt.GetKnowledgeModel();
    // Both flags go on or off together, to give him every reason to attack in the second round;
    // the plan must still hold nothing but the move and a wait.
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_CAN_SHOOT, fighting);
    knows->m_awareness = fighting ? 4 : 1;
    knows->m_lastKnownPosition = post;
    Probe<gmAIGoal_GuardPosition_HeavyGrunt> goal(&grunt, marker.get());
    goal.Initialise(nullptr);
    // Interruptable from the start, where the ordinary guard first sits out its least time.
    EXPECT_TRUE(goal.Interruptable());
    EXPECT_FALSE(goal.Finished());
    goal.ExtendPlan(tsAI::Action::GetAction(&grunt, AIACTION_MOVE_TO_LOCATION, "move", &m_log));
    ASSERT_EQ(PlanTypes(grunt), (Types{AIACTION_MOVE_TO_LOCATION, AIACTION_WAIT}));
    const auto* wait = static_cast<const gmAction_Wait*>(grunt.GetActionInPlanAt(1));
    // The ordinary guard's wait is aimed at the enemy's last position; his has no target.
    EXPECT_EQ(wait->GetTarget(), nullptr);
    EXPECT_EQ(wait->GetIdleType(), fighting ? 2 : 1);
    EXPECT_GE(wait->GetTimeLeft(), 5.0f);
    EXPECT_LE(wait->GetTimeLeft(), 10.0f);
    // Emptied so that the plans read in the loop below hold only what FindNextPosition itself
    // adds.
    grunt.ClearPlan(true);
    // A candidate near the next position: a wait only. The candidate is within 6 of the next position when
    // that is the candidate's own middle; a next position far off makes every candidate a walk.
    int waits = 0;
    for (int i = 0; i < 20; ++i) {
      // Set anew on each turn, so that all twenty candidates are judged from the same place.
      goal.SetNext(mlVector3D(8, 0, 2));
      mlVector3D p;
      if (goal.FindNextPosition(p)) continue;
      ++waits;
      for (const gmAIActionType type : PlanTypes(grunt)) EXPECT_EQ(type, AIACTION_WAIT);
      grunt.ClearPlan(true);
    }
    // At least one candidate must have been refused, or the check on the planned types would never
    // have run.
    EXPECT_GT(waits, 0);
  }
}

// --- the investigate goals ---

TEST_F(Goals, TheInvestigationsPointsLieRoundTheSoundAndEachMoveIsFollowedByASearch) {
  // One wide sector: no point needs pulling into it.
  gmPathfinderMap wide;
  tsPathfind::AddBox(wide, 0, mlVector3D(-100, -100, -5), mlVector3D(200, 200, 5));
  wide.Finish();
  StartMap(&wide);
  for (std::uint32_t seed = 1; seed <= 15; ++seed) {
    SCOPED_TRACE(seed);
    gmSoundRandom::OwnSeed() = Spread(seed);
    tsGoal::Draws draws(Spread(seed));
    // The points lie at most 15.6 from the sound on each axis, so at 34.4 or more; from (10, 10)
    // that is over 24 away on both axes, and none can be refused as too near.
    tsGoal::Member& soldier = Member(mlVector3D(10, 10, 2), 0x800);
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->m_lastSoundPosition = mlVector3D(50, 50, 2);
    gmAIGoal_InvestigateArea goal(&soldier);
    goal.Initialise(nullptr);
    EXPECT_EQ(goal.GetCentre().x, 50.0f);
    // The goal first draws how far the point may lie from the sound on each axis, then the offsets
    // within that reach.
    const float m = draws.Uniform(8.4f, 15.6f);
    // The goal makes one more draw before those for y and x. It is passed over here; leaving it
    // out would shift both offsets.
    draws.Next();
    const float dy = draws.Uniform(-m, m), dx = draws.Uniform(-m, m);
    mlVector3D p;
    ASSERT_TRUE(goal.FindNextPosition(p));
    EXPECT_NEAR(p.x, 50.0f + dx, 1e-3f);
    EXPECT_NEAR(p.y, 50.0f + dy, 1e-3f);
    EXPECT_GE(m, 8.4f);
    EXPECT_LE(m, 15.6f);
    goal.ExtendPlan(tsAI::Action::GetAction(&soldier, AIACTION_MOVE_TO_LOCATION, "move", &m_log));
    EXPECT_EQ(PlanTypes(soldier), (Types{AIACTION_MOVE_TO_LOCATION, AIACTION_SEARCH}));
    EXPECT_FALSE(goal.Finished());
  }
}

TEST_F(Goals, TheInvestigationFollowsANewSoundAndKeepsItsCentreWithoutOne) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  tsGoal::Member& soldier = Member(mlVector3D(10, 10, 2), 0x800);
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->m_lastSoundPosition = mlVector3D(50, 50, 2);
  gmAIGoal_InvestigateArea goal(&soldier);
  goal.Initialise(nullptr);
  // The sound's place changes while no loudness has been set, so the next step must keep the
  // centre Initialise took. Once the loudness is 1 the same step moves the centre to (70, 30).
  knows->m_lastSoundPosition = mlVector3D(70, 30, 2);
  mlVector3D p;
  goal.FindNextPosition(p);
  EXPECT_EQ(goal.GetCentre().x, 50.0f) << "no sound remembered";
  knows->m_soundLoudness = 1.0f;
  goal.FindNextPosition(p);
  EXPECT_EQ(goal.GetCentre().x, 70.0f);
  EXPECT_EQ(goal.GetCentre().y, 30.0f);
}

TEST_F(Goals, AnInvestigationPointWithinSixIsRefusedAndNoReachableSectorRefusesAll) {
  // A box 6 across round the soldier: every point pulled into it lies within 6 of him.
  gmPathfinderMap small;
  tsPathfind::AddBox(small, 0, mlVector3D(-3, -3, 0), mlVector3D(3, 3, 4));
  small.Finish();
  StartMap(&small);
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    gmSoundRandom::OwnSeed() = Spread(seed);
    // From (0, 0, 2) the farthest corner of the box is about 4.7 away, so no point in it can be 6
    // from him.
    tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2), 0x800);
    gmAIGoal_InvestigateArea goal(&soldier);
    goal.Initialise(nullptr);
    mlVector3D p(7, 7, 7);
    EXPECT_FALSE(goal.FindNextPosition(p)) << seed;
    EXPECT_EQ(p.x, 7.0f);
  }
  gmPathfinderManager::Shutdown();
  StartMap(nullptr);
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 2), 0x800);
  // About 141 from the soldier, so the refusal below cannot come from the point being too near; it
  // comes from there being no sector.
  soldier.GetKnowledgeModel()->m_lastSoundPosition = mlVector3D(100, 100, 2);
  gmAIGoal_InvestigateArea goal(&soldier);
  goal.Initialise(nullptr);
  mlVector3D p;
  EXPECT_FALSE(goal.FindNextPosition(p)) << "no map: no sector";
}

TEST_F(Goals, TheWideInvestigationCentresOnTheNewerOfItsTwoCues) {
  gmCreatureSystemTesting::SetCreatureGameTime(100.0f);
  const mlVector3D sound(10, 0, 0), enemy(0, 20, 0);
  struct Case {
    const char* name;
    float loudness;
    float soundAge;
    int awareness;
    // How long ago the enemy was last known of, to be set against soundAge: the smaller of the two
    // wins, and a tie goes to the sound. The enemy counts only from awareness 2 up and the sound
    // only with a loudness above 0; with neither, the centre is the origin.
    float sinceKnew;
    mlVector3D centre;
  };
  const Case cases[] = {
      {"nothing known", 0.0f, 0.0f, 1, 50.0f, mlVector3DZero},
      {"a sound only", 1.0f, 3.0f, 1, 1.0f, sound},
      {"the enemy seen more lately", 1.0f, 3.0f, 2, 2.0f, enemy},
      {"the sound heard more lately", 1.0f, 3.0f, 4, 4.0f, sound},
      {"the same age: the sound", 1.0f, 3.0f, 4, 3.0f, sound},
      {"no sound, the enemy lost", 0.0f, 0.0f, 2, 80.0f, enemy},
      {"no sound, unaware", 0.0f, 0.0f, 1, 1.0f, mlVector3DZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsGoal::Member& tank = Member(mlVector3D(500, 500, 0), 0x8);
    gmKnowledgeModel* knows = tank.GetKnowledgeModel();
    knows->m_soundLoudness = c.loudness;
    knows->m_soundAge = c.soundAge;
    knows->m_lastSoundPosition = sound;
    knows->m_awareness = c.awareness;
    // The sound is stored as an age but the enemy as a moment in game time, so the age is taken
    // from the 100 set above: 2 seconds ago is stored as 98.
    knows->m_lastSeenTime = 100.0f - c.sinceKnew;
    knows->m_lastKnownPosition = enemy;
    gmAIGoal_InvestigateArea2 goal(&tank);
    goal.Initialise(nullptr);
    EXPECT_EQ(goal.GetCentre().x, c.centre.x);
    EXPECT_EQ(goal.GetCentre().y, c.centre.y);
    mlVector3D p;
    goal.FindNextPosition(p);
    EXPECT_EQ(goal.GetCentre().x, c.centre.x) << "chosen again on each step";
  }
}

TEST_F(Goals, TheWideInvestigationsSecondPointMustStayInTheSectorAndLieTenAway) {
  // One sector 200 across: the second point of a centre in its middle always stays in it.
  gmPathfinderMap wide;
  tsPathfind::AddBox(wide, 0, mlVector3D(-100, -100, -5), mlVector3D(100, 100, 5));
  wide.Finish();
  StartMap(&wide);
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    gmSoundRandom::OwnSeed() = Spread(seed);
    tsGoal::Draws draws(Spread(seed));
    tsGoal::Member& tank = Member(mlVector3D(0, 0, 0), 0x8);
    gmAIGoal_InvestigateArea2 goal(&tank);
    goal.Initialise(nullptr);
    // The goal draws twice over: a first point round the centre, then a second round the first,
    // each with its own reach. With no cue set the centre is the origin, so the sums of the
    // offsets are the second point itself.
    const float m1 = draws.Uniform(18, 42);
    draws.Next();
    const float y1 = draws.Uniform(-m1, m1), x1 = draws.Uniform(-m1, m1);
    const float m2 = draws.Uniform(18, 42);
    draws.Next();
    const float y2 = draws.Uniform(-m2, m2), x2 = draws.Uniform(-m2, m2);
    mlVector3D p;
    // The tank stands at the origin, so this is the squared distance of its walk against 10
    // squared. Offsets adding up to (6, 7) give 85 and are refused; (6, 9) gives 117 and is
    // walked. Neither sum can pass 84, so the box, 100 each way, never decides.
    const bool far = (x1 + x2) * (x1 + x2) + (y1 + y2) * (y1 + y2) > 100.0f;
    EXPECT_EQ(goal.FindNextPosition(p), far);
    if (far) {
      EXPECT_NEAR(p.x, x1 + x2, 1e-3f) << "the second point is the one walked to";
      EXPECT_NEAR(p.y, y1 + y2, 1e-3f);
    }
  }
  // A sector 10 across: the second point, 18 to 42 from the first, always leaves it.
  gmPathfinderManager::Shutdown();
  gmPathfinderMap narrow;
  tsPathfind::AddBox(narrow, 0, mlVector3D(-5, -5, -5), mlVector3D(5, 5, 5));
  narrow.Finish();
  StartMap(&narrow);
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    gmSoundRandom::OwnSeed() = Spread(seed);
    tsGoal::Member& tank = Member(mlVector3D(0, 0, 0), 0x8);
    tank.GetKnowledgeModel()->m_soundLoudness = 1.0f;
    tank.GetKnowledgeModel()->m_lastSoundPosition = mlVector3D(40, 40, 0);
    gmAIGoal_InvestigateArea2 goal(&tank);
    goal.Initialise(nullptr);
    mlVector3D p(7, 7, 7);
    EXPECT_FALSE(goal.FindNextPosition(p)) << seed;
    EXPECT_EQ(p.x, 7.0f);
  }
}

}  // namespace guardAndInvestigateGoalsTest
