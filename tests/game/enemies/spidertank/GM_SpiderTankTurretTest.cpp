// The spider tank's turret and guns on the tank model made in code, another tank as its enemy: the yaw step
// (full, or a fraction of it in the heavy gun's shot window far from the enemy), the pitch limits, the yaw
// error across the half-turn seam, the lasers' bursts and the tests before a heavy-gun shot.
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/enemies/spidertank/TS_SpiderTank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spiderTankTurretTest {

using T = gmActorSpiderTank;
// At this frame length the full step is 12 degrees, about 0.209 radians. The fixture passes the
// matching 360 to SetTuning, so the two must change together.
constexpr float c_dt = 1.0f / 30.0f;
// 360 degrees a second for one frame.
constexpr float c_fullStep = c_dt * 360.0f * 0.01745329f;

// The tests call the turret, burst and big-attack methods one by one instead of the tank's Update,
// so each result comes from the step under test alone. MakeTank without arguments puts the tank at
// the origin with no rotation, so +X is straight ahead and +Y is left.
class SpiderTankTurret : public tsSpiderTank::Fixture {
 protected:
  // Reads the turret node's own rotation, relative to its parent: z is the yaw, y the pitch
  // (positive down) and x the roll.
  static mlEulerAngles Turret(T& tank) { return mlEulerAnglesFromQuaternion(tank.GetTurretNode()->transform.GetRotation()); }
  // The enemy's point the turret aims at: its fulcrum, 2 lower.
  static float AimHeight(float enemyZ) { return enemyZ + c_fulcrumHeight - 2.0f; }
  // The turret's height over the tank at the origin.
  static constexpr float c_turretHeight = c_fulcrumHeight + 1.0f;
};

// The enemy's z works out at 3 whatever the fulcrum height, which puts the aimed point level with
// the turret, so only the yaw has to turn. The rows at 1.9 and 3.3 fall outside the shot window,
// those at 2.0 and 2.5 inside it.
TEST_F(SpiderTankTurret, TheYawTurnsAtTheFullStepExceptFarFromTheEnemyInTheShotWindow) {
  const struct {
    float distance;
    float shootTime;  // < 0: "Shoot" not playing
    float fraction;
  } cases[] = {
      {120.0f, 2.5f, 0.15f}, {12.0f, 2.5f, 1.0f}, {6.0f, 2.5f, 1.0f}, {240.0f, 2.0f, 0.1f},
      {120.0f, 1.9f, 1.0f},  {120.0f, 3.3f, 1.0f}, {120.0f, -1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " at " << c.shootTime);
    // A new tank for each row, so no turret rotation or clip time carries over from the row
    // before.
    T& tank = MakeTank();
    // Without the alert the turret would turn to its bind pose instead of the enemy.
    tank.SetAlert(true);
    // Square to the left, at the turret's height: the turret wants a quarter turn.
    Enemy(tank, mlVector3D(0.0f, c.distance, c_turretHeight + 2.0f - c_fulcrumHeight));
    if (c.shootTime >= 0.0f) {
      tank.GetController(T::Anim_Shoot)->SetPlaying(true);
      // No animation update follows, so the clip still stands at this time when the turret reads
      // it.
      tank.GetController(T::Anim_Shoot)->SetTime(c.shootTime);
    }
    tank.UpdateTurretDirection(c_dt);
    EXPECT_NEAR(Turret(tank).z, c.fraction * c_fullStep, 1e-3f);
    // The error is what remains after the step. In the first row the step is 0.15 x 0.209 = 0.031,
    // which leaves 1.571 - 0.031 = 1.539.
    EXPECT_NEAR(tank.GetTurretYawError(), mlHalfPi - c.fraction * c_fullStep, 1e-3f);
  }
}

TEST_F(SpiderTankTurret, ThePitchIsHeldBetweenMinus45AndPlus30Degrees) {
  const struct {
    float desired;  // degrees, positive down
    float held;
  } cases[] = {{40.0f, 30.0f}, {-60.0f, -45.0f}, {20.0f, 20.0f}, {-30.0f, -30.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desired);
    T& tank = MakeTank();
    tank.SetAlert(true);
    const float d = 50.0f;
    // Positive pitch is down, so the aimed point drops by d x tan: 40 degrees puts it about 42
    // below the turret, and -60 puts it about 87 above.
    const float aim = c_turretHeight - d * std::tan(c.desired * 0.01745329f);
    Enemy(tank, mlVector3D(d, 0.0f, aim - c_fulcrumHeight + 2.0f));
    // Three frames of the yaw's 12 degrees would reach only 36, so the -45 row also needs a pitch
    // that is not bound to that step.
    for (int i = 0; i < 3; ++i) tank.UpdateTurretDirection(c_dt);
    // (Within a degree: the angles go through the maths library's fast sine.)
    EXPECT_NEAR(Turret(tank).y, c.held * 0.01745329f, 0.0175f);
    EXPECT_NEAR(Turret(tank).x, 0.0f, 1e-5f) << "no roll";
  }
}

TEST_F(SpiderTankTurret, CalmTheTurretTurnsBackToItsBindPoseAtTheLimitedRate) {
  T& tank = MakeTank();
  tank.GetTurretNode()->transform.SetRotation(mlQuaternionFromEulerAngles(mlEulerAngles(0, 0, 1.0f)));
  tank.UpdateTurretDirection(c_dt);
  EXPECT_NEAR(Turret(tank).z, 1.0f - c_fullStep, 1e-3f);
  // About 0.79 radians are left, which takes four more steps. The remaining frames check that the
  // turret stays at zero and does not swing past it.
  for (int i = 0; i < 10; ++i) tank.UpdateTurretDirection(c_dt);
  EXPECT_NEAR(Turret(tank).z, 0.0f, 1e-3f);
  EXPECT_NEAR(tank.GetTurretYawError(), 0.0f, 1e-3f);
}

TEST_F(SpiderTankTurret, EqualYawsEitherSideOfTheHalfTurnSeamDifferByNothing) {
  // The turret looks just left of straight behind; the enemy lies just right of it.
  T& tank = MakeTank();
  tank.SetAlert(true);
  tank.GetTurretNode()->transform.SetRotation(mlQuaternionFromEulerAngles(mlEulerAngles(0, 0, 3.13f)));
  // The enemy's bearing is about -3.137, only 0.017 from 3.13 across the seam. A plain subtraction
  // would give a size of about 6.27.
  Enemy(tank, mlVector3D(-60.0f, -0.3f, c_turretHeight + 2.0f - c_fulcrumHeight));
  tank.UpdateTurretDirection(c_dt);
  EXPECT_LT(tank.GetTurretYawError(), 0.02f);
}

TEST_F(SpiderTankTurret, ABurstAlternatesRightAndLeftThenWaitsTheInterval) {
  T& tank = MakeTank();
  tank.SetAlert(true);
  Enemy(tank, mlVector3D(40.0f, 0.0f, 0.0f));
  // The fixture's guns reach 80. With a shorter range no shot would come and the loop below would
  // prove nothing.
  ASSERT_GT(tank.GetRightLaser()->GetWeaponRange(), 40.0f);
  anAnimationController& loop = *tank.GetController(T::Anim_RapidShot);
  std::vector<float> shotTimes;
  float now = 0.0f;
  int count = 0;
  bool restarted = false;
  // The limit of 200 frames, about 6.7 seconds, makes a burst that never ends fail the test
  // instead of hanging it.
  for (int frame = 0; frame < 200 && !restarted; ++frame) {
    tank.GetAnimationActor()->UpdateAnimation(c_dt);
    now += c_dt;
    tank.UpdateTurretDirection(c_dt);
    tank.UpdateLightBurstAttack(c_dt);
    // The count goes 1, 2 and then back to 0 with the third shot, so a change in it marks a shot
    // and the return to 0 marks the end of the burst.
    if (tank.GetLightBurstShotCount() != count || (count == 2 && tank.GetLightBurstShotCount() == 0)) {
      // These are positions within the looping clip, not elapsed times, so the third can be
      // smaller than the second.
      shotTimes.push_back(loop.GetTime());
      count = tank.GetLightBurstShotCount();
      if (count == 0) restarted = true;
    }
  }
  ASSERT_TRUE(restarted);
  ASSERT_EQ(shotTimes.size(), 3u);
  // Right on the 0.01 s trigger, left on the 0.24 s one, right again.
  EXPECT_LT(shotTimes[0], 0.24f);
  EXPECT_GE(shotTimes[1], 0.24f);
  EXPECT_LT(shotTimes[2], 0.24f);
  EXPECT_EQ(tank.GetLightBurstTimer(), 0.0f);
  EXPECT_TRUE(loop.IsPaused());
  // Inside the interval nothing more is fired.
  for (int frame = 0; frame < 40; ++frame) {
    tank.GetAnimationActor()->UpdateAnimation(c_dt);
    tank.UpdateLightBurstAttack(c_dt);
    // The 40 frames last 1.33 seconds, short of the 1.5 given to SetTuning. A new shot would lift
    // the count above 0.
    EXPECT_EQ(tank.GetLightBurstShotCount(), 0);
  }
}

TEST_F(SpiderTankTurret, NoBurstWithTheTurretOffOrTheEnemyOutOfSightOrRange) {
  const struct {
    const char* what;
    float yawError;
    bool sees;
    int awareness;
    float distance;
    bool fires;
  } cases[] = {
      {"all well", 0.0f, true, 1, 40.0f, true},
      {"turret 20 degrees off", 0.3490659f, true, 1, 40.0f, false},
      {"not seen, but known", 0.0f, false, 4, 40.0f, true},
      {"not seen, lost", 0.0f, false, 2, 40.0f, false},
      {"out of range", 0.0f, true, 1, 10000.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    T& tank = MakeTank();
    tank.SetAlert(true);
    Enemy(tank, mlVector3D(c.distance, 0.0f, 0.0f));
    gmKnowledgeModel& knows = Knows(tank);
    knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, c.sees);
    // Puts the last sighting far in the past, so that a recent glimpse cannot stand in for the
    // sight flag.
    knows.m_lastSeenTime = -1000.0f;
    knows.SetAttentionLevel(c.awareness);
    int fired = 0;
    for (int frame = 0; frame < 90; ++frame) {
      tank.GetAnimationActor()->UpdateAnimation(c_dt);
      // Set again each frame in place of UpdateTurretDirection, which would work out an error of
      // its own.
      tank.SetTurretYawError(c.yawError);
      tank.UpdateLightBurstAttack(c_dt);
      // The highest count is kept because the count falls back to 0 when a burst ends.
      fired = std::max(fired, tank.GetLightBurstShotCount());
    }
    EXPECT_EQ(fired > 0, c.fires);
  }
}

TEST_F(SpiderTankTurret, TheBigAttackNeedsDistanceASideToTheEnemyTheTurretOnItAndSight) {
  const struct {
    const char* what;
    float distance;
    float angle;  // of the enemy from the body's +X, degrees
    float yawError;
    bool shooting;
    bool sees;
    bool can;
  } cases[] = {
      {"all met", 30.0f, 0.0f, 0.0f, false, true, true},
      {"24.9 away", 24.9f, 0.0f, 0.0f, false, true, false},
      {"25 away", 25.0f, 0.0f, 0.0f, false, true, true},
      {"25 degrees off an axis", 40.0f, 25.0f, 0.0f, false, true, true},
      {"26 degrees off an axis", 40.0f, 26.0f, 0.0f, false, true, false},
      {"44 degrees off: 46 off the side", 40.0f, 44.0f, 0.0f, false, true, false},
      {"70 degrees off: 20 off the left side", 40.0f, 70.0f, 0.0f, false, true, true},
      {"behind", 40.0f, 180.0f, 0.0f, false, true, true},
      {"turret 31 degrees off", 40.0f, 0.0f, 0.541f, false, true, false},
      {"turret 29 degrees off", 40.0f, 0.0f, 0.506f, false, true, true},
      {"shooting already", 40.0f, 0.0f, 0.0f, true, true, false},
      {"not seen", 40.0f, 0.0f, 0.0f, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    T& tank = MakeTank();
    const float a = c.angle * 0.01745329f;
    Enemy(tank, mlVector3D(c.distance * std::cos(a), c.distance * std::sin(a), 0.0f));
    // The limit includes 25 itself, so the square is written exactly. Rounding in the measured
    // distance could otherwise tip this row either way.
    if (c.distance == 25.0f) Knows(tank).m_distanceToEnemySq = 625.0f;
    Knows(tank).SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, c.sees);
    Knows(tank).m_lastSeenTime = -1000.0f;
    // The two turret rows, 0.541 and 0.506 radians, are 31 and 29 degrees, one on each side of the
    // limit.
    tank.SetTurretYawError(c.yawError);
    if (c.shooting) tank.StartAnim(T::Anim_Shoot, 1.0f, false);
    EXPECT_EQ(tank.CanStartBigAttack(), c.can);
  }
}

TEST_F(SpiderTankTurret, NoBigAttackWithin3SecondsOfThePlayersRagdoll) {
  auto robot = std::make_unique<gmMorphonCreature>(nullptr);
  // The plain pointer is taken before the move, because the player manager holds the creature from
  // then on.
  gmMorphonCreature* player = robot.get();
  gmPlayerManager::SetPlayer(std::move(robot));
  T& tank = MakeTank();
  gmKnowledgeModel& knows = Knows(tank);
  knows.m_enemyInterest = player;
  knows.SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
  knows.SetAttentionLevel(gmKnowledgeModel::Awareness_Aware);
  knows.m_distanceToEnemySq = 900.0f;
  EXPECT_TRUE(tank.CanStartBigAttack()) << "never thrown";
  player->SetState(gmKnowledgeModel::c_robotRagdollState);
  // The update runs while the ragdoll state is set, so the player registers it before the state
  // goes back to 0.
  player->Update(0.1f);
  player->SetState(0);
  player->Update(2.9f);
  EXPECT_FALSE(tank.CanStartBigAttack()) << player->GetTimeSinceRagdoll();
  // This makes 3.1 seconds since the state was left, just past the wait.
  player->Update(0.2f);
  EXPECT_TRUE(tank.CanStartBigAttack()) << player->GetTimeSinceRagdoll();
  // A tank not mindful of its target does not wait.
  player->SetState(gmKnowledgeModel::c_robotRagdollState);
  player->Update(0.1f);
  knows.SetAttentionLevel(gmKnowledgeModel::Awareness_Unaware);
  EXPECT_TRUE(tank.CanStartBigAttack());
  // The tank lives until the fixture is torn down, so its pointer to the player is dropped before
  // the manager is cleared.
  knows.m_enemyInterest = nullptr;
  gmPlayerManager::Clear();
}

TEST_F(SpiderTankTurret, TheCardinalErrorIsTheAngleToTheNearestOfTheBodysFourAxes) {
  const float angles[] = {0.0f, 10.0f, 25.0f, 45.0f, 60.0f, 100.0f, 170.0f, -35.0f, -135.0f};
  for (const float deg : angles) {
    SCOPED_TRACE(deg);
    T& tank = MakeTank(mlVector3D(3, 4, 0), mlQuaternion(0.92387953f, 0.0f, 0.0f, 0.38268343f));  // turned 45 degrees
    // The body's own 45 degrees are added, so the listed angle is measured from its X axis and not
    // the world's.
    const float a = (deg + 45.0f) * 0.01745329f;
    Enemy(tank, mlVector3D(3 + 50 * std::cos(a), 4 + 50 * std::sin(a), 7.0f));
    // Folds the angle onto the nearest axis: 170 leaves 80, which becomes 10, while -135 leaves
    // 45, the largest error there can be.
    float off = std::fmod(std::fabs(deg), 90.0f);
    if (off > 45.0f) off = 90.0f - off;
    EXPECT_NEAR(tank.CardinalDirectionError(), off * 0.01745329f, 2e-3f);
  }
}

}  // namespace spiderTankTurretTest
