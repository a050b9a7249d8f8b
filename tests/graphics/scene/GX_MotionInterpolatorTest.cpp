// Motion interpolation between the two fields of a frame: what the second field sees of still and moving
// objects, skipped frames, camera cuts, teleports and frozen interpolation.
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraMotionInterpolator.h"
#include "graphics/scene/GX_MotionInterpolation.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Records the second-field transform the device holds while it is drawn.
class FieldProbe : public gxSceneNode {
 public:
  explicit FieldProbe(const tsRecordingDevice& device) : m_device(device) { SetFlags(GetFlags() | kNodeRenderable); }
  void Render() override { seen = m_device.transforms[gxRenderTransformState_Camera1ToCamera2]; }
  mlMatrix4x4 seen = mlMatrix4x4Identity;

 private:
  const tsRecordingDevice& m_device;
};

// Camera at the origin looking along +x; an object 20 units ahead with an interpolator over its subtree;
// dual-field drawing at ratio 0.5.
class MotionInterpolation : public ::testing::Test {
 protected:
  MotionInterpolation() {
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    g_gxPS2_easyDualFieldEnabled = true;
    g_gxInternal_requestDualFieldRendering = true;
    g_cameraInterpolationRatio = 0.5f;
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    target = new gxSceneNode;
    target->SetPosition(20, 0, 0);
    target->SetParent(&scene, gxSceneNode::kLastChild);
    probe = new FieldProbe(device);
    probe->SetParent(target, gxSceneNode::kLastChild);
    interpolator = new gxSceneNodeMotionInterpolator(target);
    display = std::make_unique<gxSceneDisplay>();
    display->SetViewport(&viewport);
    display->SetCamera(camera);
  }
  ~MotionInterpolation() override {
    display.reset();
    g_gxInternal_requestDualFieldRendering = false;
    g_gxInternal_dualFieldRenderingEnabled = false;
    gxSceneNodeMotionInterpolator::s_freezeInterpolation = false;
    g_lastCameraMotionInterpolator = nullptr;
  }

  // Renders a frame; the second field's view of the object's origin, in world units along +x.
  float Frame() {
    display->Render();
    // Camera space (x right, y up, z depth) of the first field to the second's.
    const mlVector4D origin = probe->seen.TransformVector(mlVector4D(0, 0, ObjectX(), 1));
    return origin.z;
  }
  float ObjectX() const { return target->GetLocalToParentTransform()->GetTranslation().x; }
  static bool IsIdentity(const mlMatrix4x4& m) {
    const float* a = &m.row0.x;
    const float* b = &mlMatrix4x4Identity.row0.x;
    for (int i = 0; i < 16; ++i) {
      if (std::fabs(a[i] - b[i]) > 1e-5f) return false;
    }
    return true;
  }

  ts::GraphicsLibrary library;
  tsRecordingDevice device;
  gxScene scene;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxCamera* camera;
  gxSceneNode* target;
  FieldProbe* probe;
  gxSceneNodeMotionInterpolator* interpolator;
  std::unique_ptr<gxSceneDisplay> display;
};

TEST_F(MotionInterpolation, TheInterpolatorTakesOverTheTargetsSubtree) {
  EXPECT_EQ(target->GetFirstChild(), interpolator);
  EXPECT_EQ(target->GetChildCount(), 1);
  EXPECT_EQ(interpolator->GetFirstChild(), probe);
  EXPECT_EQ(interpolator->GetContext().lastFrame, gxSceneNodeMotionInterpolator::kNoFrame);
}

TEST_F(MotionInterpolation, AStillObjectShowsOneTransformInBothFields) {
  Frame();
  EXPECT_NEAR(Frame(), 20.0f, 1e-4f);
  EXPECT_TRUE(IsIdentity(probe->seen));
  // The subtree's transform is put back after it: the camera's own, the identity for a still camera.
  EXPECT_TRUE(IsIdentity(device.transforms[gxRenderTransformState_Camera1ToCamera2]));
}

TEST_F(MotionInterpolation, AMoveShowsHalfOfItLessInTheSecondField) {
  Frame();
  target->Translate(mlVector3D(4, 0, 0));
  EXPECT_NEAR(Frame(), 22.0f, 1e-4f);
  target->Translate(mlVector3D(-2, 0, 0));
  EXPECT_NEAR(Frame(), 23.0f, 1e-4f);
  // At ratio 1 (the frame rate below the display's) both fields show the update.
  g_cameraInterpolationRatio = 1.0f;
  target->Translate(mlVector3D(6, 0, 0));
  EXPECT_NEAR(Frame(), 28.0f, 1e-4f);
  g_cameraInterpolationRatio = 0.5f;
}

TEST_F(MotionInterpolation, AFrameWithoutTheSubtreeMeansNoInterpolationOverTheGap) {
  Frame();
  // Taken out of the walk for one frame.
  interpolator->SetFlags(interpolator->GetFlags() & ~0x2u);
  Frame();
  interpolator->SetFlags(interpolator->GetFlags() | 0x2u);
  target->Translate(mlVector3D(4, 0, 0));
  EXPECT_NEAR(Frame(), 24.0f, 1e-4f);
  target->Translate(mlVector3D(4, 0, 0));
  EXPECT_NEAR(Frame(), 26.0f, 1e-4f);
}

TEST_F(MotionInterpolation, ATeleportDoesNotSweep) {
  Frame();
  target->SetPosition(200, 0, 0);
  mlTransform world;
  gxSceneUtil::BuildLocalToWorldTransform(world, target);
  interpolator->Teleport(world);
  EXPECT_NEAR(Frame(), 200.0f, 1e-3f);
}

TEST_F(MotionInterpolation, FrozenInterpolationReappliesTheLastTransforms) {
  Frame();
  target->Translate(mlVector3D(4, 0, 0));
  Frame();
  const mlMatrix4x4 last = probe->seen;
  gxSceneNodeMotionInterpolator::s_freezeInterpolation = true;
  target->Translate(mlVector3D(10, 0, 0));
  display->Render();
  EXPECT_EQ(std::memcmp(&probe->seen, &last, sizeof last), 0);
}

TEST_F(MotionInterpolation, ACameraTurnOfHalfACircleIsACut) {
  Frame();
  camera->Rotate(mlAxis::Z, mlPi);
  camera->SetFieldOfView(60.0f);
  display->Render();
  EXPECT_TRUE(g_gxInternal_motionInterpolationEnabledForCurrentRender);
  const gxCameraMotionInterpolator::Context& c = display->GetCameraMotionInterpolator()->GetContext();
  EXPECT_NEAR(std::fabs(c.interpolated.GetRotation().z), 1.0f, 1e-5f);
  // The field of view of the second field is the new one too.
  EXPECT_EQ(c.interpolatedFov, 60.0f);
  EXPECT_TRUE(IsIdentity(device.transforms[gxRenderTransformState_Camera1ToCamera2]));
  // A quarter turn is interpolated: the second field's camera is half-way round.
  camera->Rotate(mlAxis::Z, 0.5f * mlPi);
  display->Render();
  EXPECT_FALSE(g_gxInternal_motionInterpolationEnabledForCurrentRender);
  EXPECT_FALSE(IsIdentity(device.transforms[gxRenderTransformState_Camera1ToCamera2]));
}

// Draws a node of the interpolator's subtree away from the interpolator's own entries (as a display list that
// files a creature's nodes into a later phase does), through the field scope: what the device holds for the
// second field while that node is drawn, and after.
class DetachedDrawer : public gxSceneNode {
 public:
  DetachedDrawer(const tsRecordingDevice& device, gxSceneNode& node) : m_device(device), m_node(node) {
    SetFlags(GetFlags() | kNodeRenderable);
  }
  void Render() override {
    before = m_device.transforms[gxRenderTransformState_Camera1ToCamera2];
    {
      const gxSceneNodeMotionInterpolator::FieldScope field(m_node);
      seen = m_device.transforms[gxRenderTransformState_Camera1ToCamera2];
    }
    after = m_device.transforms[gxRenderTransformState_Camera1ToCamera2];
  }
  mlMatrix4x4 before = mlMatrix4x4Identity;
  mlMatrix4x4 seen = mlMatrix4x4Identity;
  mlMatrix4x4 after = mlMatrix4x4Identity;

 private:
  const tsRecordingDevice& m_device;
  gxSceneNode& m_node;
};

bool SameMatrix(const mlMatrix4x4& a, const mlMatrix4x4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Drawn before the interpolator's entries or after them, a node of its subtree shows the moving object's second
// field, the one the walk gives the subtree, and the device has the camera's own back afterwards; a node outside
// any interpolator, or one drawn while its interpolator's transform is applied, changes nothing.
TEST_F(MotionInterpolation, ANodeDrawnApartFromTheWalkTakesItsInterpolatorsSecondField) {
  auto* detached = new gxSceneNode;
  detached->SetParent(interpolator, gxSceneNode::kLastChild);
  auto* outside = new gxSceneNode;
  outside->SetParent(&scene, gxSceneNode::kLastChild);
  // One drawer ahead of the object in the walk, one behind it, one for a node no interpolator holds.
  auto* ahead = new DetachedDrawer(device, *detached);
  ahead->SetParent(&scene, 0);
  auto* behind = new DetachedDrawer(device, *detached);
  behind->SetParent(&scene, gxSceneNode::kLastChild);
  auto* plain = new DetachedDrawer(device, *outside);
  plain->SetParent(&scene, gxSceneNode::kLastChild);
  Frame();
  for (int move : {4, -2, 6}) {
    SCOPED_TRACE(move);
    target->Translate(mlVector3D(static_cast<float>(move), 0, 0));
    Frame();
    ASSERT_FALSE(IsIdentity(probe->seen));
    for (const DetachedDrawer* drawer : {ahead, behind}) {
      EXPECT_TRUE(SameMatrix(drawer->seen, probe->seen));
      EXPECT_TRUE(SameMatrix(drawer->after, drawer->before));
    }
    EXPECT_TRUE(SameMatrix(plain->seen, plain->before));
  }
  // The walk's history is the same as without the drawers: half of the last move less in the second field.
  target->Translate(mlVector3D(4, 0, 0));
  EXPECT_NEAR(Frame(), ObjectX() - 2.0f, 1e-4f);
  // Inside the interpolator's own bracket the scope leaves its transform alone.
  interpolator->PreRenderTree();
  const mlMatrix4x4 applied = device.transforms[gxRenderTransformState_Camera1ToCamera2];
  {
    const gxSceneNodeMotionInterpolator::FieldScope field(*detached);
    EXPECT_TRUE(SameMatrix(device.transforms[gxRenderTransformState_Camera1ToCamera2], applied));
  }
  EXPECT_TRUE(SameMatrix(device.transforms[gxRenderTransformState_Camera1ToCamera2], applied));
  interpolator->PostRenderTree();
}

// A node that counts its own deletion.
class CountedSubtreeNode : public gxSceneNode {
 public:
  explicit CountedSubtreeNode(int& deleted) : m_deleted(deleted) {}
  ~CountedSubtreeNode() override { ++m_deleted; }

 private:
  int& m_deleted;
};

// The interpolator only borrows its target's subtree. Whoever deletes it (a model's switcher list, before the
// model's controllers let go of its nodes) must leave the target's nodes alive and where they were; the target's
// own deletion still takes everything.
TEST(MotionInterpolatorSubtree, TheTargetsNodesOutliveTheInterpolatorAndGoWithTheTarget) {
  ts::GraphicsLibrary library;
  struct Case {
    const char* what;
    int interpolatorPlace;  // how many children the target has before the interpolator comes
    bool deleteTargetFirst;
  };
  for (const Case& c : {Case{"interpolator deleted, then the target", 0, false},
                        Case{"interpolator deleted from behind an older sibling", 1, false},
                        Case{"target deleted with the interpolator still on it", 0, true}}) {
    SCOPED_TRACE(c.what);
    int deleted = 0;
    gxScene scene;
    auto* target = new gxSceneNode;
    target->SetParent(&scene, gxSceneNode::kLastChild);
    auto* a = new CountedSubtreeNode(deleted);
    auto* b = new CountedSubtreeNode(deleted);
    auto* grandchild = new CountedSubtreeNode(deleted);
    a->SetParent(target, gxSceneNode::kLastChild);
    b->SetParent(target, gxSceneNode::kLastChild);
    grandchild->SetParent(b, gxSceneNode::kLastChild);
    auto* interpolator = new gxSceneNodeMotionInterpolator(target);
    // Something hung on the target after the interpolator (a prop), and the sibling before it.
    auto* later = new CountedSubtreeNode(deleted);
    later->SetParent(target, gxSceneNode::kLastChild);
    CountedSubtreeNode* earlier = nullptr;
    if (c.interpolatorPlace == 1) {
      earlier = new CountedSubtreeNode(deleted);
      earlier->SetParent(target, 0);
    }
    ASSERT_EQ(a->GetParent(), interpolator);
    ASSERT_EQ(b->GetDepth(), target->GetDepth() + 2);

    if (c.deleteTargetFirst) {
      delete target;
      EXPECT_EQ(deleted, 4 + (earlier ? 1 : 0)) << "every node of the subtree goes with the target";
      continue;
    }
    delete interpolator;
    ASSERT_EQ(deleted, 0) << "no node of the target's goes with the interpolator";
    std::vector<gxSceneNode*> children;
    for (gxSceneNode* at = target->GetFirstChild(); at != nullptr; at = target->GetNextChild(at))
      children.push_back(at);
    std::vector<gxSceneNode*> expected = {a, b, later};
    if (earlier) expected.insert(expected.begin(), earlier);
    EXPECT_EQ(children, expected) << "back in the interpolator's place, in their order";
    EXPECT_EQ(a->GetDepth(), target->GetDepth() + 1);
    EXPECT_EQ(grandchild->GetParent(), b);
    EXPECT_EQ(grandchild->GetDepth(), target->GetDepth() + 2);
    delete target;
    EXPECT_EQ(deleted, 4 + (earlier ? 1 : 0));
  }
}

TEST(MotionInterpolationMaths, QuaternionInterpolationTakesTheShortWay) {
  const mlQuaternion a = mlQuaternionIdentity;
  const mlQuaternion b(-0.7071068f, 0.0f, 0.0f, -0.7071068f);  // a quarter turn, stored in the far hemisphere
  const mlQuaternion half = gxQuaternionInterpolateFast(0.5f, a, b);
  EXPECT_GT(half.w, 0.9f);
  EXPECT_NEAR(half.w * half.w + half.z * half.z, 1.0f, 1e-5f);
  mlTransform from(a, mlVector3D(0, 0, 0), 1.0f);
  mlTransform to(b, mlVector3D(10, 0, 0), 3.0f);
  mlTransform out;
  gxInternal_InterpolateTransformFast(out, 0.25f, from, to);
  EXPECT_FLOAT_EQ(out.GetTranslation().x, 2.5f);
  EXPECT_FLOAT_EQ(out.GetScale(), 1.5f);
}

}  // namespace
