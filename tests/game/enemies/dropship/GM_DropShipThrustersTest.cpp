// The drop ship's twelve thrusters: the flame powers from the ship's speed, heading and roll rates, their
// places on a turned body and the jets' directions, and the ground probe of the six downward ones, which
// raises one impact, waits 180 frames and probes again, and meets nothing beyond 50 units.
#include "game/enemies/dropship/GM_ActorDropShip.h"

#include "tests/game/enemies/dropship/TS_DropShip.h"

#include <gtest/gtest.h>

namespace dropShipThrustersTest {

using A = gmActorDropShip;
using tsDropShip::c_dt;

TEST(DropShipThrusters, TheFlamePowersFollowTheSpeedHeadingAndRollRates) {
  struct Case {
    const char* what;
    float speedRate, headingRate, rollRate;
    float front, leftRear, rightRear, leftUnder, rightUnder;
  };
  const Case cases[] = {
      {"hovering", 0, 0, 0, 0.5f, 0.375f, 0.375f, 0.5f, 0.5f},
      {"full acceleration", 5, 0, 0, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f},
      {"beyond full acceleration", 9, 0, 0, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f},
      {"full braking", -5, 0, 0, 1.0f, 0.25f, 0.25f, 0.5f, 0.5f},
      {"turning left", 0, 1, 0, 0.5f, 0.0f, 0.75f, 0.5f, 0.5f},
      {"turning right hard", 0, -3, 0, 0.5f, 0.75f, 0.0f, 0.5f, 0.5f},
      {"accelerating in a left turn", 5, 0.5f, 0, 0.0f, 0.25f, 0.75f, 0.5f, 0.5f},
      {"rolling right", 0, 0, 0.4f, 0.5f, 0.375f, 0.375f, 1.0f, 0.0f},
      {"rolling left a little", 0, 0, -0.2f, 0.5f, 0.375f, 0.375f, 0.25f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float p[A::c_thrusterCount];
    A::ThrusterPowers(c.speedRate, c.headingRate, c.rollRate, p);
    for (int i : {0, 1}) EXPECT_FLOAT_EQ(p[i], c.front);
    for (int i : {6, 7, 8}) EXPECT_FLOAT_EQ(p[i], c.leftRear);
    for (int i : {9, 10, 11}) EXPECT_FLOAT_EQ(p[i], c.rightRear);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(p[i], c.leftUnder);
    for (int i : {4, 5}) EXPECT_FLOAT_EQ(p[i], c.rightUnder);
  }
}

class DropShipThrusterSet : public tsDropShip::Fixture {};

TEST_F(DropShipThrusterSet, TheThrustersSitOnTheTurnedBodyAndTheirJetsPointDownOrBack) {
  // Facing +Y: the nose is +Y and the ship's left is -X.
  gmActorDropShip& ship = MakeShip(mlVector3D(100, 0, 60), mlQuaternion(0.70710678f, 0, 0, 0.70710678f));
  ship.Update(c_dt);
  const mlVector3D at = ship.GetBodyPosition();
  struct Case {
    int thruster;
    mlVector3D place;  // world offset from the body
    bool down;
    const char* fire;
    float radius;
  };
  const Case cases[] = {{0, mlVector3D(0, 27.1f, -1.7f), true, "Drop Ship Thruster Fire Front1", 1.5f},
                        {1, mlVector3D(0, 19.85f, -4.5f), true, "Drop Ship Thruster Fire Front2", 2.0f},
                        {3, mlVector3D(-11.25f, -26.5f, -4.5f), true, "Drop Ship Thruster Fire Underside", 1.0f},
                        {4, mlVector3D(11.25f, -19.0f, -4.5f), true, "Drop Ship Thruster Fire Underside", 1.0f},
                        {7, mlVector3D(-9.1f, -38.5f, 3.8f), false, "Drop Ship Thruster Fire Rear", 0.5f},
                        {11, mlVector3D(9.1f, -38.0f, -1.2f), false, "Drop Ship Thruster Fire Rear", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thruster);
    const gmDropShipThruster& t = *ship.GetThruster(c.thruster);
    const mlVector3D offset = t.GetWorldPosition() - at;
    EXPECT_NEAR(offset.x, c.place.x, 0.05f);
    EXPECT_NEAR(offset.y, c.place.y, 0.05f);
    EXPECT_NEAR(offset.z, c.place.z, 0.05f);
    const mlVector3D jet = t.GetWorldOrientation().TransformVectorX();
    if (c.down) {
      EXPECT_LT(jet.z, -0.9f) << "down";
    } else {
      EXPECT_NEAR(jet.y, -1.0f, 1e-3f) << "straight back";
    }
    EXPECT_EQ(t.GetFireEffectName(), c.fire);
    EXPECT_FLOAT_EQ(t.GetRadius(), c.radius);
    EXPECT_FLOAT_EQ(t.GetPower(), c.down ? 0.5f : 0.375f) << "hovering";
  }
  // Five of them blow up with the ship.
  for (int i = 0; i < A::c_thrusterCount; ++i)
    EXPECT_EQ(ship.GetThruster(i)->GetExplosion() != nullptr, i == 1 || i == 3 || i == 5 || i == 7 || i == 10) << i;
}

TEST_F(DropShipThrusterSet, EachDownwardJetRaisesOneGroundImpactThenWaitsOneHundredAndEightyFrames) {
  struct Case {
    float height;  // the ship's above the ground
    int impactsPerThruster;
  };
  // Over 400 frames: an impact at frames 0, 180 and 360 within reach; none beyond 50 along the jet.
  const Case cases[] = {{20.0f, 3}, {70.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    FlatGround(0.0f);
    gmActorDropShip& ship = MakeShip(mlVector3D(0, 0, c.height));
    int impacts[A::c_thrusterCount] = {};
    bool was[A::c_thrusterCount] = {};
    Fly(ship, 400, [&](int) {
      for (int i = 0; i < A::c_thrusterCount; ++i) {
        const gmDropShipThruster& t = *ship.GetThruster(i);
        if (t.IsImpactActive() && (!was[i] || t.GetImpactFrames() == 0)) ++impacts[i];
        was[i] = t.IsImpactActive();
      }
      return true;
    });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(impacts[i], c.impactsPerThruster) << "downward thruster " << i;
    for (int i = 6; i < A::c_thrusterCount; ++i) EXPECT_EQ(impacts[i], 0) << "rear thrusters never probe: " << i;
  }
}

}  // namespace dropShipThrustersTest
