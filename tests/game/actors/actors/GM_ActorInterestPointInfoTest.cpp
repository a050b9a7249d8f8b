/*
 * Checks where gmActorInterestPointInfo aims a shot: its lead on a moving target, its random
 * error, its least height over the ground and the effect of exclusion zones. A test wraps actors
 * in creatures, places them with a velocity, hands both to an info through Aim, and reads the aim
 * after Update. The ground answer, the recorded queries and the random seed are shared by the
 * tests, so the fixture sets them anew before a test. Where the error itself is predicted, the
 * seed is copied before Update, which advances it.
 */
#include "game/actors/actors/GM_ActorInterestPointInfo.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "foundation/maths/UT_Prediction.h"
#include "game/actors/GM_AimPredictionExclusionZoneManager.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/animation/GM_CreatureMotion.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/world/GM_TriggerObjectDatabase.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/support/TS_RobotFigures.h"
#include "tests/support/TS_TriggerDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The type decides which error the aim gets: the light soldier's forward error comes from two
// extra draws, the heavy soldier's from the common six.
constexpr std::uint64_t c_heavySoldier = 0x1000;
constexpr std::uint64_t c_lightSoldier = 0x400;

// A creature of a type whose body is the given actor, placed at a position with a velocity.
class Body : public gmCreatureBase {
 public:
  Body(std::uint64_t type, gmActorBase& actor) : gmCreatureBase(nullptr, type) { SetActor(&actor); }
  // The actor is declared before its Body in the tests and so outlives it; the link is cut before
  // the base destructor runs.
  ~Body() override { SetActor(nullptr); }
  // Gives the creature its velocity through its motion, from two positions one second apart. For
  // position (0, 0, 10) and velocity (5, 0, 10) the actor stands first at (-5, 0, 0), then at (0,
  // 0, 10): a move of (5, 0, 10) in 1 s. The actor must already be set.
  void Place(const mlVector3D& position, const mlVector3D& velocity) {
    GetActor()->SetPosition(position - velocity);
    GetMotion()->Update(this, 1.0f);
    GetActor()->SetPosition(position);
    GetMotion()->Update(this, 1.0f);
  }
};

// A body with a bare node of its own, which keeps its place, aimed at where it stands.
class PlacedBody : public gmActorBase {
 public:
  PlacedBody() { SetAnimationActor(new anAnimationActor()); }
  int GetTargetPositionCount() const override { return 1; }
  bool GetTargetPosition(int index, mlVector3D& out) const override {
    // There is one target point, index 0; for another index the output stays untouched.
    if (index != 0) return false;
    out = GetPosition();
    return true;
  }
};

// A robot's body over a bare node its owner keeps in place of its own model.
class RobotBody : public gmMorphonActor {
 public:
  // The member initialiser of m_node runs before this body, so the node already exists here.
  RobotBody() : gmMorphonActor(0) { SetAnimationActor(m_node.get()); }
  // Aimed at where the node stands.
  bool GetTargetPosition(int, mlVector3D& out) const override {
    out = GetPosition();
    return true;
  }

 private:
  std::unique_ptr<anAnimationActor> m_node = std::make_unique<anAnimationActor>();
};

// The ground every query finds, and the points asked about.
gmActorInterestPointInfo::Ground s_ground;
// Keeps the points in the order asked, so that a test can tell under which point the ground was
// sought.
std::vector<mlVector3D> s_queries;
gmActorInterestPointInfo::Ground TestGround(const mlVector3D& point) {
  s_queries.push_back(point);
  return s_ground;
}

// The game's generator, stepped as the aim steps it.
struct Draws {
  std::uint32_t seed;
  // Steps the seed modulo 2^32 and maps its upper 16 bits onto lo to lo + range: with (-1, 2),
  // upper bits of 0 give -1 and 65535 gives 1. The multiplier, the increment and the order of the
  // calls must match the aim's own, or the predicted errors drift from the real ones.
  float Next(float lo, float range) {
    seed = seed * 1664525u + 1013904223u;
    return lo + range * static_cast<float>(seed >> 16) * (1.0f / 65535.0f);
  }
};

class AimPrediction : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedSeed = gmSoundRandom::OwnSeed();
    // A fixed seed makes the errors the same on each run; the test of the still target needs this
    // for its bound on the height error.
    gmSoundRandom::OwnSeed() = 4242;
    gmActorInterestPointInfo::SetGroundQuery(TestGround);
    // The robot's body is made of its character's figure.
    anAnimationManager::Startup(500, 50, 50);
    // The figures need the animation manager running, hence loading after its startup and
    // releasing before its shutdown.
    m_robots.Load();
    s_ground = {};
    s_queries.clear();
  }
  void TearDown() override {
    gmActorInterestPointInfo::SetGroundQuery(nullptr);
    gmSoundRandom::OwnSeed() = m_savedSeed;
    m_robots.Release();
    anAnimationManager::Shutdown();
  }
  // An info aimed by `shooter` at `target`, fired at `speed`.
  static void Aim(gmActorInterestPointInfo& info, gmCreatureBase& shooter, gmCreatureBase& target, float speed) {
    // Only hands over the inputs; the aim is worked out by the Update that the test calls
    // afterwards.
    info.SetShooter(&shooter);
    info.SetProjectileSpeed(speed);
    info.SetInterest(&target);
  }

  std::uint32_t m_savedSeed = 0;
  ts::RobotFigures m_robots;
};

// The scale is distance / error distance, at most 1, then halved. At 10 it is 10 / 100 / 2 = 0.05;
// at 200 the ratio 2 is cut to 1, which leaves 0.5.
TEST_F(AimPrediction, AStillTargetIsMissedAroundTheLineOfFireLessWhenNear) {
  struct Case {
    float distance;
    float scale;  // the distance's share of the error distance (at most 1), halved for a still target
  };
  for (const Case& k : {Case{10.0f, 0.05f}, Case{200.0f, 0.5f}}) {
    PlacedBody shooterBody, robotBody;
    Body shooter(c_heavySoldier, shooterBody);
    Body robot(gmCreatureBase::c_playerType, robotBody);
    shooter.Place(mlVector3D(k.distance, 0.0f, 50.0f), mlVector3DZero);
    robot.Place(mlVector3D(0.0f, 0.0f, 50.0f), mlVector3DZero);
    gmActorInterestPointInfo info;
    EXPECT_EQ(info.GetPredictionError().x, 10.0f);
    EXPECT_EQ(info.GetErrorDistance(), 100.0f);
    Aim(info, shooter, robot, 40.0f);
    // Taken before Update, and again for each case, since the seed runs on from one case to the
    // next.
    Draws draws{gmSoundRandom::OwnSeed()};
    info.Update();
    float r[6];
    for (float& value : r) value = draws.Next(-1.0f, 2.0f);
    // Two draws three apart are averaged per axis, which favours small errors. At scale 0.5 the
    // height (a) and sideways (b) errors stay within 2.5 and the one along the line of fire (c)
    // within 5.
    const float a = (r[0] + r[3]) * 0.5f * 5.0f * k.scale;
    const float b = (r[1] + r[4]) * 0.5f * 5.0f * k.scale;
    const float c = (r[2] + r[5]) * 0.5f * 10.0f * k.scale;
    // Along the line to the shooter (+X), sideways (+Y) and up.
    EXPECT_NEAR(info.GetInterestPosition().x, c, 1e-4f) << k.distance;
    EXPECT_NEAR(info.GetInterestPosition().y, b, 1e-4f) << k.distance;
    EXPECT_NEAR(info.GetInterestPosition().z, 51.0f, 1e-4f) << "no ground: never below the target + 1";
    // Explains the 51 above: with a height error below 1, 50 + a lies under the least height 50 +
    // 1, so that least height wins.
    EXPECT_LT(a, 1.0f);
  }
}

// The forward error averages two draws from -0.1 to 1, so at scale 0.5 it runs from -0.5 to 5.
// Positive X points to the shooter: the aim mostly falls short of the target.
TEST_F(AimPrediction, LightSoldiersErrMostlyForward) {
  PlacedBody shooterBody, robotBody;
  Body shooter(c_lightSoldier, shooterBody);
  Body robot(gmCreatureBase::c_playerType, robotBody);
  shooter.Place(mlVector3D(200.0f, 0.0f, 0.0f), mlVector3DZero);
  robot.Place(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3DZero);
  gmActorInterestPointInfo info;
  Aim(info, shooter, robot, 40.0f);
  Draws draws{gmSoundRandom::OwnSeed()};
  info.Update();
  // The six common draws are made for a light soldier too; they are skipped here to reach the
  // seventh and eighth.
  for (int i = 0; i < 6; ++i) draws.Next(-1.0f, 2.0f);
  const float first = draws.Next(-0.1f, 1.1f);
  const float second = draws.Next(-0.1f, 1.1f);
  EXPECT_NEAR(info.GetInterestPosition().x, (first + second) * 0.5f * 10.0f * 0.5f, 1e-4f);
}

// In the jump and fall states the height follows tp.z + tv.z * t + g * t * t / 2, with one and a
// half times the static gravity. In state 0 the same motion is ignored in height and the aim is 0
// + 1 = 1, while X is led by tv.x * t in all three cases.
TEST_F(AimPrediction, AJumpLandingAfterTheMeetingFollowsItsParabola) {
  PlacedBody shooterBody;
  RobotBody robotBody;
  Body shooter(c_heavySoldier, shooterBody);
  Body robot(gmCreatureBase::c_playerType, robotBody);
  const mlVector3D tp(0.0f, 0.0f, 10.0f), tv(5.0f, 0.0f, 10.0f), sp(10.0f, 0.0f, 10.0f);
  shooter.Place(sp, mlVector3DZero);
  robot.Place(tp, tv);
  s_ground = {0.0f, true};
  const float g = 1.5f * gmMetaGame::GetStaticData()->GetHeliantStaticData(0)->m_gravity;
  const float t = utPredictCollisionTime(sp, mlVector3DZero, tp, tv, 100.0f);
  ASSERT_GT(t, 0.0f);
  // The root is the time at which the parabola from height 10 returns to the ground at 0; a
  // meeting after it would not test the flight.
  ASSERT_LT(t, utQuadraticFormula_FindLowestPositiveRoot(0.5f * g, tv.z, tp.z)) << "still in the air then";

  struct Case {
    int state;
    float z;
  };
  for (const Case& k : {Case{gmMorphonActor::State_Jump, tp.z + tv.z * t + 0.5f * g * t * t},
                        Case{gmMorphonActor::State_Fall, tp.z + tv.z * t + 0.5f * g * t * t},
                        Case{0, 1.0f}}) {
    robotBody.SetState(k.state);
    gmActorInterestPointInfo info;
    // Without error the result depends on the lead alone and can be compared closely.
    info.SetPredictionError(mlVector3DZero);
    Aim(info, shooter, robot, 100.0f);
    info.Update();
    EXPECT_NEAR(info.GetInterestPosition().x, tv.x * t, 1e-4f) << k.state;
    EXPECT_NEAR(info.GetInterestPosition().z, k.z, 1e-3f) << k.state << ": on the ground the aim is the ground + 1";
  }
}

// In the dash state the aim stays on the robot's own place although it moves at 40, and the
// creature's velocity must not be changed to get that. A second Update of the same info in state 0
// leads again, so the state is read at each Update.
TEST_F(AimPrediction, ADashingRobotIsNotLedAndItsOwnVelocityStays) {
  PlacedBody shooterBody;
  RobotBody robotBody;
  Body shooter(c_heavySoldier, shooterBody);
  Body robot(gmCreatureBase::c_playerType, robotBody);
  shooter.Place(mlVector3D(30.0f, 0.0f, 0.0f), mlVector3DZero);
  robot.Place(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 40.0f, 0.0f));
  robotBody.SetState(gmMorphonActor::State_Dash);
  gmActorInterestPointInfo info;
  info.SetPredictionError(mlVector3DZero);
  Aim(info, shooter, robot, 60.0f);
  info.Update();
  EXPECT_NEAR(info.GetInterestPosition().y, 0.0f, 1e-5f);
  EXPECT_EQ(robot.GetVelocity().y, 40.0f);

  robotBody.SetState(0);
  info.Update();
  EXPECT_GT(info.GetInterestPosition().y, 2.0f) << "led, at no more than the run speed";
}

// The shot needs about 50 / 40 = 1.25 s, in which the target moves some 10 along Y. The recorded
// query therefore shows clearly whether the ground was sought under the led point or under the
// target at Y = 0.
TEST_F(AimPrediction, InAnExclusionZoneTheGroundIsTakenUnderTheTarget) {
  PlacedBody shooterBody, targetBody;
  Body shooter(c_heavySoldier, shooterBody);
  Body target(c_heavySoldier, targetBody);
  shooter.Place(mlVector3D(50.0f, 0.0f, 0.0f), mlVector3DZero);
  target.Place(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 8.0f, 0.0f));
  gmActorInterestPointInfo info;
  info.SetPredictionError(mlVector3DZero);
  Aim(info, shooter, target, 40.0f);
  info.Update();
  ASSERT_EQ(s_queries.size(), 1u);
  EXPECT_GT(s_queries[0].y, 1.0f) << "outside a zone: under the led point";

  // The level's zones: a box round the target.
  ts::TriggerDatabaseRoot files;
  files.Write("", gmAimPredictionExclusionZoneManager::c_databaseName,
              {{"TriggerObject", {{"Radii", "1 1 1"}, {"ProximityType", "2"}}}});
  // The database exists only while an info lives, so this load has to come after the info is made.
  ASSERT_TRUE(gmAimPredictionExclusionZoneManager::GetDatabase()->Load(
      gmAimPredictionExclusionZoneManager::c_databaseName, ""));
  // Drops the first Update's query, so that index 0 below is the one made inside the zone.
  s_queries.clear();
  info.Update();
  ASSERT_EQ(s_queries.size(), 1u);
  EXPECT_EQ(s_queries[0].y, 0.0f);
}

// The ground at 5 lies above the target at 0, so the least height is 5 + 1 = 6. The seed runs on
// between the rounds, which tries twenty different errors.
TEST_F(AimPrediction, TheAimNeverLiesLessThanOneAboveTheGroundFound) {
  PlacedBody shooterBody, targetBody;
  Body shooter(c_heavySoldier, shooterBody);
  Body target(c_heavySoldier, targetBody);
  shooter.Place(mlVector3D(300.0f, 0.0f, 0.0f), mlVector3DZero);
  target.Place(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3DZero);
  s_ground = {5.0f, true};
  for (int i = 0; i < 20; ++i) {
    gmActorInterestPointInfo info;
    Aim(info, shooter, target, 40.0f);
    info.Update();
    EXPECT_GE(info.GetInterestPosition().z, 6.0f) << i;
  }
}

// The distance is 0, so the error's scale is 0 too, and the missing line of fire must not spoil
// the position: X and Y are exact, and Z is the target's 0 + 1.
TEST_F(AimPrediction, AShooterOnItsStillTargetAddsNoError) {
  PlacedBody shooterBody, targetBody;
  Body shooter(c_heavySoldier, shooterBody);
  Body target(c_heavySoldier, targetBody);
  shooter.Place(mlVector3D(3.0f, 4.0f, 0.0f), mlVector3DZero);
  target.Place(mlVector3D(3.0f, 4.0f, 0.0f), mlVector3DZero);
  gmActorInterestPointInfo info;
  Aim(info, shooter, target, 40.0f);
  info.Update();
  EXPECT_EQ(info.GetInterestPosition().x, 3.0f);
  EXPECT_EQ(info.GetInterestPosition().y, 4.0f);
  EXPECT_EQ(info.GetInterestPosition().z, 1.0f);
}

TEST_F(AimPrediction, DifficultyScalesBelowAHundredthBecomeAHundredth) {
  // This is the game's shared static data, so the saved copy has to be put back before the test
  // ends. The checks in between are EXPECTs, which do not leave the test early.
  auto* difficulty = const_cast<gmMetaGameDifficultyData*>(gmMetaGame::GetStaticData()->GetDifficultyData(0));
  const gmMetaGameDifficultyData saved = *difficulty;
  difficulty->m_hitPredictionErrorScale = 0.0f;
  difficulty->m_hitPredictionErrorDistanceMaxScale = -3.0f;
  {
    gmActorInterestPointInfo info;
    EXPECT_EQ(gmActorInterestPointInfo::GetPredictionErrorDifficultyScale(), 0.01f);
    EXPECT_EQ(gmActorInterestPointInfo::GetPredictionErrorDistanceMaxDifficultyScale(), 0.01f);
    // 100 * 0.01 = 1, and below it 10 * 0.01 = 0.1: both the zero and the negative scale end at
    // the same lower bound.
    EXPECT_FLOAT_EQ(info.GetErrorDistance(), 1.0f);
    EXPECT_FLOAT_EQ(info.GetPredictionError().x, 0.1f);
  }
  *difficulty = saved;
}

// The infos count their references to one database: two infos give 2, and it is gone once both are
// destroyed.
TEST_F(AimPrediction, TheExclusionZonesLiveWhileAnInfoDoes) {
  EXPECT_EQ(gmAimPredictionExclusionZoneManager::GetDatabase(), nullptr);
  {
    gmActorInterestPointInfo first;
    gmActorInterestPointInfo second;
    EXPECT_EQ(gmAimPredictionExclusionZoneManager::GetReferenceCount(), 2);
    EXPECT_NE(gmAimPredictionExclusionZoneManager::GetDatabase(), nullptr);
  }
  EXPECT_EQ(gmAimPredictionExclusionZoneManager::GetDatabase(), nullptr);
}

// A creature without an actor offers no point to aim at, so Update drops it and the kind becomes
// none.
TEST_F(AimPrediction, ATargetWithoutTargetPointsClearsTheInterest) {
  PlacedBody shooterBody;
  Body shooter(c_heavySoldier, shooterBody);
  gmCreatureBase bodiless(nullptr, c_heavySoldier);
  gmActorInterestPointInfo info;
  Aim(info, shooter, bodiless, 40.0f);
  info.Update();
  EXPECT_EQ(info.GetKind(), gmActorInterestPointInfo::Kind_None);
  // The cleared info takes a plain point next. The direction keeps its length, 10 and not 1, and
  // straight up is a pitch of minus a quarter turn.
  info.SetInterest(mlVector3D(0.0f, 0.0f, 10.0f));
  info.Update();
  EXPECT_EQ(info.GetDirection().z, 10.0f);
  EXPECT_NEAR(info.GetAngles().y, -1.5707963f, 1e-5f);
}

}  // namespace
