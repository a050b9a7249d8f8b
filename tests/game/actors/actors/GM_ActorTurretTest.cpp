// The turret bodies without a level: the turn's step on each axis (limited to the turn speed times the frame
// time, an error under 0.01 left alone, on target only with both errors under 0.01), the look-at that faces
// along X for a target on the pivot, firing by slot (an empty slot fires nothing; only the main gun restarts
// the recoil), and a destroyed turret's one blast and its death: marked dead 0.25 s later without a death
// command, playing its death command (never marked by the timer) with one.
#include "game/actors/actors/GM_ActorTurretBase.h"
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/actors/GM_TurretTraits.h"

#include "foundation/maths/ML_Transform.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/explosions/GM_ExplosionObject.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "tests/game/weapons/TS_DamageVictims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace turretTest {

using T = gmActorTurretBase;

TEST(TurretTurn, EachAxisStepsAtMostTheTurnAndAnErrorUnderTheDeadZoneIsLeftAlone) {
  struct Case {
    const char* name;
    float facingYaw, facingPitch, desiredYaw, desiredPitch, maxStep;
    float yawStep, pitchStep;
    bool onTarget;
  };
  // An error of 0.01 is not under the dead zone, so it is turned, while 0.009 is ignored. From yaw
  // 3.0 to -3.0 the plain difference is -6.0, but the short way is 2 pi - 6.0, about +0.283,
  // limited to +0.1. On target is judged by what is left after the step: an error of 0.05 within a
  // step of 0.1 leaves nothing, while a pitch error of 0.5 still leaves 0.4.
  const Case cases[] = {
      {"BothFarBothLimited", 0.0f, 0.0f, 1.0f, -1.0f, 0.1f, 0.1f, -0.1f, false},
      {"YawOnlyPitchUnderTheDeadZone", 0.0f, 0.0f, 1.0f, 0.009f, 0.1f, 0.1f, 0.0f, false},
      {"BothUnderTheDeadZone", 0.5f, 0.2f, 0.505f, 0.195f, 0.1f, 0.0f, 0.0f, true},
      {"ExactlyTheDeadZoneTurns", 0.0f, 0.0f, 0.01f, 0.0f, 0.1f, 0.01f, 0.0f, true},
      {"CloseEnoughToFinishInOneStep", 0.0f, 0.0f, 0.05f, 0.04f, 0.1f, 0.05f, 0.04f, true},
      {"TheShortWayRound", 3.0f, 0.0f, -3.0f, 0.0f, 0.1f, 0.1f, 0.0f, false},
      {"FinishingOneAxisLeavesTheOtherOff", 0.0f, 0.0f, 0.05f, 0.5f, 0.1f, 0.05f, 0.1f, false},
  };
  for (const Case& c : cases) {
    // The angles go in as roll, pitch, yaw, so yaw is the last argument, and the z of a turret's
    // facing is its yaw.
    const T::TurnStep step = T::StepTowards(mlEulerAngles(0.0f, c.facingPitch, c.facingYaw),
                                            mlEulerAngles(0.0f, c.desiredPitch, c.desiredYaw), c.maxStep);
    EXPECT_NEAR(step.yawStep, c.yawStep, 1e-4f) << c.name;
    EXPECT_NEAR(step.pitchStep, c.pitchStep, 1e-4f) << c.name;
    EXPECT_EQ(step.onTarget, c.onTarget) << c.name;
  }
}

// A gun that is always ready and always fires, counting what it is asked.
class ReadyGun : public gmActorWeapon {
 public:
  using gmActorWeapon::gmActorWeapon;
  bool IsReadyToFire() override { return ready; }
  // Copies the case's point into the base's m_target, so a case steers the turret by setting
  // target alone.
  void CalculateTarget() override { m_target = target; }
  // Left empty so that the muzzle's direction cannot replace the case's target.
  void AimWhereMuzzleIsPointed() override {}
  // Counts only the calls that get this far, which lets a case tell a shot refused beforehand from
  // one that was fired.
  bool Fire(const mlVector3D&) override {
    ++fired;
    return true;
  }
  bool ready = true;
  mlVector3D target = mlVector3DZero;
  int fired = 0;
};

// A plain turret body whose slots hold the test's guns (slot 1 only when asked).
class TestTurret : public gmActorTurretBase {
 public:
  explicit TestTurret(bool second) : gmActorTurretBase(nullptr), m_second(second) {}
  // The pointers stay null until this has run, so a case calls Startup before it touches main or
  // second.
  void SetupWeapons() override {
    main = new ReadyGun(this);
    SetWeapon(Weapon_Main, main);
    if (m_second) {
      second = new ReadyGun(this);
      SetWeapon(Weapon_Second, second);
    }
  }
  ReadyGun* main = nullptr;
  ReadyGun* second = nullptr;

 private:
  bool m_second;
};

TEST(TurretFire, OnlyTheMainGunRestartsTheRecoilAndAnEmptyOrUnreadySlotFiresNothing) {
  TestTurret turret(false);
  turret.Startup();
  EXPECT_FALSE(turret.FireWeapon(T::Weapon_Second)) << "empty slot";
  // An index outside the slots must be refused just like an empty slot.
  EXPECT_FALSE(turret.FireWeapon(5));
  EXPECT_TRUE(turret.FireWeapon(T::Weapon_Main));
  EXPECT_TRUE(turret.FireWeapon(T::Weapon_Main));
  EXPECT_EQ(turret.GetRecoilRestarts(), 2) << "every shot of the main gun";
  turret.main->ready = false;
  EXPECT_FALSE(turret.FireWeapon(T::Weapon_Main));
  // Still 2: the unready gun was turned away before its Fire was called, and the recoil was left
  // alone too.
  EXPECT_EQ(turret.main->fired, 2);
  EXPECT_EQ(turret.GetRecoilRestarts(), 2);

  TestTurret both(true);
  both.Startup();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(both.FireWeapon(T::Weapon_Second));
  EXPECT_EQ(both.second->fired, 3);
  EXPECT_EQ(both.GetRecoilRestarts(), 0) << "the second gun never moves the recoil";
}

TEST(TurretAim, ATargetOnThePivotFacesAlongXAndOthersAreLookedAt) {
  TestTurret turret(false);
  turret.Startup();
  // The pivot is turned by 1 radian so that the fallback can be told apart: its own X axis would
  // be about (0.54, 0.84, 0), but a target on the pivot must give the world's X.
  const mlTransform pivot(mlQuaternion(mlAxis::Z, 1.0f), mlVector3D(5.0f, 5.0f, 2.0f), 1.0f);
  struct Case {
    mlVector3D target;
    mlVector3D facing;
  };
  // The first target coincides with the pivot, so there is no direction to look along. The others
  // lie 10 units off along +Y and -X at the pivot's height, so no pitch is involved.
  const Case cases[] = {{mlVector3D(5.0f, 5.0f, 2.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
                        {mlVector3D(5.0f, 15.0f, 2.0f), mlVector3D(0.0f, 1.0f, 0.0f)},
                        {mlVector3D(-5.0f, 5.0f, 2.0f), mlVector3D(-1.0f, 0.0f, 0.0f)}};
  for (const Case& c : cases) {
    turret.main->target = c.target;
    mlQuaternion out;
    turret.GetDesiredOrientation(pivot, out);
    // Only the X axis is compared, as that is the direction faced; the same turn can be written as
    // two quaternions of opposite sign.
    const mlVector3D x = out.TransformVectorX();
    EXPECT_NEAR(x.x, c.facing.x, 1e-4f);
    EXPECT_NEAR(x.y, c.facing.y, 1e-4f);
    EXPECT_NEAR(x.z, c.facing.z, 1e-4f);
  }
}

TEST(TurretAim, ItTurnsOnlyWhileAimingIsEnabledWithTraitsAndThenAtMostItsTurnSpeed) {
  TestTurret turret(false);
  turret.Startup();
  // The target is level with the pivot and straight along +Y, so the turn needed is pure yaw of pi
  // / 2.
  turret.main->target = turret.GetPivotTransform().GetTranslation() + mlVector3D(0.0f, 100.0f, 0.0f);
  gmTurretTraits traits;
  traits.turnSpeed = 1.0f;
  turret.UpdateTurret(0.1f);
  EXPECT_EQ(turret.GetTurretFacing().z, 0.0f) << "aiming off";
  turret.SetAimingEnabled(true);
  turret.UpdateTurret(0.1f);
  EXPECT_EQ(turret.GetTurretFacing().z, 0.0f) << "no traits";
  // Only now are both conditions met: aiming enabled and traits giving a turn speed. The two
  // updates above each lacked one and had to leave the yaw at exactly 0.
  turret.SetTurretTraits(&traits);
  std::vector<float> yaws;
  // The limit of 20 ends the loop if the turret never settles; the check after it then fails
  // instead of the test hanging.
  for (int i = 0; i < 20 && !turret.IsOnTarget(); ++i) {
    const float before = turret.GetTurretFacing().z;
    turret.UpdateTurret(0.1f);
    EXPECT_LE(turret.GetTurretFacing().z - before, 0.1f + 1e-5f);
    yaws.push_back(turret.GetTurretFacing().z);
  }
  EXPECT_TRUE(turret.IsOnTarget());
  // At 1 radian a second and 0.1 s an update, 15 updates reach 1.5 and the 16th covers the last
  // 0.0708, reporting on target in that same update.
  EXPECT_EQ(yaws.size(), 16u) << "a quarter turn at 0.1 an update";
  EXPECT_NEAR(turret.GetTurretFacing().z, 1.5707964f, 0.01f);
}

// The weapons' explosion blast and the area damage that a destroyed turret's blast goes through.
class TurretDeath : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCollisionManager::Startup();
    system = std::make_unique<gmWeaponSystem2>();
    manager.Startup(nullptr, 0, 8);
    system->SetWeaponManager(gmWeaponTypes::WeaponType_ExplosionBlast, &manager);
    areas.Startup(20, 10);
  }
  // Undoes SetUp in reverse. The manager is a member of the fixture, so the weapon system must let
  // go of it before it shuts down.
  void TearDown() override {
    areas.Shutdown();
    system->SetWeaponManager(gmWeaponTypes::WeaponType_ExplosionBlast, nullptr);
    manager.Shutdown();
    system.reset();
    gmCollisionManager::Shutdown();
  }
  // The 8 must match the pool size given to the manager's Startup, since live blasts are counted
  // as those missing from the free ones.
  int Live() { return 8 - manager.GetFreeProjecitleCount(0); }
  // Gives the first active blast, so it stands for the latest only while a single one is live;
  // callers check Live first.
  gmExplosionObject* Last() const {
    return static_cast<gmExplosionObject*>(manager.GetProjectilePool()->GetFirstActiveProjectile());
  }

  std::unique_ptr<gmWeaponSystem2> system;
  gmExplosionManager manager{gmWeaponTypes::WeaponType_ExplosionBlast};
  gmAreaDamageSystem areas;
};

TEST_F(TurretDeath, ADestroyedTurretBlastsOnceAtItselfAndAPlainOneIsDeadAQuarterSecondLater) {
  // (A plain creature, not a thinking one: the body would take it for one by its type.)
  tsDamage::Victim owner(0x0ull, mlVector3D(4.0f, -3.0f, 0.0f));
  TestTurret plain(false);
  plain.Startup();
  plain.Initialise(mlVector3D(4.0f, -3.0f, 0.0f), mlQuaternionIdentity, &owner);
  plain.SetDead(false);
  for (int i = 0; i < 3; ++i) plain.Update(0.1f);
  EXPECT_EQ(Live(), 0) << "no blast while it lives";
  // Health at zero does nothing by itself here; the next Update notices it, fires the blast and
  // starts the timer.
  plain.SetHealth(0.0f);
  std::vector<bool> dead;
  for (int i = 0; i < 4; ++i) {
    plain.Update(0.1f);
    dead.push_back(plain.IsDead());
  }
  // The update that fires the blast already counts its own 0.1 s, so the timer reads 0.1, 0.2 and
  // 0.3, passing 0.25 on the third update.
  EXPECT_EQ(dead, (std::vector<bool>{false, false, true, true})) << "0.25 s after the blast";
  // An assert, because Last is dereferenced below and needs a live blast.
  ASSERT_EQ(Live(), 1) << "one blast, not one an update";
  const gmExplosionObject* blast = Last();
  EXPECT_EQ(blast->GetStartRadius(), 30.0f);
  EXPECT_EQ(blast->GetEndRadius(), 31.0f);
  EXPECT_EQ(blast->GetEdgeDamage(), 5.0f);
  EXPECT_EQ(blast->GetFullDamage(), 25.0f);
  EXPECT_EQ(blast->GetAttacker(), &owner);
  EXPECT_EQ(blast->GetWeaponType(), gmWeaponTypes::WeaponType_ExplosionBlast);
  EXPECT_EQ(static_cast<int>(blast->GetWeaponType()), 2);
  EXPECT_EQ(blast->GetIgnoreMask(), 0x105);
  EXPECT_NEAR(blast->GetCentre().x, 4.0f, 1e-4f);
  EXPECT_NEAR(blast->GetCentre().y, -3.0f, 1e-4f);
  plain.Uninitialise();
  // Returns the first blast to the pool, so the count below starts from 0 and shows the manned
  // turret's blast alone.
  manager.ReclaimAllProjectile();

  gmActorTurretManned manned;
  manned.Startup();
  ASSERT_NE(manned.GetDeathCommand(), nullptr);
  manned.SetDead(false);
  manned.SetHealth(0.0f);
  // Ten updates make 1 s, four times the delay that marks a plain turret dead, so a timer still at
  // work would show.
  for (int i = 0; i < 10; ++i) manned.Update(0.1f);
  EXPECT_EQ(Live(), 1) << "the manned turret's blast, once";
  EXPECT_FALSE(manned.IsDead()) << "its death command decides";
}

}  // namespace turretTest
