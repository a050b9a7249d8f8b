#include "graphics/scene/GX_SceneUtil.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_BoundingBox.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationErrorHandler.h"
#include "graphics/scene/GX_ValidationManager.h"
#include "graphics/scene/GX_VisitorAccumulateBoundingBox.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SmallMesh.h"
#include "tests/support/TS_ValidationReports.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Quarter turns built with the fast sine are exact to about 5e-4.
constexpr float kFastTrig = 1e-3f;

// root{a, b{c}}, with transforms on every node.
class SceneTree : public ::testing::Test {
 protected:
  SceneTree() {
    a->SetParent(root, gxSceneNode::kLastChild);
    b->SetParent(root, gxSceneNode::kLastChild);
    c->SetParent(b, 0);
    root->SetPosition(100, 0, 0);
    a->SetPosition(1, 2, 3);
    b->SetPosition(0, 5, 0);
    b->SetOrientation(mlQuaternion(mlAxis::Z, ts::kPi / 2));
    c->SetPosition(2, 0, 0);
    c->SetScale(2.0f);
  }
  ~SceneTree() override { delete root; }

  gxSceneNode* root = new gxSceneNode;
  gxSceneNode* a = new gxSceneNode;
  gxSceneNode* b = new gxSceneNode;
  gxSceneNode* c = new gxSceneNode;
};

TEST_F(SceneTree, PreOrderWalk) {
  std::vector<const gxSceneNode*> walk;
  for (const gxSceneNode* n = root; n; n = gxSceneUtil::GetNextInTreeTraversal(root, n, false)) walk.push_back(n);
  EXPECT_EQ(walk, (std::vector<const gxSceneNode*>{root, a, b, c}));
  EXPECT_EQ(gxSceneUtil::GetNextInTreeTraversal(root, b, true), nullptr);
  EXPECT_EQ(gxSceneUtil::GetNextInTreeTraversal(root, a, true), b);
  // A walk within b's subtree stops at its end.
  EXPECT_EQ(gxSceneUtil::GetNextInTreeTraversal(b, c, false), nullptr);
  EXPECT_EQ(gxSceneUtil::GetSceneNodeRoot(c), root);
}

TEST_F(SceneTree, TransformsBetweenNodes) {
  mlTransform out;
  gxSceneUtil::BuildTransform(out, c, c);
  EXPECT_TRUE(ts::VectorNear(out.TransformPoint(mlVector3D(1, 2, 3)), mlVector3D(1, 2, 3), 1e-5f));
  gxSceneUtil::BuildTransform(out, c, b);
  const mlVector3D p(1, 1, 1);
  EXPECT_TRUE(ts::VectorNear(out.TransformPoint(p), c->GetLocalToParentTransform()->TransformPoint(p), 1e-5f));
  gxSceneUtil::BuildTransform(out, b, c);
  EXPECT_TRUE(ts::VectorNear(out.TransformPoint(c->GetLocalToParentTransform()->TransformPoint(p)), p, 1e-4f));
  // Between cousins: a's origin into c's space agrees with the translation builder.
  gxSceneUtil::BuildTransform(out, a, c);
  mlVector3D translation;
  gxSceneUtil::BuildTranslation(translation, a, c);
  // The rotations come from the fast sine; the two builders round differently.
  EXPECT_TRUE(ts::VectorNear(out.TransformPoint(mlVector3D(0, 0, 0)), translation, 2e-3f));
  // Siblings: b's inverse local applied to a's position.
  gxSceneUtil::BuildTranslation(translation, a, b);
  EXPECT_TRUE(
      ts::VectorNear(translation, b->GetLocalToParentTransform()->TransformPointInverse(mlVector3D(1, 2, 3)), 1e-5f));
  mlQuaternion q;
  gxSceneUtil::BuildQuaternion(q, c, a);
  const mlVector3D turned = q.TransformVector(mlVector3D(1, 0, 0));
  EXPECT_TRUE(ts::VectorNear(turned, mlVector3D(0, 1, 0), kFastTrig));
}

TEST_F(SceneTree, WorldSpaceIgnoresTheRootsOwnTransform) {
  EXPECT_TRUE(ts::VectorNear(gxSceneUtil::GetWorldSpacePosition(a), mlVector3D(1, 2, 3), 0));
  // c at (2, 0, 0) in b, which is turned a quarter about Z and moved to (0, 5, 0).
  EXPECT_TRUE(ts::VectorNear(gxSceneUtil::GetWorldSpacePosition(c), mlVector3D(0, 7, 0), kFastTrig));
  EXPECT_TRUE(ts::VectorNear(gxSceneUtil::GetWorldSpaceOrientation(c).TransformVector(mlVector3D(1, 0, 0)),
                             mlVector3D(0, 1, 0), kFastTrig));
  mlTransform toWorld;
  gxSceneUtil::BuildLocalToWorldTransform(toWorld, c);
  // Without a scene the world is the root, whose own transform does not count.
  EXPECT_TRUE(ts::VectorNear(toWorld.TransformPoint(mlVector3D(0, 0, 0)), mlVector3D(0, 7, 0), kFastTrig));
}

TEST_F(SceneTree, DescriptionsNameClassNameAndAddress) {
  char address[16];
  std::snprintf(address, sizeof address, " 0x%08x", platform::ee::DebugAddress(a));
  EXPECT_EQ(std::string(gxSceneUtil::GetSceneNodeDescription(a).c_str()), std::string("gxSceneNode") + address);
  a->SetName("Door");
  EXPECT_EQ(std::string(gxSceneUtil::GetSceneNodeDescription(a).c_str()),
            std::string("gxSceneNode(\"Door\")") + address);
  // A node anywhere in memory (the engine keeps them low, a sanitizer's allocator may not) is described.
  auto* camera = new gxCamera;
  EXPECT_EQ(
      std::string(gxSceneUtil::GetSceneNodeDescription(camera).c_str()).rfind("gxCamera(\"(unnamed camera)\") 0x", 0),
      0u);
  delete camera;
}

TEST_F(SceneTree, ValidationReportsVolumesOutsideTheirAncestors) {
  ts::ValidationReports reports;
  root->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 0), 4));
  a->SetFlags(a->GetFlags() | gxSceneNode::kNodeRenderable);
  // a's own sphere lies outside its tree sphere, and at (1, 2, 3) + (0, 0, 10) outside the root's.
  a->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 10), 1));
  a->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 0), 1));
  gxValidationManager::ValidateSceneGraph(root, 0x2 | 0x8);
  EXPECT_EQ(gxValidationContext::GetDepth(), 0);
  ASSERT_GE(reports.text.size(), 2u);
  EXPECT_NE(reports.text[0].find("node's bounding volume exceeds node's tree volume\n  tree bound:     [(0.000000,"),
            std::string::npos)
      << reports.text[0];
  // Two contexts: "Validating scene graph", the root, then a.
  EXPECT_EQ(reports.text[0].rfind("      node's", 0), 0u) << reports.text[0];
  EXPECT_NE(reports.text[1].find("descendent's node bounding volume exceeds ancestor's tree volume"),
            std::string::npos);
  // b and c have infinite tree volumes: the root's finite one cannot hold them.
  bool treeReport = false;
  for (const std::string& r : reports.text)
    treeReport |= r.find("descendent's tree bounding volume") != std::string::npos;
  EXPECT_TRUE(treeReport);
  EXPECT_EQ(std::string(gxSceneNode::GetBoundingVolumeDescription(gxBoundingVolume()).c_str()), "<zero>");
  EXPECT_EQ(
      std::string(gxSceneNode::GetBoundingVolumeDescription(gxBoundingVolume(gxBoundingVolumeType_Infinite)).c_str()),
      "<infinite>");
}

TEST(VisitorAccumulateBoundingBox, FirstVertexSetsBothCorners) {
  gxBoundingBox box = {mlVector3D(99, 99, 99), mlVector3D(-99, -99, -99)};
  int counter = 0;
  const gxVisitor_AccumulateBoundingBox visitor(&box, &counter);
  mlVector3D normal(0, 0, 1);
  gxColor colour;
  mlVector2D uv;
  for (mlVector3D p : {mlVector3D(1, 5, -2), mlVector3D(-3, 2, 4), mlVector3D(0, 7, 0)}) {
    visitor.Visit(p, normal, colour, uv, 0.0f);
  }
  EXPECT_EQ(counter, 3);
  EXPECT_TRUE(ts::VectorNear(box.lower, mlVector3D(-3, 2, -2), 0));
  EXPECT_TRUE(ts::VectorNear(box.upper, mlVector3D(1, 7, 4), 0));
}

// Root{Moved (at x = 10, turned a quarter about Z){Mesh of corners (-1, 0, 0) and (1, 2, 3)}, Plain mesh of
// corners (0, -5, 0) and (1, 0, 0)}.
class TreeBoundingBox : public ::testing::Test {
 protected:
  TreeBoundingBox() {
    moved->SetPosition(10, 0, 0);
    moved->SetOrientation(mlQuaternion(mlAxis::Z, ts::kPi / 2));
    moved->SetParent(&root, gxSceneNode::kLastChild);
    ts::BuildMesh(*inner, device, {{-1, 0, 0}, {1, 2, 3}, {0, 0, 0}}, {{0, 1, 2}});
    inner->SetParent(moved, 0);
    ts::BuildMesh(*plain, device, {{0, -5, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 2}});
    plain->SetParent(&root, gxSceneNode::kLastChild);
  }
  static mlVector3D FirstPosition(const gxMeshSurface& mesh) {
    gxVertexIteratorGroup g(*mesh.GetVertexSet(), gxVertexSet::kAccessRead);
    const mlVector3D first = g.position[0];
    mesh.GetVertexSet()->Unlock();
    return first;
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gxSceneNode root;
  gxSceneNode* moved = new gxSceneNode;
  gxMeshSurface* inner = new gxMeshSurface;
  gxMeshSurface* plain = new gxMeshSurface;
};

TEST_F(TreeBoundingBox, BoxHoldsEveryVertexInTheRootsSpaceAndLeavesTheTreeAsItWas) {
  const gxBoundingBox box = gxSceneUtil::GetTreeBoundingBox(&root, false);
  // The inner mesh turned: x from -2 to 0 (its y), y from -1 to 1; then 10 along x.
  EXPECT_TRUE(ts::VectorNear(box.lower, mlVector3D(0, -5, 0), kFastTrig));
  EXPECT_TRUE(ts::VectorNear(box.upper, mlVector3D(10, 1, 3), kFastTrig));
  ASSERT_NE(moved->GetLocalToParentTransform(), nullptr);
  EXPECT_TRUE(ts::VectorNear(moved->GetLocalToParentTransform()->GetTranslation(), mlVector3D(10, 0, 0), 0));
  EXPECT_TRUE(ts::VectorNear(FirstPosition(*inner), mlVector3D(-1, 0, 0), 0));
  EXPECT_EQ(root.GetChildCount(), 2);
  EXPECT_EQ(moved->GetFirstChild(), inner);

  // In place, the same box, and the transforms are folded into the geometry.
  const gxBoundingBox inPlace = gxSceneUtil::GetTreeBoundingBox(&root, true);
  EXPECT_TRUE(ts::VectorNear(inPlace.lower, box.lower, kFastTrig));
  EXPECT_TRUE(ts::VectorNear(inPlace.upper, box.upper, kFastTrig));
  EXPECT_TRUE(ts::VectorNear(FirstPosition(*inner), mlVector3D(10, -1, 0), kFastTrig));
}

TEST_F(TreeBoundingBox, SubtreeWithoutVerticesGivesTheZeroBox) {
  gxSceneNode lonely;
  lonely.SetPosition(4, 4, 4);
  const gxBoundingBox box = gxSceneUtil::GetTreeBoundingBox(&lonely, false);
  EXPECT_TRUE(ts::VectorNear(box.lower, mlVector3D(0, 0, 0), 0));
  EXPECT_TRUE(ts::VectorNear(box.upper, mlVector3D(0, 0, 0), 0));
}

}  // namespace
