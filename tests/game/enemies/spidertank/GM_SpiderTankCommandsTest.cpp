// The spider tank's heavy-gun shot and walk on the tank model made in code, another tank as the enemy: when
// the gun fires and is let go, the clip's end clearing the big-shot timer, a refused start changing nothing,
// and the walk along a straight path (the target ignored, no velocity reported, the walk clip's weight the
// speed over the shared top speed).
#include "game/enemies/spidertank/GM_SpiderTankAttack.h"
#include "game/enemies/spidertank/GM_SpiderTankMove.h"

#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "tests/game/enemies/spidertank/TS_SpiderTank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace spiderTankCommandsTest {

using T = gmActorSpiderTank;
constexpr float c_dt = 1.0f / 30.0f;

class SpiderTankCommands : public tsSpiderTank::Fixture {
 protected:
  // A tank that may shoot: the enemy 40 ahead, seen, the turret on it.
  T& Shooter() {
    T& tank = MakeTank();
    Enemy(tank, mlVector3D(40.0f, 0.0f, 0.0f));
    tank.SetTurretYawError(0.0f);
    return tank;
  }
  static std::vector<std::string>& GunCalls(T& tank) { return tank.GetHeavyGun()->GetWeapon()->calls; }
  // Calls that are `what` or begin with it and a space ("UnFire 0.0").
  static int Count(const std::vector<std::string>& calls, const char* what) {
    const std::string w(what);
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&w](const std::string& c) {
      return c == w || c.rfind(w + " ", 0) == 0;
    }));
  }
};

TEST_F(SpiderTankCommands, TheHeavyGunFiresAfterItsTimeIsLetGoInTheReleaseWindowAndTheClipsEndClearsTheTimer) {
  for (const bool fireFails : {false, true}) {
    SCOPED_TRACE(fireFails);
    T& tank = Shooter();
    gmSpiderTankAttack& attack = *tank.GetSpiderTankAttack();
    tank.GetHeavyGun()->GetWeapon()->fireResult = !fireFails;
    tank.SetBigShotTimer(9.0f);
    ASSERT_TRUE(attack.Start());
    EXPECT_TRUE(attack.IsActive());
    EXPECT_FALSE(attack.IsMoving());
    EXPECT_EQ(tank.GetActiveCommand(), &attack);
    const anAnimationController& shoot = *tank.GetController(T::Anim_Shoot);
    float firedAt = -1.0f;
    float releasedAt = -1.0f;
    int frames = 0;
    while (attack.IsActive() && frames++ < 400) {
      const float before = shoot.GetTime();
      Frame(tank, c_dt);
      if (attack.HasFired() && firedAt < 0.0f) firedAt = shoot.GetTime();
      if (attack.IsReleased() && releasedAt < 0.0f) releasedAt = shoot.GetTime();
      EXPECT_FALSE(attack.IsMoving());
      if (attack.IsActive()) EXPECT_GE(shoot.GetTime(), before);
    }
    ASSERT_FALSE(attack.IsActive());
    EXPECT_GT(firedAt, 1.06f);
    EXPECT_LT(firedAt, 1.06f + 2 * c_dt);
    if (fireFails) {
      EXPECT_EQ(releasedAt, firedAt) << "a failed shot is let go at once";
      EXPECT_EQ(Count(GunCalls(tank), "UnFire"), 0);
    } else {
      EXPECT_GT(releasedAt, 2.45f);
      EXPECT_LT(releasedAt, 2.65f);
      EXPECT_EQ(Count(GunCalls(tank), "UnFire"), 1);
    }
    EXPECT_EQ(Count(GunCalls(tank), "Fire"), 1);
    EXPECT_GE(Count(GunCalls(tank), "Reset"), 1);
    EXPECT_FALSE(shoot.IsPlaying());
    // Cleared by the clip's end; the frame's own time was added after.
    EXPECT_LE(tank.GetBigShotTimer(), c_dt + 1e-6f);
  }
}

TEST_F(SpiderTankCommands, AShotThatMayNotStartChangesNothing) {
  T& tank = Shooter();
  tank.SetTurretYawError(0.6f);
  gmSpiderTankAttack& attack = *tank.GetSpiderTankAttack();
  const mlQuaternion facing = tank.GetOrientation();
  EXPECT_FALSE(attack.Start());
  EXPECT_FALSE(attack.IsActive());
  EXPECT_FALSE(tank.GetController(T::Anim_Shoot)->IsPlaying());
  EXPECT_EQ(tank.GetOrientation().w, facing.w);
}

TEST_F(SpiderTankCommands, AShotStartsByTurningTheSideNearestTheEnemyToTheFront) {
  T& tank = MakeTank();
  Enemy(tank, mlVector3D(0.0f, -40.0f, 0.0f));
  tank.SetTurretYawError(0.0f);
  ASSERT_TRUE(tank.GetSpiderTankAttack()->Start());
  const mlVector3D x = tank.GetOrientation().TransformVectorX();
  EXPECT_NEAR(x.y, -1.0f, 1e-4f);
}

TEST_F(SpiderTankCommands, ASnappedShotStaysActiveUntilItsNextUpdateAndTheClipsEndStillClearsTheTimer) {
  T& tank = Shooter();
  gmSpiderTankAttack& attack = *tank.GetSpiderTankAttack();
  tank.SetBigShotTimer(9.0f);
  ASSERT_TRUE(attack.Start());
  for (int i = 0; i < 10; ++i) Frame(tank, c_dt);
  attack.SnapStop();
  EXPECT_TRUE(attack.IsActive());
  attack.Update(c_dt);
  EXPECT_FALSE(attack.IsActive());
  EXPECT_FALSE(attack.HasFired()) << "stopped before the fire time: never fired";
  EXPECT_EQ(tank.GetBigShotTimer(), 0.0f);
}

TEST_F(SpiderTankCommands, TheWalkFollowsAStraightPathIgnoringTheTargetWithTheWalkWeightTheSpeedOverTheTopSpeed) {
  for (const bool alert : {false, true}) {
    SCOPED_TRACE(alert);
    T& tank = MakeTank();
    T& other = Enemy(tank, mlVector3D(-30.0f, 0.0f, 0.0f));
    tank.SetAlert(alert);
    gmSpiderTankMove& move = *tank.GetSpiderTankMove();
    utPathResult* path = utPathResult::GetPath(&Creature(tank));
    path->SetFake(tank.GetPosition(), mlVector3D(40.0f, 0.0f, 0.0f));
    // The target (the other tank, behind) is not looked at: the walk turns the body to its path.
    move.Start(path, other.GetAICreature());
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(move.IsMoving());
    EXPECT_TRUE(tank.GetController(T::Anim_Walk)->IsPlaying());
    EXPECT_EQ(move.GetMaxSpeed(), alert ? 8.4f : 6.0f);
    float greatest = 0.0f;
    for (int frame = 0; frame < 60 && move.IsActive(); ++frame) {
      Frame(tank, c_dt);
      EXPECT_EQ(move.CurrentVelocity().MagnitudeSquared(), 0.0f);
      if (!move.IsActive()) break;
      const float speed = move.GetSteering().speed;
      EXPECT_NEAR(tank.GetMoveAnimWeight(), speed / move.GetMaxSpeed(), 2e-3f) << frame;
      greatest = std::max(greatest, speed);
    }
    EXPECT_GT(tank.GetPosition().x, 1.0f) << "it walked along its path";
    EXPECT_GT(tank.GetOrientation().TransformVectorX().x, 0.99f) << "facing its path, not the target";
    EXPECT_GT(greatest, 0.0f);
    move.SnapStop();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(tank.GetController(T::Anim_Walk)->IsPlaying());
    path->Release();
  }
}

}  // namespace spiderTankCommandsTest
