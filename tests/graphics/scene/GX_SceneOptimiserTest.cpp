/*
 * Runs the scene optimiser over small trees and checks what it does to transforms, bounding
 * volumes and names, then checks how state switchers behave in a cull. For the second part a
 * fixture sets up a traversal over a single display list, culls a tree into it and renders the
 * queued entries in order. Nodes and switchers record their calls in one global event list, which
 * the fixture empties for each test, so the order of events shows the order of entries.
 */
#include "graphics/scene/GX_SceneOptimiser.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_NameRegistry.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"
#include "graphics/scene/GX_SceneStateSwitcherNodeCounterAllDisplayList.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The parent owns the returned node, so callers never delete it. An x of 0 leaves the node without
// a transform object, which the test of kept transforms depends on.
gxSceneNode* Child(gxSceneNode* parent, float x, const char* name = nullptr) {
  auto* node = new gxSceneNode;
  node->SetName(name);
  node->SetPosition(x, 0.0f, 0.0f);
  node->SetParent(parent, gxSceneNode::kLastChild);
  return node;
}

// Root's 10 is pushed down into both branches. The left one takes it in fully: moved has 10 + 1 =
// 11, which goes into its volume and on to leaf, and all transforms disappear. The right one stops
// at kept, which ends with 10 + 3 = 13, while keptLeaf stays at 4 relative to it.
TEST(SceneOptimiser, FlatteningPushesTransformsIntoTheChildren) {
  gxSceneNode root;
  root.SetPosition(10.0f, 0.0f, 0.0f);
  gxSceneNode* moved = Child(&root, 1.0f);
  moved->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
  gxSceneNode* leaf = Child(moved, 2.0f);
  gxSceneNode* kept = Child(&root, 3.0f);
  kept->SetFlags(kept->GetFlags() | gxSceneNode::kNodeKeepSubtreeTransforms);
  gxSceneNode* keptLeaf = Child(kept, 4.0f);

  gxSceneOptimiser::Optimise(&root, gxOptimise_FlattenTransform | gxOptimise_Recurse, nullptr);

  EXPECT_EQ(root.GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(moved->GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(leaf->GetLocalToParentTransform(), nullptr);
  // The node volume moved with the coordinates it is in.
  EXPECT_FLOAT_EQ(moved->GetBoundingVolume().GetSphereCentre().x, 11.0f);
  // Below a node that keeps its subtree's transforms, each keeps its own: the kept node's has taken in
  // its parent's.
  ASSERT_NE(kept->GetLocalToParentTransform(), nullptr);
  EXPECT_FLOAT_EQ(kept->GetLocalToParentTransform()->GetTranslation().x, 13.0f);
  ASSERT_NE(keptLeaf->GetLocalToParentTransform(), nullptr);
  EXPECT_FLOAT_EQ(keptLeaf->GetLocalToParentTransform()->GetTranslation().x, 4.0f);
  EXPECT_TRUE(keptLeaf->GetFlags() & gxSceneNode::kNodeTransformPinned);
}

// The leaf's radius of 2 becomes 2.02. Along x the parent's sphere has to reach from -1, its own
// volume, to 12, the child's centre at 10 plus 2; the test checks containment, not an exact
// radius.
TEST(SceneOptimiser, TreeBoundsAreTheNodesVolumesEnlargedByOnePercent) {
  gxSceneNode root;
  root.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
  gxSceneNode* leaf = Child(&root, 10.0f);
  leaf->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));

  // Filled with 7 so that the zero checked below must have been written by the optimiser.
  gxGeometryDescription description = {{7, 7}};
  gxSceneOptimiser::Optimise(&root, gxOptimise_TreeBounds | gxOptimise_Recurse, &description);

  EXPECT_EQ(leaf->GetBoundingVolumeTree().GetType(), gxBoundingVolumeType_Sphere);
  EXPECT_FLOAT_EQ(leaf->GetBoundingVolumeTree().GetSphereRadius(), 2.0f * 1.01f);
  // The parent's encloses its own sphere and the child's, in the parent's space.
  const gxBoundingVolume& tree = root.GetBoundingVolumeTree();
  ASSERT_EQ(tree.GetType(), gxBoundingVolumeType_Sphere);
  EXPECT_TRUE(tree.Contains(gxBoundingVolume(mlVector3D(10, 0, 0), 2.0f)));
  EXPECT_TRUE(tree.Contains(gxBoundingVolume(mlVector3D(0, 0, 0), 1.0f)));
  EXPECT_EQ(description.words[0], 0u);
  // Identity transforms left behind are freed.
  EXPECT_EQ(root.GetLocalToParentTransform(), nullptr);
}

TEST(SceneOptimiser, NamesAndKeptTransforms) {
  // The registry is static, so the test brackets its use with Startup and Shutdown and leaves no
  // names for later tests.
  gxNameRegistry::Startup();
  gxNameRegistry::RegisterName(gxNameRegistry::kCategorySceneNode, "Wanted");
  gxSceneNode root;
  gxSceneNode* wanted = Child(&root, 0.0f, "Wanted");
  gxSceneNode* unwanted = Child(&root, 0.0f, "Unwanted");
  gxSceneNode* kept = Child(&root, 0.0f, "Kept");
  kept->SetFlags(kept->GetFlags() | gxSceneNode::kNodeKeepName);
  // No recurse flag is passed, yet the children change: OptimiseTree covers the tree by itself. A
  // name survives if it is registered or if the node has the keep-name flag.
  gxSceneOptimiser::OptimiseTree(&root, gxOptimise_DropUnregisteredNames | gxOptimise_KeepTransform);
  EXPECT_STREQ(wanted->GetName(), "Wanted");
  EXPECT_STREQ(unwanted->GetName(), "");
  EXPECT_STREQ(kept->GetName(), "Kept");
  // Created at x = 0, the node had no transform, so the optimiser has allocated an identity one
  // and flagged it to be kept.
  EXPECT_NE(unwanted->GetLocalToParentTransform(), nullptr);
  EXPECT_TRUE(unwanted->GetFlags() & gxSceneNode::kNodeKeepTransform);
  gxNameRegistry::Shutdown();
}

TEST(SceneOptimiserDeathTest, ResettingTreeBoundsAloneIsFatal) {
  gxSceneNode node;
  EXPECT_EXIT(gxSceneOptimiser::Optimise(&node, gxOptimise_ResetTreeBounds, nullptr), ::testing::ExitedWithCode(1),
              "tree bounds reset \\(0x100000\\) without 0x4000");
}

// State switchers in a cull pass and the drawing of its display list.

std::vector<std::string> g_events;

class LoggingSwitcher : public gxSceneStateSwitcher {
 public:
  void PreRenderTree() override { g_events.push_back("pre"); }
  void PostRenderTree() override { g_events.push_back("post"); }
};

class CountingSwitcher : public gxSceneStateSwitcherNodeCounterAllDisplayList {
 public:
  void PreRenderTree() override { g_events.push_back("pre"); }
  void PostRenderTree() override { g_events.push_back("post"); }
};

class LoggingNode : public gxSceneNode {
 public:
  // Set in the constructor so that each node a test adds is renderable before the cull sees it.
  LoggingNode() { SetFlags(GetFlags() | kNodeRenderable); }
  void Render() override { g_events.push_back("node"); }
};

// Supplies what a cull needs. The traversal is built in the constructor body, when the lists,
// viewport and camera it is given have already been constructed.
class SwitcherPass : public ::testing::Test {
 protected:
  SwitcherPass() {
    g_events.clear();
    walk = std::make_unique<gxSceneTraversalInfo>(lists, 1, viewport, 0u, 0u, camera);
    *walk->PushMatrix() = mlMatrix3x4Identity;
    // Cull takes no arguments and finds the traversal through this static pointer, so walk must
    // stay alive for as long as a test culls.
    gxSceneTraversalInfo::SetTraversalInfo(walk.get());
  }
  // Releases the traversal while the lists, viewport and camera it was built with still exist.
  ~SwitcherPass() override { walk.reset(); }

  // The list is cleared first, otherwise entries of an earlier cull would be drawn again.
  // Rendering calls each node directly, without a scene display.
  void CullAndDraw(gxSceneNode& root) {
    list.Clear();
    root.Cull();
    for (int i = 0; i < list.GetNodeCount(); ++i) list.GetEntry(i).node->Render();
  }

  tsRecordingDevice device;
  gxCamera camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxDisplayListPerNode list{16};
  gxDisplayList* lists[1] = {&list};
  std::unique_ptr<gxSceneTraversalInfo> walk;
};

TEST_F(SwitcherPass, SwitcherBracketsItsSubtree) {
  LoggingSwitcher switcher;
  (new LoggingNode)->SetParent(&switcher, gxSceneNode::kLastChild);
  (new LoggingNode)->SetParent(&switcher, gxSceneNode::kLastChild);
  CullAndDraw(switcher);
  // Two nodes plus the switcher itself, queued once before and once after its subtree. Both
  // entries point to the same object, so it has to tell its first Render call from its second to
  // run the right hook.
  EXPECT_EQ(list.GetNodeCount(), 4);
  EXPECT_EQ(list.GetEntry(3).node, &switcher);
  EXPECT_EQ(list.GetEntry(3).flags, 0x3Fu);
  EXPECT_EQ(g_events, (std::vector<std::string>{"pre", "node", "node", "post"}));
  // Each pass starts the count again.
  g_events.clear();
  CullAndDraw(switcher);
  EXPECT_EQ(g_events, (std::vector<std::string>{"pre", "node", "node", "post"}));
}

// The hooks in the lists a scene display draws are its tests'; here only what a cull counts.
TEST_F(SwitcherPass, CountingSwitcherCountsWhatItsSubtreeQueued) {
  CountingSwitcher empty;
  CullAndDraw(empty);
  // 0 means the list was walked and the subtree queued nothing; -1, below, means there is no such
  // list to count for.
  EXPECT_EQ(empty.GetCount(0), 0);
  EXPECT_TRUE(g_events.empty());

  CountingSwitcher full;
  (new LoggingNode)->SetParent(&full, gxSceneNode::kLastChild);
  (new LoggingNode)->SetParent(&full, gxSceneNode::kLastChild);
  CullAndDraw(full);
  // The two children alone are counted, not entries for the switcher itself.
  EXPECT_EQ(full.GetCount(0), 2);
  EXPECT_EQ(full.GetCount(1), -1);  // the walk has no list 1
  EXPECT_EQ(full.GetCount(32), -1);
  // Drawn outside any scene display's drawing there is no list being drawn: only the subtree draws.
  EXPECT_EQ(g_events, (std::vector<std::string>{"node", "node"}));
}

}  // namespace
