/*
 * Drives a moving scene node through its slides, turns, spins, fades and colour changes, and
 * checks each against worked numbers. A test starts a motion by a method or by setting the state's
 * fields, steps it with Update, then reads both the state and the node's transform or materials,
 * since a request may change the state before the node follows. Flags chain one motion to the
 * next, such as a fade into a drop, and motions that run together share one delay. Init comes
 * first, because it takes the rest place and scale that later motions return to. The last test
 * covers the visitor that selects a texture's palette.
 */
#include "game/ui/GM_MovingObjectState.h"

#include "foundation/maths/ML_Transform.h"
#include "game/ui/room/GM_Visitor_SetTexturePalette.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SmallMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A frame step that adds up exactly.
constexpr float kStep = 0.0625f;

// A ring: a mesh node of two elements resting at (3, -2, 10) with a scale of 2, under a parent, with a mesh
// child of its own.
class MovingObject : public ::testing::Test {
 protected:
  // Init has to follow SetPosition and SetScale, because it copies the node's transform at that
  // moment as the rest state. The diffuse alpha of 0.5 lets the colour tests tell an alpha taken
  // from the material from one forced to 1.0.
  MovingObject() {
    gxMaterial material;
    material.diffuse = gxColor(0.2f, 0.4f, 0.6f, 0.5f);
    const gxMaterial materials[2] = {material, material};
    ts::BuildMesh(ring, device, kTriangle, {{0, 1, 2}, {0, 2, 1}}, ts::kSmallMeshAttributes, materials);
    ts::BuildMesh(child, device, kTriangle, {{0, 1, 2}}, ts::kSmallMeshAttributes, materials);
    ring.SetParent(&parent, gxSceneNode::kLastChild);
    child.SetParent(&ring, gxSceneNode::kLastChild);
    ring.SetPosition(kRest);
    ring.SetScale(2.0f);
    state.Init(&ring);
    state.m_DropHeight = 6.0f;
  }
  // The body runs before the members are destroyed, so each parent link is cut while both of its
  // nodes still exist.
  ~MovingObject() override {
    child.SetParent(nullptr, 0);
    ring.SetParent(nullptr, 0);
  }
  mlVector3D NodePosition() const { return ring.GetLocalToParentTransform()->GetTranslation(); }
  float NodeScale() const { return ring.GetLocalToParentTransform()->GetScale(); }
  const gxMaterial& RingMaterial(int element) const {
    return ring.GetElement(element).GetSurfaceProperties()->GetMaterial();
  }
  const gxMaterial& ChildMaterial() const { return child.GetElement(0).GetSurfaceProperties()->GetMaterial(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) state.Update(kStep);
  }

  static inline const std::vector<mlVector3D> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  static constexpr mlVector3D kRest{3.0f, -2.0f, 10.0f};

  // Members are destroyed in reverse order, so the library and the device outlive the nodes and
  // meshes declared after them.
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gxSceneNode parent;
  gxMeshSurface ring;
  gxMeshSurface child;
  gmMovingObjectState state;
};

// A tolerance of 0 demands exact equality, which the slide test uses to show that the node lands
// on its target and not merely near it.
void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MovingObject, InitTakesTheNodesPlaceAndScaleAsItsRestAndANodeWithoutATransformAsTheOrigin) {
  ExpectVector(state.m_RestPosition, kRest);
  ExpectVector(state.m_TargetPosition, kRest);
  EXPECT_EQ(state.m_RestScale, 2.0f);
  // A rest rotation of -1.0 means that none is set: the repeated drop further down then keeps the
  // ring's current rotation, where 0.75 would replace it.
  EXPECT_EQ(state.m_RestRotation, -1.0f);

  gxSceneNode bare;
  gmMovingObjectState other;
  other.m_Rotation = 0.3f;
  other.m_Delay = 4.0f;
  other.Init(&bare);
  ExpectVector(other.m_RestPosition, mlVector3D(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(other.m_RestScale, 1.0f);
  EXPECT_EQ(other.m_Rotation, 0.0f);
  EXPECT_EQ(other.m_Delay, 0.0f);
  // Without a node only the rotations and the delay reset.
  other.m_Rotation = 0.3f;
  other.Init(nullptr);
  // A null node does not replace the one already held, so the state still points to the earlier
  // node.
  EXPECT_EQ(other.m_Node, &bare);
  EXPECT_EQ(other.m_Rotation, 0.0f);
}

TEST_F(MovingObject, ASlideEndsExactlyOnItsTargetOnceLessThanAHundredthIsLeft) {
  // Table: the ring starts off its rest place in several directions and distances and slides home; each
  // slide ends on the rest place exactly, in the update that finds less than 0.01 left.
  struct Case {
    mlVector3D offset;
    int frames;  // updates until the slide ends
  } cases[] = {
      {{0.009f, 0.0f, 0.0f}, 1},
      {{0.004f, -0.005f, 0.005f}, 1},
      {{0.0f, 0.0f, -0.0111f}, 2},  // 0.0111 then 0.00999 left
      {{-4.0f, 7.5f, 0.25f}, 0},    // many: counted below
  };
  for (const Case& c : cases) {
    // SlideRingUp starts from m_Position as it stands, so writing the field is enough to choose
    // the start of the slide.
    state.m_Position = kRest + c.offset;
    state.SlideRingUp(0.0f);
    ASSERT_TRUE(state.m_Sliding);
    int frames = 0;
    mlVector3D before = state.m_Position;
    // The limit of 1000 updates makes a slide that never ends fail the checks below instead of
    // hanging the test.
    while (state.m_Sliding && frames < 1000) {
      before = state.m_Position;
      state.Update(kStep);
      ++frames;
    }
    if (c.frames > 0) {
      EXPECT_EQ(frames, c.frames);
    }
    EXPECT_LT((kRest - before).Magnitude(), 0.01f);
    if (frames > 1) {
      // Dividing by 0.9 undoes the last tenth step and gives the distance one update earlier. With
      // the offset of 0.0111 that is 0.00999 / 0.9 = 0.0111, still at least 0.01, so the slide did
      // not run an update too long.
      EXPECT_GE((kRest - before).Magnitude() / (1.0f - state.m_SlideSpeed), 0.01f);
    }
    EXPECT_EQ(state.m_Position.x, kRest.x);
    EXPECT_EQ(state.m_Position.y, kRest.y);
    EXPECT_EQ(state.m_Position.z, kRest.z);
    ExpectVector(NodePosition(), kRest, 0.0f);
  }
}

TEST_F(MovingObject, ASlideMovesTheNodeOnlyFromTheNextUpdateByATenthOfWhatIsLeft) {
  state.SlideRingDown(0.0f);
  const mlVector3D dropped(kRest.x, kRest.y, kRest.z - 6.0f);
  ExpectVector(state.m_TargetPosition, dropped);
  ExpectVector(NodePosition(), kRest);
  state.Update(kStep);
  // The drop is 6.0, so the first step is 0.6 and z goes from 10 to 9.4.
  ExpectVector(NodePosition(), mlVector3D(kRest.x, kRest.y, kRest.z - 0.6f));
  // The extra drop height of the ring screens adds to the drop.
  state.m_ExtraDropHeight = 1.5f;
  // SetRingDown places the node at once, without an Update, and ends the slide in progress. The
  // drop is now 6.0 + 1.5 = 7.5, which puts z at 2.5.
  state.SetRingDown();
  ExpectVector(NodePosition(), mlVector3D(kRest.x, kRest.y, kRest.z - 7.5f));
  EXPECT_FALSE(state.m_Sliding);
}

TEST_F(MovingObject, RotationToGoIsAFractionOfHalfATurnUpToOne) {
  struct Case {
    float rotation;
    float target;
    float toGo;
  } cases[] = {
      {0.0f, 0.0f, 0.0f}, {0.7f, 0.7f, 0.0f},  {0.0f, 0.5f, 1.0f},   {0.5f, 0.0f, 1.0f}, {-0.3f, 0.4f, 1.0f},
      {0.0f, 2.0f, 1.0f}, {0.1f, 0.35f, 0.5f}, {0.35f, 0.1f, 0.5f}, {0.0f, -0.1f, 0.2f},
  };
  for (const Case& c : cases) {
    state.m_Rotation = c.rotation;
    state.m_TargetRotation = c.target;
    EXPECT_NEAR(state.GetRotationToGo(), c.toGo, 1e-6f) << c.rotation << " to " << c.target;
  }
}

// Each waiting motion takes the frame time off the same m_Delay. One motion needs 16 updates of
// 1/16 s to use up 1.0 s; two take off 1/8 s per update and need 8. The update that brings the
// delay to 0 still moves nothing.
TEST_F(MovingObject, TwoDelayedMotionsShareTheDelayAndBothStartAfterHalfOfIt) {
  // Table: with a delay of 1.0 s, a slide alone waits the whole second, a slide with a turn half of it.
  struct Case {
    bool turn;
    int waitFrames;
  } cases[] = {{false, 16}, {true, 8}};
  for (const Case& c : cases) {
    // The case before left the node one step down, so the check for the rest place below also
    // relies on a new drop starting from rest.
    state.SlideRingDown(1.0f);
    state.m_Turning = c.turn;
    state.m_Rotation = 0.0f;
    state.m_TargetRotation = 0.25f;
    state.m_SpinSpeed = 0.5f;
    Run(c.waitFrames);
    EXPECT_EQ(state.m_Delay, 0.0f);
    ExpectVector(NodePosition(), kRest);
    EXPECT_EQ(state.m_Rotation, 0.0f);
    state.Update(kStep);
    EXPECT_LT(NodePosition().z, kRest.z);
    if (c.turn) {
      // One update at a spin speed of 0.5 covers half of the 0.25 still to turn.
      EXPECT_NEAR(state.m_Rotation, 0.125f, 1e-6f);
    }
    state.m_Turning = false;
  }
}

TEST_F(MovingObject, DropAndSpinTurnsOnceTheDropIsWithinThreeUnitsAndSlideAfterTurnGoesHome) {
  state.m_DropHeight = 20.0f;
  state.DropAndSpin(0.1f, 0.6f, 0.0f);
  EXPECT_TRUE(state.m_TurnAfterDrop);
  int frames = 0;
  while (!state.m_Turning && frames < 200) {
    // The distance is read before the update, so an update that leaves the ring not yet turning
    // must have begun at 3.0 units or more.
    const float left = (state.m_TargetPosition - state.m_Position).Magnitude();
    state.Update(kStep);
    ++frames;
    if (!state.m_Turning) {
      EXPECT_GE(left, 3.0f);
    }
  }
  EXPECT_TRUE(state.m_Turning);
  EXPECT_FALSE(state.m_TurnAfterDrop);
  EXPECT_LT((state.m_TargetPosition - state.m_Position).Magnitude(), 3.0f / 0.9f);

  // Turned within a tenth of a turn of its target, a ring asked to slide back after the turn goes home.
  state.m_SpinSpeed = 0.5f;
  state.m_SlideAfterTurn = true;
  // The loop stops as soon as the flag clears, while the slide home is still under way, so that
  // m_Sliding and the new target can be checked.
  for (int i = 0; i < 200 && state.m_SlideAfterTurn; ++i) state.Update(kStep);
  EXPECT_FALSE(state.m_SlideAfterTurn);
  EXPECT_TRUE(state.m_Sliding);
  ExpectVector(state.m_TargetPosition, kRest);
}

// SlideRingUp during the fade does not cancel it but sets m_SkipNextDrop. When the fade ends, that
// flag is used up and the ring settles at rest in white instead of dropping again.
TEST_F(MovingObject, SlideUpDuringAFadeThenDropEndsAtRestWhiteAndUndropped) {
  state.m_Spinning = true;
  state.SetRingDown();
  state.m_Color = gxColorWhite;
  state.FadeAndGrowOutThenDropIn();
  EXPECT_FALSE(state.m_Settled);
  // Near its target the ring grows towards 3.0 while it fades.
  EXPECT_EQ(state.m_TargetScale, 3.0f);
  state.Update(kStep);
  EXPECT_FALSE(state.m_Settled);
  EXPECT_GT(NodeScale(), 2.0f);
  EXPECT_LT(RingMaterial(0).diffuse.r, 1.0f);
  state.SlideRingUp(0.0f);
  EXPECT_TRUE(state.m_SkipNextDrop);
  Run(100);
  EXPECT_FALSE(state.m_FadeOutThenDropIn);
  EXPECT_FALSE(state.m_SkipNextDrop);
  EXPECT_TRUE(state.m_Settled);
  EXPECT_EQ(state.m_Color, gxColorWhite);
  EXPECT_EQ(RingMaterial(0).diffuse, gxColorWhite);
  EXPECT_EQ(RingMaterial(1).diffuse, gxColorWhite);
  EXPECT_EQ(state.m_SpinPause, 0.0f);  // no drop, so no pause
  ExpectVector(NodePosition(), kRest);
}

TEST_F(MovingObject, AFadeThenDropWithoutASlideUpDropsAgainWithTheSpinPausedAndTheRestRotation) {
  struct Case {
    float restRotation;
    float rotationAfter;
  } cases[] = {{-1.0f, 0.3f}, {0.75f, 0.75f}};
  for (const Case& c : cases) {
    state.m_RestRotation = c.restRotation;
    state.SetRingDown();
    state.TurnRing(0.3f);
    state.FadeAndGrowOutThenDropIn();
    // 0.4 s of fading at 2.5 a second: the seventh update of 1/16 s passes 1.0.
    Run(6);
    EXPECT_TRUE(state.m_FadeOutThenDropIn);
    state.Update(kStep);
    EXPECT_FALSE(state.m_FadeOutThenDropIn);
    EXPECT_TRUE(state.m_Settled);
    EXPECT_EQ(state.m_SpinPause, 2.3f);
    EXPECT_TRUE(state.m_Sliding);
    // The update that ends the fade also starts the drop but takes no step of it, so the position
    // is still the rest place while m_Sliding is already set.
    ExpectVector(state.m_Position, kRest);  // the new drop starts at rest
    EXPECT_EQ(state.m_Rotation, c.rotationAfter);
    // Stops the new drop and its pause so that they do not run on into the next case.
    state.m_Sliding = false;
    state.m_SpinPause = 0.0f;
  }
}

// After 36 updates 0.05 s of the pause is left. The 37th brings it to exactly 0, not below, and
// still holds the rotation, so the spin resumes in the 38th.
TEST_F(MovingObject, ASpinPauseHoldsTheRotationThenTheSpinGoesOnBySpinSpeed) {
  state.m_Spinning = true;
  state.m_Rotation = 0.2f;
  state.m_SpinPause = 2.3f;
  // 2.3 s are 36.8 updates of 1/16 s: 37 updates hold the rotation.
  Run(37);
  EXPECT_EQ(state.m_Rotation, 0.2f);
  EXPECT_EQ(state.m_SpinPause, 0.0f);
  state.Update(kStep);
  EXPECT_NEAR(state.m_Rotation, 0.2015f, 1e-6f);
  // The node turns about z by the rotation in turns.
  const mlQuaternion q = ring.GetLocalToParentTransform()->GetRotation();
  // A rotation of r turns has a half angle of pi * r, hence the cosine and sine. Absolute values
  // are compared because q and -q describe the same rotation.
  EXPECT_NEAR(std::fabs(q.w), std::cos(3.14159265f * 0.2015f), 5e-4f);
  EXPECT_NEAR(std::fabs(q.z), std::sin(3.14159265f * 0.2015f), 5e-4f);
  // A full turn wraps before the step.
  state.m_Rotation = 1.0f;
  state.Update(kStep);
  EXPECT_NEAR(state.m_Rotation, 0.0015f, 1e-6f);
  state.m_Rotation = -1.0f;
  state.Update(kStep);
  EXPECT_NEAR(state.m_Rotation, 0.0015f, 1e-6f);
}

TEST_F(MovingObject, AColourShiftStartsFromTheDiffuseColourAndASecondShiftKeepsTheProgress) {
  state.SetColorShift(gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  // Red, green and blue come from the first element's material, but alpha starts at 1.0 and not at
  // the material's 0.5.
  EXPECT_EQ(state.m_StartColor, gxColor(0.2f, 0.4f, 0.6f, 1.0f));
  state.Update(kStep);
  EXPECT_NEAR(state.m_ColorProgress, 0.15625f, 1e-6f);
  EXPECT_NEAR(RingMaterial(0).diffuse.r, 0.2f + 0.15625f * 0.8f, 1e-5f);
  EXPECT_EQ(RingMaterial(0).ambient, gxColorBlack);
  // The children keep their own colour.
  EXPECT_EQ(ChildMaterial().diffuse, gxColor(0.2f, 0.4f, 0.6f, 0.5f));
  // A second shift keeps the progress made: it ends in fewer updates than a shift from 0.
  state.SetColorShift(gxColor(0.0f, 1.0f, 0.0f, 1.0f));
  int frames = 0;
  while (state.m_ColorShifting && frames < 100) {
    state.Update(kStep);
    ++frames;
  }
  // Each update adds 0.15625. The progress of one update is kept, so six more reach 1.09375 and
  // end the shift, where a start from 0 would take seven.
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(RingMaterial(0).diffuse, gxColor(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(state.m_ColorProgress, 0.0f);
}

// With no surface to read a colour from, the start falls back to m_Color, again with alpha set to
// 1.0.
TEST_F(MovingObject, AColourShiftOnANodeWithoutElementsStartsFromTheColourItHad) {
  gxSceneNode plain;
  gmMovingObjectState other;
  other.Init(&plain);
  other.m_Color = gxColor(0.5f, 0.25f, 0.125f, 0.3f);
  other.SetColorShift(gxColorWhite);
  EXPECT_EQ(other.m_StartColor, gxColor(0.5f, 0.25f, 0.125f, 1.0f));
  other.Update(kStep);
  EXPECT_TRUE(other.m_ColorShifting);
}

// Each update moves the progress by 0.09375, so ten reach 0.9375 and the eleventh passes 1.0. The
// progress is held at the end, which is why the colour is exactly white there and exactly black
// after the way back.
TEST_F(MovingObject, TheColourPulseRunsBetweenItsEndsForever) {
  state.m_StartColor = gxColorBlack;
  state.m_TargetColor = gxColorWhite;
  state.m_ColorPulsing = true;
  // 1.5 a second: 11 updates of 1/16 s reach the top, 11 more the bottom.
  Run(11);
  EXPECT_FALSE(state.m_PulseRising);
  EXPECT_EQ(state.m_Color, gxColorWhite);
  Run(11);
  EXPECT_TRUE(state.m_PulseRising);
  EXPECT_EQ(state.m_Color, gxColorBlack);
  EXPECT_TRUE(state.m_ColorPulsing);
}

TEST_F(MovingObject, AFadeThenSlideUpEndsAtRestScaleAndPlace) {
  state.SetRingDown();
  state.m_Color = gxColor(0.5f, 0.5f, 0.5f, 1.0f);
  state.FadeAndGrowOutThenSlideUp(4.0f);
  EXPECT_EQ(state.m_TargetColor, gxColor(0.0f, 0.0f, 0.0f, 0.0f));
  state.Update(kStep);
  // One update closes 0.13 of the gap between the scale of 2.0 and the requested 4.0, giving 2.26.
  EXPECT_NEAR(NodeScale(), 2.0f + 0.13f * 2.0f, 1e-5f);
  // The fade needs seven updates, so these ten and the one before carry it past its end. The ring
  // then returns to its rest place and scale in white, without a visible slide.
  Run(10);
  EXPECT_FALSE(state.m_FadeOutThenSlideUp);
  EXPECT_TRUE(state.m_Settled);
  EXPECT_EQ(NodeScale(), 2.0f);
  ExpectVector(NodePosition(), kRest);
  EXPECT_EQ(RingMaterial(0).diffuse, gxColorWhite);
}

TEST_F(MovingObject, ATextureGoesOnTheWholeTreeAndAColourOnlyOnTheNodesOwnSurfaces) {
  tsTexture texture("ring", 4);
  state.SetTexture(&texture);
  EXPECT_EQ(ring.GetElement(0).GetSurfaceProperties()->GetTexture(0), &texture);
  EXPECT_EQ(ring.GetElement(1).GetSurfaceProperties()->GetTexture(0), &texture);
  EXPECT_EQ(child.GetElement(0).GetSurfaceProperties()->GetTexture(0), &texture);
  state.SetColor(gxColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(RingMaterial(1).diffuse, gxColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(RingMaterial(1).specular, gxColorBlack);
  EXPECT_EQ(RingMaterial(1).specularPower, 0.0f);
  EXPECT_EQ(ChildMaterial().diffuse, gxColor(0.2f, 0.4f, 0.6f, 0.5f));
  // SetColor writes to the materials and leaves m_Color as it was.
  EXPECT_EQ(state.m_Color, gxColorWhite);
  // Nothing happens without a node.
  gmMovingObjectState none;
  none.SetColor(gxColorBlack);
  none.SetTexture(&texture);
  none.m_ColorShifting = true;
  none.m_FadeOutThenDropIn = true;
  none.m_Sliding = true;
  none.m_TargetPosition = mlVector3D(1.0f, 0.0f, 0.0f);
  none.Update(kStep);
  // The slide still advances the state's own position without a node: a tenth of the 1.0 to go.
  EXPECT_NEAR(none.m_Position.x, 0.1f, 1e-6f);
}

TEST_F(MovingObject, ThePaletteVisitorSelectsTheIndexOrZeroWhenTheTextureHasTooFewPalettes) {
  tsTexture texture("ring", 4);
  gxSurfaceProperties* properties = ring.GetElement(0).GetSurfaceProperties();
  properties->SetTexture(0, &texture);
  struct Case {
    int index;
    int selected;
  } cases[] = {{3, 3}, {5, 0}, {4, 0}, {1, 1}, {-2, 0}};
  for (const Case& c : cases) {
    gmVisitor_SetTexturePalette(c.index).Visit(*properties, ring);
    EXPECT_EQ(texture.GetActivePalette(), c.selected) << c.index;
  }
  // A surface without a texture is left alone.
  gxSurfaceProperties* bare = ring.GetElement(1).GetSurfaceProperties();
  gmVisitor_SetTexturePalette(2).Visit(*bare, ring);
  EXPECT_EQ(bare->GetTexture(0), nullptr);
}

}  // namespace
