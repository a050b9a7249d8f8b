// The drop ship's flight: the steering point runs ahead on the curve (further when it lies to the side) and
// never back; a leg arrives within twice the lookahead of its end, at once when it ends where the ship is;
// a ship that does not stop at the end coasts, nose up, and only then wobbles; one stopping brakes but does
// not wobble; heading tracking turns a hovering ship within its limits; without power it falls and explodes
// after 10 s, or at once when it hits the world.
#include "game/enemies/dropship/GM_ActorDropShip.h"

#include "collision/PL_CollisionEvent.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "tests/game/enemies/dropship/TS_DropShip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dropShipFlightTest {

using A = gmActorDropShip;
using tsDropShip::c_dt;

// The lookahead of the default cruise speed, 16: 0.45 × 16.
constexpr float c_lookahead = 7.2f;

TEST(DropShipPath, TheSteeringPointStaysAtLeastTheLookaheadAwayFromStraightAheadToEightTimesToTheSide) {
  struct Case {
    const char* what;
    mlVector3D end;  // a straight leg from the origin; the ship at the origin faces +X
    float least;
  };
  const Case cases[] = {{"ahead", mlVector3D(300, 0, 0), c_lookahead},
                        {"to the side", mlVector3D(0, 300, 0), 8.0f * c_lookahead},
                        {"to the other side", mlVector3D(0, -300, 0), 8.0f * c_lookahead},
                        {"above", mlVector3D(0, 0, 300), c_lookahead},
                        {"behind", mlVector3D(-300, 0, 0), c_lookahead}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmDropShipPath path;
    path.Start(mlVector3DZero, c.end * (1.0f / 3.0f), c.end * (2.0f / 3.0f), c.end);
    const mlVector3D target = path.UpdateTarget(mlVector3DZero, mlQuaternionIdentity, c_lookahead);
    const float d = std::sqrt(target.MagnitudeSquared());
    EXPECT_GE(d, c.least);
    EXPECT_LT(d, c.least + 3.5f) << "one step of the parameter (3 units here) past the least";
    EXPECT_FALSE(path.ReachedEnd());
    // Asked again from the same place, the parameter does not move back.
    const float t = path.GetT();
    path.UpdateTarget(c.end, mlQuaternionIdentity, c_lookahead);
    EXPECT_GE(path.GetT(), t);
  }
}

TEST(DropShipPath, TheBankingAngleIsNegativeToTheLeftAndPositiveToTheRight) {
  gmDropShipPath path;
  path.Start(mlVector3DZero, mlVector3D(10, 10, 0), mlVector3D(20, 20, 0), mlVector3D(30, 30, 0));
  path.UpdateTarget(mlVector3DZero, mlQuaternionIdentity, c_lookahead);
  EXPECT_NEAR(path.CurvatureXY(mlVector3DZero, mlQuaternionIdentity), -0.7853982f, 1e-4f) << "45 degrees left";
  path.Start(mlVector3DZero, mlVector3D(10, -10, 5), mlVector3D(20, -20, 10), mlVector3D(30, -30, 15));
  path.UpdateTarget(mlVector3DZero, mlQuaternionIdentity, c_lookahead);
  EXPECT_NEAR(path.CurvatureXY(mlVector3DZero, mlQuaternionIdentity), 0.7853982f, 1e-4f) << "45 right; height ignored";
}

class DropShipFlight : public tsDropShip::Fixture {};

TEST_F(DropShipFlight, ALegArrivesWithinTwiceTheLookaheadOfItsEndAndNotBefore) {
  gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, 40));
  ASSERT_FLOAT_EQ(ship.GetCruiseSpeed(), 16.0f);
  const mlVector3D end(200, 60, 50);
  ship.FlyToPosition(end, false);
  float last = 0.0f;
  const int frames = Fly(ship, 2000, [&](int) {
    last = std::sqrt((ship.GetPosition() - end).MagnitudeSquared());
    return ship.IsFollowingPath();
  });
  ASSERT_LT(frames, 2000) << "the leg ends";
  EXPECT_LT(last, 2.0f * c_lookahead);
  EXPECT_GT(last, 2.0f * c_lookahead - 1.0f) << "arrival is declared on the frame it comes within 14.4";
  EXPECT_FALSE(ship.IsStopping());
}

TEST_F(DropShipFlight, ADestinationAtTheShipArrivesInTheFirstUpdateWithoutMoving) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    gmActorDropShip& ship = MakeShip(mlVector3D(5, 5, 40));
    ship.FlyToPosition(ship.GetPosition(), stop);
    ship.Update(c_dt);
    EXPECT_FLOAT_EQ(ship.GetPath()->GetT(), 1.0f);
    EXPECT_TRUE(ship.GetPath()->ReachedEnd());
    EXPECT_EQ(ship.IsFollowingPath(), stop) << "a stopping leg keeps following while it brakes";
    EXPECT_EQ(ship.IsStopping(), stop);
    EXPECT_NEAR(Horizontal(ship.GetPosition() - mlVector3D(5, 5, 0)), 0.0f, 1e-5f);
  }
}

TEST_F(DropShipFlight, WithoutStopAtTheEndTheShipCoastsNoseUpThenWobbles) {
  gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, 40));
  ship.FlyToPosition(mlVector3D(150, 0, 40), false);
  Fly(ship, 2000, [&](int) { return ship.IsFollowingPath(); });
  ASSERT_GT(ship.Speed().value, 5.0f) << "arriving at speed";
  bool noseUp = false;
  float lastSpeed = ship.Speed().value;
  mlVector3D lastPosition = ship.GetPosition();
  Fly(ship, 600, [&](int) {
    if (ship.Speed().value <= 0.0f) return false;
    EXPECT_LT(ship.Speed().value, lastSpeed);
    EXPECT_GT(Horizontal(ship.GetPosition() - lastPosition), 0.0f) << "coasting on";
    EXPECT_EQ(ship.GetWobbleWeight(), 0.0f) << "no wobble while it coasts";
    noseUp = noseUp || ship.Pitch().value < -0.01f;
    lastSpeed = ship.Speed().value;
    lastPosition = ship.GetPosition();
    return true;
  });
  EXPECT_TRUE(noseUp) << "a braking ship raises its nose";
  // At rest it stays put (a speed below 0 is not flown) and the wobble fades in over 5 s.
  const mlVector3D rest = ship.GetPosition();
  Fly(ship, 75);
  EXPECT_NEAR(ship.GetWobbleWeight(), 0.5f, 0.02f);
  Fly(ship, 150);
  EXPECT_FLOAT_EQ(ship.GetWobbleWeight(), 1.0f);
  EXPECT_NEAR(Horizontal(ship.GetPosition() - rest), 0.0f, 1e-4f);
  EXPECT_GT(std::fabs(mlEulerAnglesFromQuaternion(ship.GetBodyRotation()).x) +
                std::fabs(mlEulerAnglesFromQuaternion(ship.GetBodyRotation()).y),
            0.01f)
      << "the body tilts";
}

TEST_F(DropShipFlight, AShipStoppingAtTheEndBrakesToAHoverAndDoesNotWobbleUntilReleased) {
  gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, 40));
  ship.FlyToPosition(mlVector3D(150, 0, 40), true);
  Fly(ship, 2000, [&](int) { return !ship.IsStopping(); });
  ASSERT_TRUE(ship.IsStopping());
  Fly(ship, 600);
  EXPECT_TRUE(ship.IsFollowingPath());
  EXPECT_LE(ship.Speed().value, 0.0f);
  EXPECT_EQ(ship.GetWobbleWeight(), 0.0f);
  ship.SetFollowingPath(false);
  Fly(ship, 30);
  EXPECT_GT(ship.GetWobbleWeight(), 0.0f);
}

TEST_F(DropShipFlight, HeadingTrackingTurnsAHoveringShipAtMostTwentyDegreesASecondAndTwelveAndAHalfSquared) {
  gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, 40));
  ship.SetDesiredHeading(true, 3.0f);
  float rate = 0.0f;
  float maxRate = 0.0f;
  float maxChange = 0.0f;
  Fly(ship, 900, [&](int) {
    maxRate = std::max(maxRate, std::fabs(ship.Heading().rate));
    maxChange = std::max(maxChange, std::fabs(ship.Heading().rate - rate) / c_dt);
    rate = ship.Heading().rate;
    return true;
  });
  EXPECT_NEAR(maxRate, 0.3490659f, 1e-4f) << "it reaches the limit";
  EXPECT_LE(maxChange, 0.2181662f + 1e-4f);
  EXPECT_NEAR(ship.Heading().value, 3.0f, 0.05f);
  // Off again, the ship's turning dies away.
  ship.SetDesiredHeading(true, -2.0f);
  Fly(ship, 30);
  ship.SetDesiredHeading(false, 0.0f);
  EXPECT_FLOAT_EQ(ship.Heading().maxAcceleration, A::c_max_d2heading);
  float turning = std::fabs(ship.Heading().rate);
  ASSERT_GT(turning, 0.05f);
  Fly(ship, 300, [&](int) {
    EXPECT_LT(std::fabs(ship.Heading().rate), turning);
    turning = std::fabs(ship.Heading().rate);
    return true;
  });
  EXPECT_NEAR(ship.Heading().rate, 0.0f, 1e-3f);
}

TEST_F(DropShipFlight, WithoutPowerTheShipFallsAndExplodesAfterTenSecondsOrAtOnceOnAWorldHit) {
  gmActorDropShip& faller = MakeShip(mlVector3D(0, 0, 2000));
  // The creature's velocity, measured frame to frame as the creature system does, carries the fall on.
  tsDropShip::Ship& creature = *m_ships.back();
  creature.UpdateVelocity(c_dt);
  creature.UpdateVelocity(c_dt);
  faller.StartFallToDeath();
  EXPECT_TRUE(faller.HasLostPower());
  float z = faller.GetPosition().z;
  int exploded = -1;
  Fly(faller, 400, [&](int i) {
    creature.UpdateVelocity(c_dt);
    if (faller.IsExploding()) {
      exploded = i;
      return false;
    }
    EXPECT_LT(faller.GetPosition().z, z) << "falling";
    z = faller.GetPosition().z;
    if (i == 59) EXPECT_NEAR(2000.0f - z, 0.5f * 9.0f * 2.0f * 2.0f, 0.6f) << "at 9 units a second squared";
    return true;
  });
  // 10 s at 30 frames a second (the frames' sum in floats passes 10 a frame early or on time).
  EXPECT_GE(exploded, 298);
  EXPECT_LE(exploded, 300);
  EXPECT_FALSE(faller.IsDead()) << "the explosion runs on";
  Fly(faller, 301);
  EXPECT_TRUE(faller.IsDead()) << "10 s after the explosion began";

  gmActorDropShip& flyer = MakeShip(mlVector3D(0, 300, 100));
  const plCollisionEvent hit;
  flyer.DoHandleWorldCollision(hit);
  EXPECT_FALSE(flyer.IsExploding()) << "a powered ship shrugs the world off";
  flyer.StartFallToDeath();
  flyer.DoHandleWorldCollision(hit);
  EXPECT_TRUE(flyer.IsExploding());
}

}  // namespace dropShipFlightTest
