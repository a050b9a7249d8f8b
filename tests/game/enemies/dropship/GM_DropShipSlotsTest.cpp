// Where the drop ship's passengers stand, face and are put down in each of the ten slots (and any slot
// outside them), in the body's own frame whatever way the body is turned; the step to the doorway during
// the door animation; and a body without a model, whose slots lie round its own place.
#include "game/enemies/dropship/GM_ActorDropShip.h"

#include "tests/game/enemies/dropship/TS_DropShip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dropShipSlotsTest {

using A = gmActorDropShip;

// A body turned 30 degrees left and pitched a little, standing off the origin, and its four door points.
const mlQuaternion c_body = mlQuaternion(mlAxis::Z, 0.5235988f) * mlQuaternion(mlAxis::Y, 0.1f);
const mlVector3D c_bodyAt(100.0f, -50.0f, 30.0f);
const mlVector3D c_doorsLocal[4] = {mlVector3D(6, 4, -3), mlVector3D(-6, 4, -3), mlVector3D(6, -4, -3),
                                    mlVector3D(-6, -4, -3)};

mlVector3D ToBody(const mlVector3D& world) {
  const mlTransform frame(c_body, c_bodyAt, 1.0f);
  return frame.TransformPointInverse(world);
}

void ExpectNear(const mlVector3D& got, const mlVector3D& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 2e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 2e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 2e-3f) << what;
}

struct SlotCase {
  int slot;
  mlVector3D facing;    // the X axis of the drop orientation, in the body frame
  mlVector3D standing;  // in the body frame (doors: before the opening has reached 3 s)
  mlVector3D drop;
};

TEST(DropShipSlots, EachSlotStandsFacesAndDropsWhereItsRowSaysInTheBodysOwnFrame) {
  const SlotCase cases[] = {
      // Side doors: 1.4 inside, put down 8 outside, facing out.
      {0, mlVector3D(0, 1, 0), mlVector3D(6, 2.6f, -3), mlVector3D(6, 12, -3)},
      {1, mlVector3D(0, 1, 0), mlVector3D(-6, 2.6f, -3), mlVector3D(-6, 12, -3)},
      {2, mlVector3D(0, -1, 0), mlVector3D(6, -2.6f, -3), mlVector3D(6, -12, -3)},
      {3, mlVector3D(0, -1, 0), mlVector3D(-6, -2.6f, -3), mlVector3D(-6, -12, -3)},
      // The rear: 21 behind and 7 below (the rear point 13 behind, plus 8), facing back.
      {4, mlVector3D(-1, 0, 0), mlVector3D(-21, 0, -7), mlVector3D(-21, 0, -7)},
      // The square round 23 behind, 6 wide.
      {5, mlVector3D(-1, 0, 0), mlVector3D(-26, 3, -7), mlVector3D(-26, 3, -7)},
      {6, mlVector3D(-1, 0, 0), mlVector3D(-20, 3, -7), mlVector3D(-20, 3, -7)},
      {7, mlVector3D(-1, 0, 0), mlVector3D(-26, -3, -7), mlVector3D(-26, -3, -7)},
      {8, mlVector3D(-1, 0, 0), mlVector3D(-20, -3, -7), mlVector3D(-20, -3, -7)},
      // The bosses' slot: slot 4's point, facing forward.
      {9, mlVector3D(1, 0, 0), mlVector3D(-21, 0, -7), mlVector3D(-21, 0, -7)},
      // Out of range: facing left at the rear point itself.
      {10, mlVector3D(0, 1, 0), mlVector3D(-13, 0, -7), mlVector3D(-13, 0, -7)},
      {-1, mlVector3D(0, 1, 0), mlVector3D(-13, 0, -7), mlVector3D(-13, 0, -7)},
  };
  mlVector3D doors[4];
  const mlTransform frame(c_body, c_bodyAt, 1.0f);
  for (int i = 0; i < 4; ++i) doors[i] = frame.TransformPoint(c_doorsLocal[i]);
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.slot);
    const A::SlotPoints p = A::SlotGeometry(c.slot, c_bodyAt, c_body, doors, 0.0f);
    ExpectNear(c_body.TransformVector(c.facing), p.orientation.TransformVectorX(), "facing");
    EXPECT_NEAR(p.orientation.TransformVectorZ() * c_body.TransformVectorZ(), 1.0f, 1e-4f) << "upright on the body";
    ExpectNear(ToBody(p.standing), c.standing, "standing");
    ExpectNear(ToBody(p.drop), c.drop, "drop");
  }
}

TEST(DropShipSlots, SideDoorPassengersStepIntoTheDoorwayBetweenThreeAndFiveSecondsOfTheOpening) {
  struct Case {
    bool playing;
    float time;
    float offset;  // along the facing, from 1.4 inside
  };
  const Case cases[] = {{false, 4.0f, 0.0f}, {true, 0.0f, 0.0f}, {true, 3.0f, 0.0f}, {true, 4.0f, 1.25f},
                        {true, 5.0f, 2.5f},  {true, 9.0f, 2.5f}};
  mlVector3D doors[4];
  const mlTransform frame(c_body, c_bodyAt, 1.0f);
  for (int i = 0; i < 4; ++i) doors[i] = frame.TransformPoint(c_doorsLocal[i]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const float open = A::DoorOpenOffset(c.playing, c.time);
    EXPECT_NEAR(open, c.offset, 1e-5f);
    // From 5 s on a passenger of door 3 stands 1.1 outside it; the drop point does not move.
    const A::SlotPoints p = A::SlotGeometry(3, c_bodyAt, c_body, doors, open);
    ExpectNear(ToBody(p.standing), mlVector3D(-6, -4 - (open - 1.4f), -3), "standing");
    ExpectNear(ToBody(p.drop), mlVector3D(-6, -12, -3), "drop");
  }
}

class DropShipBareSlots : public tsDropShip::Fixture {};

TEST_F(DropShipBareSlots, WithoutAModelTheSlotsLieRoundTheBodysOwnPlaceAndTurnWithIt) {
  const mlQuaternion facing(0.70710678f, 0.0f, 0.0f, 0.70710678f);
  gmActorDropShip& ship = MakeShip(mlVector3D(10, 20, 40), facing);
  EXPECT_EQ(ship.GetDoorController(), nullptr);
  EXPECT_EQ(ship.GetHullShape(), nullptr) << "no hull without the model";
  // Facing +Y, "behind" is -Y: slot 4 is put down 21 that way and 7 below.
  const mlVector3D rear = ship.GetDropPosition(4);
  EXPECT_NEAR(rear.x, 10.0f, 1e-3f);
  EXPECT_NEAR(rear.y, -1.0f, 1e-3f);
  EXPECT_NEAR(rear.z, 33.0f, 1e-3f);
  // The door points without door nodes are the body's centre; a door passenger faces its side.
  EXPECT_NEAR(ship.GetDropOrientation(0).TransformVectorX().x, -1.0f, 1e-4f) << "left of a ship facing +Y is -X";
  EXPECT_NEAR(ship.GetDropPosition(0).x, 2.0f, 1e-3f);
}

}  // namespace dropShipSlotsTest
