// The flak shell's motion: its straight flight along the launch heading, the detonation that the end of the
// range or a contact asks for, the two frames of the burst, the 2.0 s linger, and a motion reused shot after
// shot.
#include "game/weapons/logic/GM_WeaponLogic2_FlakBurst.h"

#include "collision/PL_CollisionHelper.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace weaponLogic2FlakBurstTest {

using Logic = gmWeaponLogic2_FlakBurst;

// A quarter turn about z: forward becomes +y.
const mlQuaternion kFacingY(std::cos(std::numbers::pi_v<float> / 4.0f), 0.0f, 0.0f,
                            std::sin(std::numbers::pi_v<float> / 4.0f));

// A shell's motion over its own helper and tuning, fired as the flak projectile fires it.
struct Shell {
  // The logic reads its tuning through the pointer given here, so tests can change attribute after
  // construction and the next Fire flies with the new numbers.
  Shell(float startingSpeed, float range) {
    attribute.startingSpeed = startingSpeed;
    attribute.maxTravelDistance = range;
    attribute.secondDetonationTime = 0.75f;
    logic.SetCollisionHelper(&helper);
    logic.SetLogicAttribute(&attribute);
  }
  // Init goes first so that nothing of an earlier shot carries over, and AdjustVelocity goes last
  // because the flight velocity comes from the heading and the starting speed, which must be in
  // place by then.
  void Fire(const mlVector3D& start = mlVector3DZero, const mlQuaternion& heading = mlQuaternionIdentity) {
    logic.Init();
    logic.SetPositionAndOrientation(start, heading);
    logic.SetActive(true);
    logic.AdjustVelocity();
  }
  // Updates until the state changes (at most `frames` times); answers the updates made.
  int UpdateUntilTheStateChanges(float dt, int frames) {
    const int state = logic.GetState();
    for (int frame = 1; frame <= frames; ++frame) {
      logic.Update(dt);
      if (logic.GetState() != state) return frame;
    }
    // One more than the limit means the state never changed, which keeps that case apart from a
    // change on the very last update.
    return frames + 1;
  }
  // The helper and the tuning are declared before the logic, so they are destroyed after it and
  // its pointers to them stay valid for its whole life.
  plCollisionHelper helper;
  gmWeaponLogicAttribute_FlakBurst attribute;
  Logic logic;
};

TEST(FlakBurstMotion, AShellFliesItsRangeThenDetonatesOverTwoFramesAndLingersTwoSeconds) {
  Shell shell(20.0f, 2.0f);
  shell.Fire(mlVector3D(1.0f, 2.0f, 3.0f), kFacingY);
  EXPECT_NEAR(shell.logic.GetFlightVelocity().y, 20.0f, 1e-5f) << "along the launch heading";
  EXPECT_NEAR(shell.logic.GetFlightVelocity().x, 0.0f, 1e-5f);
  EXPECT_EQ(shell.logic.GetSecondDetonationTime(), 0.75f);
  EXPECT_FALSE(shell.logic.HasVelocity()) << "no projectile warnings";

  // At 20 units a second an update of 0.05 s flies 1 unit: two updates reach the range of 2.0 and
  // the third takes the distance to 3.0, so the burst sits at y = 2 + 3 = 5.
  shell.logic.Update(0.05f);
  shell.logic.Update(0.05f);
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Flying) << "exactly at its range it still flies";
  EXPECT_NEAR(shell.logic.GetDistance(), 2.0f, 1e-5f);
  shell.logic.Update(0.05f);
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Detonating) << "past its range";
  const mlVector3D burst = shell.logic.GetPosition();
  EXPECT_NEAR(burst.y, 5.0f, 1e-5f) << "the frame that passes the range still moves";
  EXPECT_NEAR(burst.x, 1.0f, 1e-5f);
  EXPECT_EQ(burst.z, 3.0f);

  // The two burst states are counted in updates, not seconds: one update leaves Detonating and the
  // next leaves Detonated. The linger then starts at its full 2.0 s, with nothing taken off for
  // the update that entered it.
  shell.logic.Update(0.05f);
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Detonated);
  shell.logic.Update(0.05f);
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Lingering);
  EXPECT_EQ(shell.logic.GetLingerTimeLeft(), 2.0f);
  EXPECT_NEAR(shell.logic.GetPosition().y, burst.y, 1e-6f) << "it no longer moves once it detonates";

  // Steps of 0.5 s are exact in binary, so three of them leave 0.5 s and the fourth reaches zero
  // with no rounding to blur the last frame.
  for (int frame = 1; frame < 4; ++frame) {
    shell.logic.Update(0.5f);
    EXPECT_TRUE(shell.logic.IsActive()) << frame;
  }
  shell.logic.Update(0.5f);
  EXPECT_FALSE(shell.logic.IsActive()) << "2.0 s of lingering, to the frame";
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Lingering);
}

TEST(FlakBurstMotion, TheRangeIsTheTravelDistanceTimesTheWeaponsRangeMultiplier) {
  const struct {
    float multiplier;
    // The shell flies 1 unit a frame and detonates on the frame after the one that reaches its
    // range: 10 x 1.0 gives 11, 10 x 2.0 gives 21 and 10 x 0.5 gives 6.
    int framesToDetonate;
  } cases[] = {{1.0f, 11}, {2.0f, 21}, {0.5f, 6}};
  for (const auto& c : cases) {
    Shell shell(10.0f, 10.0f);
    shell.attribute.SetWeaponRangeMultiplier(c.multiplier);
    shell.Fire();
    EXPECT_EQ(shell.UpdateUntilTheStateChanges(0.1f, 100), c.framesToDetonate) << c.multiplier;
    EXPECT_EQ(shell.logic.GetState(), Logic::State_Detonating);
  }
}

TEST(FlakBurstMotion, AContactDetonatesOnlyAFlyingShell) {
  // A shell of long range, touched once (or not) and updated, then touched again.
  const struct {
    bool touchedBefore;
    // Counted after the first touch, if there is one: one update leads to Detonated, two to
    // Lingering, and five leave about 1.7 s of linger.
    int updatesBefore;
    int stateAtContact;
    int stateAfter;
  } cases[] = {
      {false, 0, Logic::State_Flying, Logic::State_Detonating},
      {false, 3, Logic::State_Flying, Logic::State_Detonating},
      {true, 0, Logic::State_Detonating, Logic::State_Detonating},
      {true, 1, Logic::State_Detonated, Logic::State_Detonated},
      {true, 2, Logic::State_Lingering, Logic::State_Lingering},
      {true, 5, Logic::State_Lingering, Logic::State_Lingering},
  };
  for (const auto& c : cases) {
    // Three updates fly about 3 units, so with a range of 1000 a detonation here can come from
    // nothing but the contact.
    Shell shell(10.0f, 1000.0f);
    shell.Fire();
    if (c.touchedBefore) shell.logic.DetonateByCollision();
    for (int frame = 0; frame < c.updatesBefore; ++frame) shell.logic.Update(0.1f);
    ASSERT_EQ(shell.logic.GetState(), c.stateAtContact) << c.touchedBefore << " " << c.updatesBefore;
    // In the flying rows this is the zero of a fresh shot, so the comparison below also shows that
    // a contact starts the burst without starting the linger.
    const float lingerBefore = shell.logic.GetLingerTimeLeft();
    shell.logic.DetonateByCollision();
    EXPECT_EQ(shell.logic.GetState(), c.stateAfter) << c.touchedBefore << " " << c.updatesBefore;
    EXPECT_EQ(shell.logic.GetLingerTimeLeft(), lingerBefore) << "a late contact does not restart the linger";
  }
}

TEST(FlakBurstMotion, ALateContactLeavesTheLingerToRunOutOnTime) {
  Shell shell(10.0f, 1000.0f);
  shell.Fire();
  shell.logic.DetonateByCollision();
  shell.logic.Update(0.1f);
  shell.logic.Update(0.1f);
  ASSERT_EQ(shell.logic.GetState(), Logic::State_Lingering);
  int frames = 0;
  // The cap stops the loop if the linger were restarted by each touch. Without a restart, 2.0 s in
  // steps of 0.25 s takes 8 updates.
  while (shell.logic.IsActive() && frames < 100) {
    shell.logic.DetonateByCollision();
    shell.logic.Update(0.25f);
    ++frames;
  }
  EXPECT_EQ(frames, 8) << "touched every frame, it still ends after 2.0 s";
}

TEST(FlakBurstMotion, AShellWithNoStartingSpeedBurstsOnlyOnContact) {
  Shell shell(0.0f, 5.0f);
  shell.Fire(mlVector3D(4.0f, 0.0f, 7.0f));
  EXPECT_EQ(shell.UpdateUntilTheStateChanges(0.1f, 1000), 1001) << "it never reaches its range";
  EXPECT_EQ(shell.logic.GetDistance(), 0.0f);
  EXPECT_EQ(shell.logic.GetPosition().x, 4.0f) << "it hangs where it was fired";
  EXPECT_TRUE(shell.logic.IsActive());
  shell.logic.DetonateByCollision();
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Detonating);
  shell.logic.Update(0.1f);
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Detonated);
}

TEST(FlakBurstMotion, ARefiredMotionStartsAFreshFlight) {
  Shell shell(20.0f, 1.0f);
  shell.Fire();
  // The first update flies 2 units and passes the range of 1, the next two go through the burst,
  // and the last three use 0.3 s of the linger, so Reset interrupts a shell that is still active.
  for (int frame = 0; frame < 6; ++frame) shell.logic.Update(0.1f);
  ASSERT_EQ(shell.logic.GetState(), Logic::State_Lingering);
  shell.logic.Reset();
  EXPECT_FALSE(shell.logic.IsActive());

  shell.attribute.startingSpeed = 5.0f;
  shell.attribute.secondDetonationTime = 1.5f;
  shell.Fire(mlVector3D(0.0f, 0.0f, 2.0f), kFacingY);
  EXPECT_EQ(shell.logic.GetState(), Logic::State_Flying);
  EXPECT_EQ(shell.logic.GetDistance(), 0.0f);
  EXPECT_EQ(shell.logic.GetLingerTimeLeft(), 0.0f);
  EXPECT_EQ(shell.logic.GetSecondDetonationTime(), 1.5f);
  EXPECT_NEAR(shell.logic.GetFlightVelocity().y, 5.0f, 1e-5f) << "the new heading and speed";
  // At 5 units a second an update flies 0.5: the second reaches the range of 1.0 exactly and the
  // third passes it. Distance left over from the first shot would make this number smaller.
  EXPECT_EQ(shell.UpdateUntilTheStateChanges(0.1f, 100), 3) << "its whole range again";
}

TEST(FlakBurstMotion, WithoutTuningOrHelperAShellDoesNotFlyAndStillBurstsOnContact) {
  // A bare logic is used instead of a Shell, whose constructor would supply the helper and the
  // tuning.
  Logic logic;
  logic.Init();
  logic.SetActive(true);
  logic.AdjustVelocity();
  EXPECT_EQ(logic.GetFlightVelocity().MagnitudeSquared(), 0.0f);
  logic.Update(0.1f);
  EXPECT_EQ(logic.GetState(), Logic::State_Flying);
  logic.DetonateByCollision();
  logic.Update(0.1f);
  logic.Update(0.1f);
  EXPECT_EQ(logic.GetState(), Logic::State_Lingering);
  EXPECT_EQ(logic.GetPosition().x, 0.0f);
}

}  // namespace weaponLogic2FlakBurstTest
