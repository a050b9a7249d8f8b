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

#include <gtest/gtest.h>

#include <cmath>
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
  void CalculateTarget() override { m_target = target; }
  void AimWhereMuzzleIsPointed() override {}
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
  EXPECT_FALSE(turret.FireWeapon(5));
  EXPECT_TRUE(turret.FireWeapon(T::Weapon_Main));
  EXPECT_TRUE(turret.FireWeapon(T::Weapon_Main));
  EXPECT_EQ(turret.GetRecoilRestarts(), 2) << "every shot of the main gun";
  turret.main->ready = false;
  EXPECT_FALSE(turret.FireWeapon(T::Weapon_Main));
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
  const mlTransform pivot(mlQuaternion(mlAxis::Z, 1.0f), mlVector3D(5.0f, 5.0f, 2.0f), 1.0f);
  struct Case {
    mlVector3D target;
    mlVector3D facing;
  };
  const Case cases[] = {{mlVector3D(5.0f, 5.0f, 2.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
                        {mlVector3D(5.0f, 15.0f, 2.0f), mlVector3D(0.0f, 1.0f, 0.0f)},
                        {mlVector3D(-5.0f, 5.0f, 2.0f), mlVector3D(-1.0f, 0.0f, 0.0f)}};
  for (const Case& c : cases) {
    turret.main->target = c.target;
    mlQuaternion out;
    turret.GetDesiredOrientation(pivot, out);
    const mlVector3D x = out.TransformVectorX();
    EXPECT_NEAR(x.x, c.facing.x, 1e-4f);
    EXPECT_NEAR(x.y, c.facing.y, 1e-4f);
    EXPECT_NEAR(x.z, c.facing.z, 1e-4f);
  }
}

TEST(TurretAim, ItTurnsOnlyWhileAimingIsEnabledWithTraitsAndThenAtMostItsTurnSpeed) {
  TestTurret turret(false);
  turret.Startup();
  turret.main->target = turret.GetPivotTransform().GetTranslation() + mlVector3D(0.0f, 100.0f, 0.0f);
  gmTurretTraits traits;
  traits.turnSpeed = 1.0f;
  turret.UpdateTurret(0.1f);
  EXPECT_EQ(turret.GetTurretFacing().z, 0.0f) << "aiming off";
  turret.SetAimingEnabled(true);
  turret.UpdateTurret(0.1f);
  EXPECT_EQ(turret.GetTurretFacing().z, 0.0f) << "no traits";
  turret.SetTurretTraits(&traits);
  std::vector<float> yaws;
  for (int i = 0; i < 20 && !turret.IsOnTarget(); ++i) {
    const float before = turret.GetTurretFacing().z;
    turret.UpdateTurret(0.1f);
    EXPECT_LE(turret.GetTurretFacing().z - before, 0.1f + 1e-5f);
    yaws.push_back(turret.GetTurretFacing().z);
  }
  EXPECT_TRUE(turret.IsOnTarget());
  EXPECT_EQ(yaws.size(), 16u) << "a quarter turn at 0.1 an update";
  EXPECT_NEAR(turret.GetTurretFacing().z, 1.5707964f, 0.01f);
}

TEST(TurretDeath, ADestroyedTurretBlastsOnceAndAPlainOneIsDeadAQuarterSecondLater) {
  TestTurret plain(false);
  plain.Startup();
  plain.SetDead(false);
  plain.SetHealth(0.0f);
  std::vector<bool> dead;
  for (int i = 0; i < 4; ++i) {
    plain.Update(0.1f);
    dead.push_back(plain.IsDead());
  }
  EXPECT_EQ(plain.GetBlastsRegistered(), 1);
  EXPECT_EQ(dead, (std::vector<bool>{false, false, true, true})) << "0.25 s after the blast";

  gmActorTurretManned manned;
  manned.Startup();
  ASSERT_NE(manned.GetDeathCommand(), nullptr);
  manned.SetDead(false);
  manned.SetHealth(0.0f);
  for (int i = 0; i < 10; ++i) manned.Update(0.1f);
  EXPECT_EQ(manned.GetBlastsRegistered(), 1);
  EXPECT_FALSE(manned.IsDead()) << "its death command decides";
}

}  // namespace turretTest
