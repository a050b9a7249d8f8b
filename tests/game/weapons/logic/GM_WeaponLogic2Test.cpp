// The straight motions over a projectile's collision helper: where each moves per frame, when its flight
// ends, the braking rocket's floor, the twist rocket's spiral radius, boost, time limit and rebounds.
#include "game/weapons/logic/GM_WeaponLogic2.h"

#include "collision/PL_CollisionHelper.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightRocket.h"
#include "game/weapons/logic/GM_WeaponLogic2_TwistRocket.h"
#include "tests/game/weapons/logic/TS_MotionFlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace weaponLogic2Test {

// Flies three projectile motions step by step and checks where each one goes and when its flight
// ends. Except for the first test, which uses a bare logic object, a test fills in the tuning on
// `attribute`, calls Fire, steps `logic` with Update and reads the state back from `logic`. The
// tuning is set before Fire, while the twist rocket's extra setup, such as SetTwist,
// SetSingleRocket or SetImpactForce, comes after it. The motions differ in whether they move
// before or after changing speed, so the expected positions cannot be carried from one to another.
template <class Logic, class Attribute>
using Flight = tsMotion::Flight<Logic, Attribute>;
using Bullet = Flight<gmWeaponLogic2_StraightProjectile, gmWeaponLogicAttribute_StraightProjectile>;
using Rocket = Flight<gmWeaponLogic2_StraightRocket, gmWeaponLogicAttribute_StraightRocket>;
using Twist = Flight<gmWeaponLogic2_TwistRocket, gmWeaponLogicAttribute_TwistRocket>;
using tsMotion::kFacingY;

TEST(WeaponLogic2, WithoutAHelperTheSettersDoNothingAndTheGettersAnswerTheIdentity) {
  gmWeaponLogic2_StraightProjectile logic;
  logic.SetPositionAndOrientation(mlVector3D(1.0f, 2.0f, 3.0f), kFacingY);
  // The position set to (1, 2, 3) above is dropped, so 0 is read back and not 1.
  EXPECT_EQ(logic.GetPosition().x, 0.0f);
  EXPECT_EQ(logic.GetOrientation().w, 1.0f);
  EXPECT_EQ(logic.GetMatrix().row0.x, 1.0f);
  logic.SetActive(true);
  logic.Update(0.1f);
  EXPECT_FALSE(logic.IsActive()) << "no tuning: the flight ends";
}

TEST(WeaponLogic2, AStraightShotReachingItsRangeExactlyEndsAfterOneMoreStep) {
  Bullet shot;
  shot.attribute.startingSpeed = 10.0f;
  shot.attribute.acceleration = 0.0f;
  shot.attribute.maxTravelDistance = 3.75f;
  shot.Fire(mlVector3D(0.0f, 0.0f, 5.0f), kFacingY);
  // Each step is 10 * 0.125 = 1.25 units, so three steps give 3.75. These values are exact in
  // binary, which is what lets the distances be compared with EXPECT_EQ; a step of 0.1 would not
  // allow it.
  for (int frame = 1; frame <= 3; ++frame) {
    shot.logic.Update(0.125f);
    EXPECT_TRUE(shot.logic.IsActive()) << frame;
  }
  EXPECT_EQ(shot.logic.GetDistance(), 3.75f) << "exactly the range";
  shot.logic.Update(0.125f);
  EXPECT_FALSE(shot.logic.IsActive());
  EXPECT_EQ(shot.logic.GetDistance(), 5.0f) << "the last step still moves";
  EXPECT_NEAR(shot.logic.GetPosition().y, 5.0f, 1e-5f) << "along its heading";
  EXPECT_NEAR(shot.logic.GetPosition().x, 0.0f, 1e-5f);
  EXPECT_EQ(shot.logic.GetPosition().z, 5.0f);
  EXPECT_NEAR(shot.logic.GetVelocityNormalised().y, 1.0f, 1e-6f);
  EXPECT_EQ(shot.logic.GetVelocityForce(), 10.0f);
  // The end of the flight clears this flag, but the direction and the speed of the last step can
  // still be read.
  EXPECT_FALSE(shot.logic.HasVelocity());
}

TEST(WeaponLogic2, ABulletMovesWithTheSpeedItHadAndAcceleratesAfterwardsWithoutAFloor) {
  const struct {
    float acceleration;
    float maxSpeed;
    float positions[3];
    float speedAfter;
  } cases[] = {
      {40.0f, 1000.0f, {1.0f, 2.4f, 4.2f}, 22.0f},     // 10, 14, 18 a second at 0.1 s each
      {40.0f, 15.0f, {1.0f, 2.4f, 3.9f}, 15.0f},       // held at the top speed
      {-100.0f, 1000.0f, {1.0f, 1.0f, 0.0f}, -20.0f},  // slows through 0 and flies back
  };
  for (const auto& c : cases) {
    Bullet shot;
    shot.attribute.startingSpeed = 10.0f;
    shot.attribute.acceleration = c.acceleration;
    shot.attribute.maxSpeed = c.maxSpeed;
    shot.Fire();
    for (float expected : c.positions) {
      shot.logic.Update(0.1f);
      EXPECT_NEAR(shot.logic.GetPosition().x, expected, 1e-5f) << c.acceleration << " " << c.maxSpeed;
    }
    // The bullet moves first and accelerates afterwards, so this is the speed the fourth frame
    // would use: 10 + 3 * 4 = 22 in the first case, though the third frame moved at 18.
    EXPECT_NEAR(shot.logic.GetSpeed(), c.speedAfter, 1e-4f);
  }
}

TEST(WeaponLogic2, ABrakingRocketComesToRestAndItsRangeEndsItOnceItIsPassed) {
  Rocket rocket;
  rocket.attribute.startingSpeed = 20.0f;
  rocket.attribute.acceleration = -100.0f;
  rocket.attribute.maxTravelDistance = 50.0f;
  rocket.Fire();
  // The first frame brakes 20 to 10 and moves 1 unit, the second brakes to 0. The other eight show
  // that the rocket neither creeps on nor flies back, as the bullet does under the same braking.
  for (int frame = 0; frame < 10; ++frame) rocket.logic.Update(0.1f);
  EXPECT_EQ(rocket.logic.GetSpeed(), 0.0f) << "never below 0";
  EXPECT_NEAR(rocket.logic.GetPosition().x, 1.0f, 1e-5f) << "moved with the new speed: 10 for one frame";
  EXPECT_TRUE(rocket.logic.IsActive()) << "at rest inside its range";
  EXPECT_TRUE(rocket.logic.HasVelocity());
  EXPECT_EQ(rocket.logic.GetVelocity().x, 0.0f);

  Rocket fast;
  fast.attribute.startingSpeed = 10.0f;
  fast.attribute.acceleration = 0.0f;
  fast.attribute.maxTravelDistance = 2.0f;
  fast.Fire();
  // 10 * 0.2 = 2 only equals the range, which does not end the flight; the second step makes it 4
  // and does.
  fast.logic.Update(0.2f);
  EXPECT_TRUE(fast.logic.IsActive()) << "exactly at the range";
  fast.logic.Update(0.2f);
  EXPECT_FALSE(fast.logic.IsActive());
  fast.logic.Reset();
  EXPECT_EQ(fast.logic.GetDistance(), 0.0f) << "reset makes it ready for the next firing";
}

TEST(WeaponLogic2, ATwistRocketsSpiralWidensForFiveFramesThenNarrowsToHalfAUnit) {
  Twist rocket;
  rocket.attribute.startingSpeed = 10.0f;
  rocket.attribute.maxTravelDistance = 10000.0f;
  rocket.Fire();
  rocket.logic.SetTwist(3.0f, 0.25f, 0.0f);
  rocket.logic.SetSpiralCentre(mlVector3DZero);
  const float dt = 0.0625f;
  const float expected[] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.495f, 1.49f};
  for (float radius : expected) {
    rocket.logic.Update(dt);
    EXPECT_NEAR(rocket.logic.GetRadius(), radius, 1e-5f);
  }
  // The narrowing goes by frames, not by time. At 0.005 a frame, 1.49 needs 198 frames to reach
  // 0.5, so 300 are enough even with a quarter of the step. The shorter step also keeps the whole
  // flight near 5.1 s, inside the six-second limit that a twist rocket has.
  for (int frame = 0; frame < 300; ++frame) rocket.logic.Update(dt / 4.0f);
  EXPECT_NEAR(rocket.logic.GetRadius(), 0.5f, 1e-6f) << "never below half a unit";
  // The rocket circles its centre line, which runs along its unturned heading.
  const mlVector3D position = rocket.logic.GetPosition();
  EXPECT_NEAR(std::hypot(position.y, position.z), 0.5f, 1e-3f);
  EXPECT_EQ(rocket.logic.GetOrientation().w, 1.0f) << "the orientation stays";
  EXPECT_NEAR(rocket.logic.GetHeading().Magnitude(), 1.0f, 1e-4f);
}

TEST(WeaponLogic2, ASingleRocketFliesStraightBoostingAfterAThirdOfASecond) {
  Twist rocket;
  rocket.attribute.startingSpeed = 0.0f;
  rocket.attribute.acceleration1 = 10.0f;
  rocket.attribute.acceleration2 = 100.0f;
  rocket.attribute.maxTravelDistance = 10000.0f;
  rocket.Fire(mlVector3D(0.0f, 0.0f, 2.0f));
  rocket.logic.SetSingleRocket();
  // Speed changes before the move here, so the frames run at 1, 2 and 3. The fourth ends at 0.4 s,
  // past the switch, and gains a full 100 * 0.1 = 10.
  for (int frame = 0; frame < 3; ++frame) rocket.logic.Update(0.1f);
  EXPECT_NEAR(rocket.logic.GetSpeed(), 3.0f, 1e-5f) << "the first acceleration until 0.35 s";
  rocket.logic.Update(0.1f);
  EXPECT_NEAR(rocket.logic.GetSpeed(), 13.0f, 1e-5f) << "then the second";
  EXPECT_NEAR(rocket.logic.GetPosition().x, 0.1f + 0.2f + 0.3f + 1.3f, 1e-5f);
  EXPECT_EQ(rocket.logic.GetPosition().z, 2.0f);
  EXPECT_NEAR(rocket.logic.GetVelocity().x, 13.0f, 1e-4f);
  // For the straight projectile the same getter gives units per second; here it is 13 * 0.1 for
  // the frame, so it depends on dt.
  EXPECT_NEAR(rocket.logic.GetVelocityForce(), 1.3f, 1e-5f) << "the last step's length";
}

TEST(WeaponLogic2, ARocketThatDoesNotMoveKeepsItsHeading) {
  Twist rocket;
  rocket.attribute.startingSpeed = 0.0f;
  rocket.attribute.acceleration1 = 0.0f;
  rocket.attribute.maxTravelDistance = 10000.0f;
  rocket.Fire(mlVector3D(3.0f, 0.0f, 0.0f));
  rocket.logic.SetSingleRocket();
  rocket.logic.Update(0.1f);
  EXPECT_EQ(rocket.logic.GetVelocityForce(), 0.0f);
  const mlVector3D heading = rocket.logic.GetHeading();
  EXPECT_EQ(heading.x, 1.0f) << "not a division by a zero step";
  EXPECT_EQ(heading.y, 0.0f);
  EXPECT_TRUE(rocket.logic.IsActive());
}

TEST(WeaponLogic2, ATwistRocketEndsAfterSixSecondsInsideItsRange) {
  Twist rocket;
  rocket.attribute.startingSpeed = 1.0f;
  rocket.attribute.acceleration1 = 0.0f;
  rocket.attribute.maxTravelDistance = 10000.0f;
  rocket.Fire();
  rocket.logic.SetSingleRocket();
  int frames = 0;
  // Quarter seconds add up exactly: 24 frames make 6.0 s, which is still allowed, and the 25th
  // makes 6.25 s. The cap of 1000 stops the loop if the flight never ends.
  while (rocket.logic.IsActive() && frames < 1000) {
    rocket.logic.Update(0.25f);
    ++frames;
  }
  EXPECT_EQ(frames, 25) << "over 6.0 s after the 25th quarter second";
}

TEST(WeaponLogic2, ReboundsHoldTheSpeedBetween50And150AndTheSeventhIsRefused) {
  const struct {
    float speed;
    float after;
  } cases[] = {{40.0f, 50.0f}, {100.0f, 75.0f}, {400.0f, 150.0f}};
  // No Update runs, so the rebound alone changes the speed. 100 drops to 75 inside the limits, 400
  // is held at the top one, and 40 is raised to 50, so a slow rocket leaves faster than it came.
  for (const auto& c : cases) {
    Twist rocket;
    rocket.attribute.startingSpeed = c.speed;
    rocket.Fire();
    rocket.logic.SetImpactForce(mlVector3DZero, 0.0f);
    EXPECT_EQ(rocket.logic.GetSpeed(), c.after) << c.speed;
  }
  Twist rocket;
  rocket.attribute.startingSpeed = 100.0f;
  rocket.attribute.maxTravelDistance = 10000.0f;
  rocket.Fire();
  for (int rebound = 1; rebound <= 6; ++rebound) {
    ASSERT_TRUE(rocket.logic.CanRebound()) << rebound;
    // Each call uses up one of the six rebounds, so CanRebound is asked before it.
    rocket.logic.SetImpactForce(mlVector3DZero, 0.0f);
  }
  EXPECT_FALSE(rocket.logic.CanRebound()) << "the seventh";
  // After a rebound it falls: the nose follows the path down once 0.3 s have passed.
  for (int frame = 0; frame < 8; ++frame) rocket.logic.Update(0.05f);
  // Eight frames of 0.05 s make 0.4 s, enough to pass the 0.3 s delay before the nose turns.
  EXPECT_LT(rocket.logic.GetPosition().z, 0.0f);
  // The rotated x axis is the nose. Unlike in the spiral flight, where the orientation stays the
  // identity, it tips downwards here.
  EXPECT_LT(rocket.logic.GetOrientation().TransformVectorX().z, 0.0f);
  EXPECT_GE(rocket.logic.GetSpeed(), 50.0f);
}

}  // namespace weaponLogic2Test
