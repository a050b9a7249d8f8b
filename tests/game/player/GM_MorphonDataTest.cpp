/*
 * Checks the robot's per-frame movement state in gmMorphonData: stick shaping and locking, speed
 * limits, heading, the up-vector frame, jump records, the ragdoll timer and the averaged ground
 * probes. Stick values come from a fake input object and ground from a callback, so no level or
 * pad is needed. A frame runs in two halves: Update banks the current velocity as pending
 * movement, then PostUpdate turns and moves the robot, clears what it used and probes the ground.
 * The probe tests call BuildGroundHeightData directly on a ground of nine planes, and contact
 * weights carry over between calls on the same data object.
 */
#include "game/player/GM_MorphonData.h"

#include "game/player/GM_MorphonInput.h"
#include "tests/game/player/TS_AxisInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using FakeInput = tsPlayer::AxisInput;

float Length(const mlVector2D& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The part of the stick beyond the dead zone is rescaled to 0..1 and cubed: 0.65 with a dead zone
// of 0.3 gives 0.35 / 0.7 = 0.5, and so 0.125. A length of 1.4 is held at 1. The inputs point
// along (0.6, 0.8), so the x to y ratio of 0.75 shows that shaping changes the length and leaves
// the direction alone.
TEST(MorphonData, SticksShapeToOneAtFullAndToZeroAtAndInsideTheDeadZone) {
  struct Case {
    float length;
    float expected;
  };
  const float dead = 0.3f;
  const float half = (0.65f - dead) / (1.0f - dead);
  for (const Case& c : {Case{1.0f, 1.0f}, Case{0.3f, 0.0f}, Case{0.1f, 0.0f}, Case{0.65f, half * half * half},
                        Case{0.0f, 0.0f}, Case{1.4f, 1.0f}}) {
    const mlVector2D shaped = gmMorphonData::ShapeStick(mlVector2D(c.length * 0.6f, c.length * 0.8f), dead);
    EXPECT_NEAR(Length(shaped), c.expected, 1e-5f) << c.length;
    if (c.expected > 0.0f) {
      EXPECT_NEAR(shaped.x / shaped.y, 0.75f, 1e-5f);
    }
  }
}

TEST(MorphonData, SettersClampAtTheMaximumSpeed) {
  for (bool planetary : {false, true}) {
    gmMorphonData data;
    data.maxSpeed = planetary ? gmMorphonData::c_maxSpeedPlanetary : gmMorphonData::c_maxSpeed;
    const float limit = data.maxSpeed;
    // A 3-4-5 vector is five times the limit long, so clamping by length leaves 0.6 of the limit
    // on x. Clamping each axis on its own would leave the full limit there.
    data.SetLocalVelocity(mlVector3D(3.0f * limit, 4.0f * limit, 0.0f));
    EXPECT_NEAR(data.speed, limit, limit * 1e-5f);
    EXPECT_NEAR(data.localVelocity.x, 0.6f * limit, limit * 1e-5f);
    data.SetVelocity(mlVector3D(0.0f, 0.0f, -5.0f * limit));
    EXPECT_NEAR(data.worldVelocity.z, -limit, limit * 1e-5f);
    EXPECT_NEAR(data.speed, limit, limit * 1e-5f);
  }
}

TEST(MorphonData, HeadingStaysWhileTheVelocityIsNearlyVertical) {
  gmMorphonData data;
  data.SetLocalVelocity(mlVector3D(0.0f, 2.0f, 0.0f));
  EXPECT_NEAR(data.localVelocityHeading, 1.5707963f, 1e-5f);
  // The horizontal part is about 0.014 long here, too short to give a heading, so the quarter turn
  // from the first call stays. The next velocity has 0.02, which is enough, and the heading jumps
  // to half a turn although the vertical speed is still 9.
  data.SetLocalVelocity(mlVector3D(0.01f, -0.01f, 9.0f));
  EXPECT_NEAR(data.localVelocityHeading, 1.5707963f, 1e-5f);
  data.SetLocalVelocity(mlVector3D(-0.02f, 0.0f, 9.0f));
  EXPECT_NEAR(data.localVelocityHeading, 3.1415926f, 1e-5f);
  EXPECT_NEAR(data.horizontalSpeed, 0.02f, 1e-6f);
}

// A locked stick reports the value given to the lock until the real stick leaves the place it had
// at locking. The UpdateInput before the lock matters, as it supplies that place, -0.5.
TEST(MorphonData, ALockedStickUnlocksOnceItMovesThreeTenthsAway) {
  FakeInput input;
  gmMorphonData data;
  data.input = &input;
  input.axes[gmMorphonData::c_commandMoveX] = -0.5f;
  data.UpdateInput(0.0f);
  data.LockMoveInputAt(mlVector2D(0.0f, 1.0f));
  input.axes[gmMorphonData::c_commandMoveX] = -0.7f;  // 0.2 away
  data.UpdateInput(0.0f);
  EXPECT_TRUE(data.moveInputLocked);
  EXPECT_NEAR(data.moveStick.y, 1.0f, 1e-6f);
  input.axes[gmMorphonData::c_commandMoveX] = -0.8f;  // 0.3 away
  data.UpdateInput(0.0f);
  EXPECT_FALSE(data.moveInputLocked);
  // Unlocked, the stick is live again: 0.8 cubed is 0.512, positive because a negative command on
  // this axis gives a positive moveStick.x.
  EXPECT_NEAR(data.moveStick.x, 0.512f, 1e-5f);
  // While blocked the stick reads zero.
  data.moveInputBlockTimer = 0.3f;
  // A step of zero seconds leaves the block timer at 0.3, so the stick must read zero although the
  // input still holds -0.8.
  data.UpdateInput(0.0f);
  EXPECT_EQ(Length(data.moveStick), 0.0f);
}

TEST(MorphonData, LettingGoShrinksTheMoveAlongTheLastDirection) {
  FakeInput input;
  gmMorphonData data;
  data.input = &input;
  input.axes[gmMorphonData::c_commandMoveY] = -1.0f;  // pushed up: along +X
  data.UpdateInput(0.0f);
  EXPECT_NEAR(data.moveVector.x, 1.0f, 1e-5f);
  EXPECT_NEAR(data.moveHeading, 0.0f, 1e-6f);
  input.axes[gmMorphonData::c_commandMoveY] = -0.4f;
  input.axes[gmMorphonData::c_commandMoveX] = -0.3f;  // a noisy release pointing elsewhere
  // The raw stick is now (-0.3, -0.4), of length 0.5, which shapes to 0.125. That length is laid
  // along the earlier +X direction; following the new direction would leave a sideways part in y
  // and swing the heading during the release.
  data.UpdateInput(0.0f);
  EXPECT_NEAR(data.moveVector.x, 0.5f * 0.5f * 0.5f, 1e-5f);
  EXPECT_NEAR(data.moveVector.y, 0.0f, 1e-6f);
  EXPECT_NEAR(data.moveHeading, 0.0f, 1e-6f);
}

// The jump records form a ring of four. Jumps 0 to 3 fill the slots, jump 4 lands in slot 0, and
// the next slot becomes 1. IncrementJumpIndex wraps the same way, from 3 to 0.
TEST(MorphonData, TheFifthJumpOverwritesTheFirst) {
  gmMorphonData data;
  for (int i = 0; i < 5; ++i) {
    gmMorphonData::JumpInfo jump;
    jump.valid = true;
    jump.position = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
    data.RegisterJump(jump);
  }
  EXPECT_EQ(data.jumps[0].position.x, 4.0f);
  EXPECT_EQ(data.jumps[1].position.x, 1.0f);
  EXPECT_EQ(data.nextJumpSlot, 1);
  int index = 3;
  gmMorphonData::IncrementJumpIndex(index);
  EXPECT_EQ(index, 0);
}

TEST(MorphonData, AFlatUpVectorKeepsTheIdentityAndATiltedOneKeepsTheWorldVelocity) {
  gmMorphonData data;
  data.SetUpVector(mlVector3D(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(data.frameRotation.w, 1.0f, 1e-6f);
  data.SetLocalVelocity(mlVector3D(2.0f, 0.0f, 0.0f));
  mlVector3D tilted(1.0f, 0.0f, 1.0f);
  tilted.Normalise();
  // Tilting the frame re-expresses the velocity rather than turning it: the world velocity must
  // stay (2, 0, 0), so a robot crossing a slope's edge keeps its course.
  data.SetUpVector(tilted);
  const mlVector3D up = data.frameRotation.TransformVector(mlVector3D(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(up.x, tilted.x, 1e-5f);
  EXPECT_NEAR(up.z, tilted.z, 1e-5f);
  EXPECT_NEAR(data.worldVelocity.x, 2.0f, 1e-4f);
  EXPECT_NEAR(data.worldVelocity.z, 0.0f, 1e-4f);
  // Near the origin of a planetary level the up vector stays.
  data.planetaryGravity = true;
  data.Update(0.1f, mlVector3D(50.0f, 0.0f, 0.0f), false);
  EXPECT_NEAR(data.upVector.x, tilted.x, 1e-6f);
  // Farther out, the up vector is the direction from the origin to the robot: (0, 200, 0) gives
  // (0, 1, 0). At a distance of 50 it was left as it stood.
  data.Update(0.1f, mlVector3D(0.0f, 200.0f, 0.0f), false);
  EXPECT_NEAR(data.upVector.y, 1.0f, 1e-5f);
}

TEST(MorphonData, TheRagdollExitTimerStartsWhenTheRagdollEnds) {
  gmMorphonData data;
  data.Update(0.1f, mlVector3DZero, true);
  EXPECT_EQ(data.ragdollExitTimer, 0.0f);
  // The timer starts at the change from ragdoll to no ragdoll and isn't reduced in that same
  // frame, hence exactly 1.0 despite the 0.1 step. The next step of 0.25 leaves 0.75.
  data.Update(0.1f, mlVector3DZero, false);
  EXPECT_EQ(data.ragdollExitTimer, 1.0f);
  data.Update(0.25f, mlVector3DZero, false);
  EXPECT_NEAR(data.ragdollExitTimer, 0.75f, 1e-6f);
}

// With a step of 0.5, the velocity (3, -6, 0) taken by Update moves the robot from (1, 1) to (2.5,
// -2). A feet angle of a quarter turn makes its forward axis +Y. The ground callback answers z 9
// under a robot at z 10, giving a height of 1: heights count downwards from the robot.
TEST(MorphonData, ThePostFrameStepTurnsToTheFeetMovesByThePendingVelocityAndProbes) {
  gmMorphonData data;
  data.SetLocalVelocity(mlVector3D(3.0f, -6.0f, 0.0f));
  data.Update(0.5f, mlVector3DZero, false);
  data.SetLocalVelocity(mlVector3DZero);  // the move of this frame was taken by Update
  data.feetAngle = 1.5707963f;
  data.slideCosines[0] = 0.5f;
  data.groundTest = [](const mlVector3D& start, const mlVector3D&, bool, gmMorphonDataGroundTestResult& out) {
    out.point = mlVector3D(start.x, start.y, 9.0f);
    out.normal = mlVector3D(0.0f, 0.0f, 1.0f);
    return true;
  };
  mlVector3D position(1.0f, 1.0f, 10.0f);
  mlQuaternion orientation = mlQuaternionIdentity;
  data.PostUpdate(0.5f, position, orientation, false);
  EXPECT_NEAR(position.x, 2.5f, 1e-5f);
  EXPECT_NEAR(position.y, -2.0f, 1e-5f);
  const mlVector3D forward = orientation.TransformVectorX();
  EXPECT_NEAR(forward.y, 1.0f, 1e-3f);
  EXPECT_NEAR(data.groundResult.height, 1.0f, 1e-5f);
  EXPECT_EQ(data.pendingVelocity.MagnitudeSquared(), 0.0f);
  // Without the blend the orientation stays; without applying velocity the position stays.
  data.orientationBlend = 0.0f;
  data.applyVelocity = false;
  data.pendingVelocity = mlVector3D(1.0f, 0.0f, 0.0f);
  const mlQuaternion kept = orientation;
  data.feetAngle = 0.0f;
  // The pending velocity would have carried x to 3.0, so 2.5 shows that the switch alone holds the
  // robot.
  data.PostUpdate(0.5f, position, orientation, false);
  EXPECT_EQ(orientation.z, kept.z);
  EXPECT_NEAR(position.x, 2.5f, 1e-5f);
}

// The foot slip's displacement, written this frame, moves the robot in place of the pending velocity; the
// post-frame step clears it, so the next frame without one moves by the velocity again. Without applying
// velocity neither moves it, and the displacement is still cleared.
TEST(MorphonData, TheFootSlipsDisplacementOfTheFrameMovesTheRobotInPlaceOfItsVelocity) {
  struct Case {
    bool written;
    bool apply;
    float x;  // where the robot ends along x from 0
  };
  // Over half a second the displacement velocity of 2 gives 1.0 and the pending velocity of 6
  // gives 3.0. Adding the two would give 4.0, so the first case tells replacing from summing.
  for (const Case& c : {Case{true, true, 1.0f}, Case{false, true, 3.0f}, Case{true, false, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.written << " " << c.apply);
    gmMorphonData data;
    data.orientationBlend = 0.0f;
    data.applyVelocity = c.apply;
    data.pendingVelocity = mlVector3D(6.0f, 0.0f, 0.0f);
    if (c.written) {
      data.slipDisplacementVelocity = mlVector3D(2.0f, 0.0f, 0.0f);
      data.slipDisplacementSet = true;
    }
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    data.PostUpdate(0.5f, position, orientation, false);
    EXPECT_NEAR(position.x, c.x, 1e-5f);
    EXPECT_FALSE(data.slipDisplacementSet);
    EXPECT_EQ(data.slipDisplacementVelocity.MagnitudeSquared(), 0.0f);
    // The next frame has no displacement of its own: the velocity moves the robot.
    data.pendingVelocity = mlVector3D(0.0f, 4.0f, 0.0f);
    // This velocity lies along y, where the first frame moved nothing, so a y of 2.0 comes from
    // this frame alone.
    data.PostUpdate(0.5f, position, orientation, false);
    EXPECT_NEAR(position.y, c.apply ? 2.0f : 0.0f, 1e-5f);
  }
}

// Ground made of horizontal planes, one per probe column, each with a normal; a probe without a plane misses.
struct PlaneGround {
  // By probe index k = 3i + j: height of the plane below the robot (ground z = −height), and its normal.
  float depth[9];
  mlVector3D normal[9];
  bool present[9];
  mlVector3D centre = mlVector3DZero;
  float spacing = 2.0f / 3.0f;

  // Rounds to the nearest column, so small float errors in the start point do no harm. An offset
  // of (-2/3, 2/3) gives i 0, j 2 and index 2; an offset of 1.0 rounds past the grid and returns
  // -1, which Test treats as a miss.
  int ProbeAt(const mlVector3D& p) const {
    const int i = static_cast<int>(std::lround((p.x - centre.x) / spacing)) + 1;
    const int j = static_cast<int>(std::lround((p.y - centre.y) / spacing)) + 1;
    if (i < 0 || i > 2 || j < 0 || j > 2) return -1;
    return 3 * i + j;
  }
  // The callback keeps a pointer to this object, so the ground must outlive its use, and later
  // edits to depth, normal or present are seen by it.
  gmMorphonData::GroundTest Test() const {
    return [this](const mlVector3D& start, const mlVector3D& end, bool, gmMorphonDataGroundTestResult& out) {
      const int k = ProbeAt(start);
      if (k < 0 || !present[k]) return false;
      const float z = centre.z - depth[k];
      // A plane counts only between the heights of the probe's start and end; one above the start
      // or below the end is a miss.
      if (z > start.z || z < end.z) return false;
      out.point = mlVector3D(start.x, start.y, z);
      out.normal = normal[k];
      out.flags = 0x4;
      return true;
    };
  }
};

PlaneGround Flat(float depth) {
  PlaneGround g;
  for (int k = 0; k < 9; ++k) {
    g.depth[k] = depth;
    g.normal[k] = mlVector3D(0.0f, 0.0f, 1.0f);
    g.present[k] = true;
  }
  return g;
}

class GroundProbe : public ::testing::Test {
 protected:
  // The callback is set afresh on each call, while data, with its contact weights, stays from one
  // call to the next within a test.
  void Probe(const PlaneGround& ground, float dt = 1.0f / 30.0f, bool look = false) {
    data.groundTest = ground.Test();
    data.BuildGroundHeightData(dt, ground.centre, look);
  }
  gmMorphonData data;
};

TEST_F(GroundProbe, FlatGroundGivesHeightZeroAndNormalZ) {
  data.slideCosines[0] = std::cos(0.7f);
  PlaneGround ground = Flat(0.0f);
  ground.centre = mlVector3D(12.0f, -7.0f, 3.0f);
  Probe(ground);
  EXPECT_NEAR(data.groundResult.height, 0.0f, 1e-5f);
  EXPECT_NEAR(data.groundResult.normal.z, 1.0f, 1e-6f);
  EXPECT_EQ(data.groundResult.flags, 0x4u);
  // Column k stores its hit at entry k, and the tests read its walkable, used and weight values at
  // entry k + 9.
  for (int k = 9; k < 18; ++k) EXPECT_TRUE(data.groundProbes[k].used) << k;
}

// The normal's z is about 0.32, below the cosine limit of about 0.76, so no contact is walkable.
// The result falls back to a height of 1000 and the up vector.
TEST_F(GroundProbe, AllSteepGroundGivesNoGroundAndTheUpVector) {
  data.slideCosines[0] = std::cos(0.7f);
  PlaneGround ground = Flat(0.5f);
  mlVector3D steep(0.9f, 0.0f, 0.3f);
  steep.Normalise();
  for (mlVector3D& n : ground.normal) n = steep;
  Probe(ground);
  EXPECT_EQ(data.groundResult.height, 1000.0f);
  EXPECT_EQ(data.groundResult.normal.z, 1.0f);
}

TEST_F(GroundProbe, AContactThreeBelowTheReferenceIsLeftOut) {
  data.slideCosines[0] = 0.5f;
  PlaneGround ground = Flat(1.0f);
  ground.depth[0] = 4.0f;   // exactly 3.0 below: out
  ground.depth[1] = 3.99f;  // within: in
  Probe(ground, 1.0f);      // a long frame: every weight reaches 1
  EXPECT_FALSE(data.groundProbes[9].used);
  EXPECT_TRUE(data.groundProbes[10].used);
  // Seven contacts at 1.0 and one at 3.99 count fully: 10.99 / 8 is about 1.374.
  EXPECT_NEAR(data.groundResult.height, (7.0f + 3.99f) / 8.0f, 1e-4f);
}

TEST_F(GroundProbe, AMissedSphereLeavesTheProbeOutAndUnwalkable) {
  data.slideCosines[0] = 0.5f;
  PlaneGround ground = Flat(0.25f);
  ground.present[4] = false;
  Probe(ground);
  EXPECT_FALSE(data.groundProbes[4].hit);
  EXPECT_FALSE(data.groundProbes[13].walkable);
  EXPECT_FALSE(data.groundProbes[13].used);
  EXPECT_NEAR(data.groundResult.height, 0.25f, 1e-5f);
}

// Weights move by five per second, so a thirtieth of a second gives a sixth. A contact that has
// just become walkable therefore pulls the height gradually: -0.6 at a sixth against eight zeros
// gives about -0.012 rather than a sudden step.
TEST_F(GroundProbe, ANewWalkableContactWeighsASixthAfterOneFrame) {
  data.slideCosines[0] = 0.5f;
  PlaneGround ground = Flat(0.0f);
  Probe(ground, 1.0f);
  // Probe 8 turns steep for a long while: its weight falls to 0.
  mlVector3D steep(1.0f, 0.0f, 0.2f);
  steep.Normalise();
  ground.normal[8] = steep;
  Probe(ground, 1.0f);
  EXPECT_EQ(data.groundProbes[17].weight, 0.0f);
  // Walkable again, now one step higher: after a thirtieth of a second it weighs a sixth.
  ground.normal[8] = mlVector3D(0.0f, 0.0f, 1.0f);
  ground.depth[8] = -0.6f;
  Probe(ground, 1.0f / 30.0f);
  EXPECT_NEAR(data.groundProbes[17].weight, 1.0f / 6.0f, 1e-5f);
  EXPECT_NEAR(data.groundResult.height, (1.0f / 6.0f) * -0.6f / (8.0f + 1.0f / 6.0f), 1e-5f);
}

TEST_F(GroundProbe, AStepHigherThanTheRiseIsIgnoredAndTheLookStateForcesZero) {
  data.slideCosines[0] = 0.5f;
  PlaneGround ground = Flat(0.5f);
  ground.depth[2] = -2.0f;  // 2 above: beyond the rise of 1.5
  Probe(ground, 1.0f);
  EXPECT_FALSE(data.groundProbes[11].used);
  EXPECT_NEAR(data.groundResult.height, 0.5f, 1e-5f);
  // The same ground gave 0.5 a moment ago; the look flag overrides the average.
  Probe(ground, 1.0f, true);
  EXPECT_EQ(data.groundResult.height, 0.0f);
}

}  // namespace
