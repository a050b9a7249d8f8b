// Culling a scene tree through one walk: what is queued, with which clip flags, and which subtrees are
// visited.
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

// Nodes made with 0 in its place are not queued themselves, but their children are still walked.
constexpr unsigned kRenderable = gxSceneNode::kNodeRenderable;

// A walk looking along +z from the origin (camera space is the scene's space), 90 degrees over 640 x 448,
// clip 1..10000, with display lists 0 and 1.
class Culling : public ::testing::Test {
 protected:
  // The walk goes before the nodes, and destroying it must clear the static pointer to the current
  // walk. Deleting root is fine in a test that never set it, as it starts out null.
  ~Culling() override {
    walk.reset();
    EXPECT_EQ(gxSceneTraversalInfo::s_current_traversal_info, nullptr);
    delete root;
  }

  // Adds the flags to the node's defaults and appends it to its parent, so queue order follows
  // creation order among siblings. A node made without a parent belongs to the caller; the fixture
  // deletes only the one stored in root.
  gxSceneNode* Node(gxSceneNode* parent, unsigned flags = kRenderable) {
    auto* node = new gxSceneNode;
    node->SetFlags(node->GetFlags() | flags);
    if (parent) node->SetParent(parent, gxSceneNode::kLastChild);
    return node;
  }
  std::vector<const gxSceneNode*> Queued(int list = 0) const { return cull.Queued(list); }
  // A sphere on the view axis. The camera looks along +z, so At(-50, 1) lies wholly behind it.
  static gxBoundingVolume At(float z, float r) { return gxBoundingVolume(mlVector3D(0, 0, z), r); }

  tsRecordingDevice device;
  // Must stay after device, which it is built from, and before the references below, which are
  // bound to its members.
  ts::CullWalk cull{device};
  gxCamera& camera = cull.camera;
  gxViewport& viewport = cull.viewport;
  gxDisplayListPerNode& list0 = cull.list0;
  gxDisplayListPerNode& list1 = cull.list1;
  gxDisplayList* const* lists = cull.lists;
  std::unique_ptr<gxSceneTraversalInfo>& walk = cull.walk;
  gxSceneNode* root = nullptr;
};

TEST_F(Culling, DefaultVolumesAreAlwaysQueuedWithAllPlanes) {
  root = Node(nullptr);
  root->SetPosition(0, 0, -500);  // behind the camera: default volumes are never tested
  root->Cull();
  ASSERT_EQ(list0.GetNodeCount(), 1);
  // Six bits, one for each clip plane: all of them are still to be tested. With everything known
  // to be in view the entry carries 0 instead.
  EXPECT_EQ(list0.GetEntry(0).flags, 0x3Fu);
  EXPECT_EQ(list0.GetEntry(0).transform.row3.z, -500.0f);
  list0.Clear();
  gxCullTraversalInternal::g_allInView = true;
  root->Cull();
  ASSERT_EQ(list0.GetNodeCount(), 1);
  EXPECT_EQ(list0.GetEntry(0).flags, 0u);
  // The walk must leave this global as it found it, and the matrix stack back at its single base
  // matrix.
  EXPECT_TRUE(gxCullTraversalInternal::g_allInView);
  EXPECT_EQ(walk->GetMatrixDepth(), 1);
}

// A tree sphere speaks for the node and all below it, a node sphere for the node alone. So hidden
// is never reached, while child is queued although its parent is not.
TEST_F(Culling, TreeSphereOutsideSkipsChildrenNodeSphereOutsideDoesNot) {
  root = Node(nullptr, 0);
  gxSceneNode* outsideTree = Node(root);
  outsideTree->SetBoundingVolumeTree(At(-50, 1));
  gxSceneNode* hidden = Node(outsideTree);
  gxSceneNode* outsideNode = Node(root);
  outsideNode->SetBoundingVolume(At(-50, 1));
  gxSceneNode* child = Node(outsideNode);
  root->Cull();
  EXPECT_EQ(Queued(), (std::vector<const gxSceneNode*>{child}));
  (void)hidden;
}

TEST_F(Culling, InsideTreeSpheresLetChildrenSkipThePlaneTests) {
  root = Node(nullptr);
  // Spans depths 90 to 110 around the axis, clear of every plane, so the whole subtree counts as
  // inside.
  root->SetBoundingVolumeTree(At(100, 10));
  gxSceneNode* child = Node(root);
  child->SetBoundingVolume(At(100, 1));
  gxSceneNode* cutting = Node(nullptr);
  // Spans depths -100 to 300 and so crosses the near plane at 1. Below the root it must not be
  // tested at all.
  cutting->SetBoundingVolumeTree(At(100, 200));
  cutting->SetParent(root, gxSceneNode::kLastChild);
  gxSceneNode* below = Node(cutting);
  root->Cull();
  ASSERT_EQ(Queued(), (std::vector<const gxSceneNode*>{root, child, cutting, below}));
  // The root's tree sphere is inside: below it nothing is tested, not even the sphere that would cut planes.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list0.GetEntry(i).flags, 0u) << i;
  // Without the root's inside test the big sphere cuts planes and its child is tested again.
  list0.Clear();
  // Detached so that it can be culled as a root of its own. The fixture no longer reaches it
  // through root, hence the delete at the end.
  cutting->SetParent(nullptr, 0);
  cutting->Cull();
  ASSERT_EQ(Queued(), (std::vector<const gxSceneNode*>{cutting, below}));
  EXPECT_EQ(list0.GetEntry(1).flags, 0x3Fu);
  delete cutting;
}

TEST_F(Culling, DetailDistanceBand) {
  // The distance is static and shared by all nodes of level 2, so the test sets a huge one again
  // before it ends.
  gxSceneNode::SetDetailLevelViewDistance(2, 100.0f);
  struct {
    float depth, nearFactor, farFactor;
    bool queued;
  } const cases[] = {
      {50, 0.6f, 1.0f, false}, {80, 0.6f, 1.0f, true},  {110, 0.0f, 2.0f, false},
      {100, 0.6f, 1.0f, true}, {95, 0.0f, 0.9f, false},
  };
  root = Node(nullptr);
  root->SetDetailLevel(2);
  for (const auto& c : cases) {
    list0.Clear();
    root->SetBoundingVolume(At(c.depth, 5));
    root->SetVisibilityFactors(c.nearFactor, c.farFactor);
    root->Cull();
    EXPECT_EQ(list0.GetNodeCount(), c.queued ? 1 : 0) << c.depth;
  }
  gxSceneNode::SetDetailLevelViewDistance(2, 3.4028235e37f);
}

// Gives the answers it was built with, whatever the walk finds, and records each result handed to
// PostCull. An empty record means the node was dropped before that stage.
class ScriptedCull : public gxSceneNodeCullBehaviour {
 public:
  ScriptedCull(CullResult pre, CullResult post) : m_pre(pre), m_post(post) {}
  CullResult PreCull() override {
    ++preCalls;
    return m_pre;
  }
  CullResult PostCull(CullResult result) override {
    seen.push_back(result);
    return m_post;
  }
  int preCalls = 0;
  std::vector<CullResult> seen;

 private:
  CullResult m_pre, m_post;
};

TEST_F(Culling, BehavioursOverrule) {
  using R = gxSceneNodeCullBehaviour;
  // Not renderable, so the queue holds only nodes below it.
  root = Node(nullptr, 0);
  // Visible from PreCull does not make a node renderable.
  gxSceneNode* notRenderable = Node(root, 0);
  auto* forceVisible = new ScriptedCull(R::kCullVisible, R::kCullNoChange);
  notRenderable->SetCullBehaviour(forceVisible, kBehaviourBound);
  // PostCull turns a node whose own sphere is outside visible again.
  gxSceneNode* rescued = Node(root);
  rescued->SetBoundingVolume(At(-50, 1));
  auto* rescue = new ScriptedCull(R::kCullNoChange, R::kCullVisible);
  rescued->SetCullBehaviour(rescue, kBehaviourBound);
  // Prune stops the subtree.
  gxSceneNode* pruned = Node(root);
  pruned->SetCullBehaviour(new ScriptedCull(R::kCullPrune, R::kCullNoChange), kBehaviourBound);
  // Would be queued if it were reached, having default volumes and the renderable flag.
  Node(pruned);
  // Hidden still walks the children.
  gxSceneNode* hiddenParent = Node(root);
  hiddenParent->SetCullBehaviour(new ScriptedCull(R::kCullHidden, R::kCullNoChange), kBehaviourBound);
  gxSceneNode* visibleChild = Node(hiddenParent);

  root->Cull();
  EXPECT_EQ(Queued(), (std::vector<const gxSceneNode*>{rescued, visibleChild}));
  EXPECT_TRUE(forceVisible->seen.empty());  // hidden before the post-cull
  ASSERT_EQ(rescue->seen.size(), 1u);
  // PostCull was handed the outcome of the sphere test and overruled it.
  EXPECT_EQ(rescue->seen[0], R::kCullHidden);
  EXPECT_EQ(list0.GetEntry(0).flags & 0x3F0000u, 0x200000u);
  EXPECT_EQ(walk->GetMatrixDepth(), 1);
}

TEST_F(Culling, MaskDisplayListsAndMissingLists) {
  // Accepts only nodes with bit 0x40 set. This walk does not come from the helper, so the test
  // pushes its base matrix and makes it the current one itself.
  gxSceneTraversalInfo masked(lists, 2, viewport, 0x40u, 0x40u, camera);
  *masked.PushMatrix() = mlMatrix3x4Identity;
  gxSceneTraversalInfo::SetTraversalInfo(&masked);
  root = Node(nullptr);
  gxSceneNode* second = Node(root);
  second->SetDisplayListIndex(1);
  gxSceneNode* noList = Node(root);
  // The walk has lists 0 and 1 only. Index 5 has no list and 40 is past the limit of 32; both
  // nodes must be skipped quietly.
  noList->SetDisplayListIndex(5);
  gxSceneNode* outOfRange = Node(root);
  outOfRange->SetDisplayListIndex(40);
  gxSceneNode* unmatched = Node(root);
  unmatched->SetFlags(unmatched->GetFlags() & ~0x40u);
  Node(unmatched);  // matches, but its parent does not
  root->Cull();
  EXPECT_EQ(Queued(0), (std::vector<const gxSceneNode*>{root}));
  EXPECT_EQ(Queued(1), (std::vector<const gxSceneNode*>{second}));
  // masked is a local, so the static pointer has to be moved off it before the test returns.
  gxSceneTraversalInfo::SetTraversalInfo(walk.get());
}

TEST_F(Culling, TransformedNodesChainTheirMatrices) {
  root = Node(nullptr);
  root->SetPosition(0, 0, 10);
  gxSceneNode* child = Node(root);
  child->SetScale(2.0f);
  child->SetPosition(1, 0, 0);
  // Has no transform of its own and so takes its parent's matrix: scale 2 from child, and the
  // translation x 1 from child plus z 10 from root.
  gxSceneNode* grandchild = Node(child);
  root->Cull();
  ASSERT_EQ(list0.GetNodeCount(), 3);
  EXPECT_EQ(list0.GetEntry(2).node, grandchild);
  const mlMatrix3x4& m = list0.GetEntry(2).transform;
  EXPECT_EQ(m.row0.x, 2.0f);
  EXPECT_EQ(m.row3.x, 1.0f);
  EXPECT_EQ(m.row3.z, 10.0f);
}

TEST_F(Culling, DeathTestNestingPastTheMatrixStackIsFatal) {
  root = Node(nullptr);
  gxSceneNode* parent = root;
  // Makes 64 nested nodes with a position each. The root gets one as well, which makes 65, one
  // more than the stack allows.
  for (int i = 0; i < gxSceneTraversalInfo::kMatrixStackSize; ++i) {
    parent = Node(parent, 0);
    parent->SetPosition(0, 0, 1);
  }
  root->SetPosition(0, 0, 1);
  EXPECT_EXIT(root->Cull(), ::testing::ExitedWithCode(1),
              "gxSceneTraversalInfo: more than 64 transformed nodes nested in one walk");
}

TEST_F(Culling, DeathTestMoreThanThirtyTwoDisplayListsIsFatal) {
  // All entries are null, so the constructor has to refuse on the count alone.
  gxDisplayList* many[33] = {};
  EXPECT_EXIT(gxSceneTraversalInfo(many, 33, viewport, 0u, 0u, camera), ::testing::ExitedWithCode(1),
              "gxSceneTraversalInfo: 33 display lists, at most 32");
}

}  // namespace
