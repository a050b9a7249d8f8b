/*
 * Pins down how a scene node behaves in memory: its defaults, when it holds a transform object,
 * how children are ordered and given depths, and what is deleted with it. A node deletes its
 * children and the behaviours bound to it, so trees are built with new and a test deletes just the
 * root, plus any subtree it has detached. Logging behaviours append to a string from their hooks
 * and destructor, and comparing that string proves both call order and lifetime.
 */
#include "graphics/scene/GX_SceneNode.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNodeBehaviourUtility.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviourGroup.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneNode, Defaults) {
  gxSceneNode node;
  EXPECT_EQ(node.GetFlags(), 0xF2u);
  EXPECT_EQ(node.GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(node.GetBoundingVolumeTree().GetType(), gxBoundingVolumeType_Infinite);
  EXPECT_EQ(node.GetBoundingVolume().GetType(), gxBoundingVolumeType_Zero);
  EXPECT_STREQ(node.GetName(), "");
  // Compared as bit patterns so that not even a rounding difference passes. The two differ only in
  // the sign bit, so near and far are the same magnitude, negative and positive.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(node.GetVisibilityFactorNear()), 0xFDCCCCCCu);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(node.GetVisibilityFactorFar()), 0x7DCCCCCCu);
  EXPECT_EQ(gxSceneNode::GetDefaultCloneOptions(), 2);
}

// A null transform stands for identity. Setting identity values on a node without a transform must
// not allocate one; the first other value does.
TEST(SceneNode, IdentityValuesAllocateNoTransform) {
  gxSceneNode node;
  node.SetPosition(0, 0, 0);
  node.SetScale(1.0f);
  node.Scale(1.0f);
  node.SetOrientation(mlQuaternionIdentity);
  node.SetLocalToParentTransform(mlTransformIdentity);
  EXPECT_EQ(node.GetLocalToParentTransform(), nullptr);
  node.SetPosition(1, 0, 0);
  ASSERT_NE(node.GetLocalToParentTransform(), nullptr);
  EXPECT_TRUE(ts::VectorNear(node.GetLocalToParentTransform()->GetTranslation(), mlVector3D(1, 0, 0), 0));
  // Zero on an existing transform updates it.
  node.SetPosition(0, 0, 0);
  ASSERT_NE(node.GetLocalToParentTransform(), nullptr);
  // Unlike a zero position, setting a whole identity transform drops the object, so pointers
  // obtained from the getter earlier must not be kept across this call.
  node.SetLocalToParentTransform(mlTransformIdentity);
  EXPECT_EQ(node.GetLocalToParentTransform(), nullptr);

  // With the keep flag set, the same call resets the values and leaves the object in place: the
  // scale goes from 2 back to 1, but the pointer does not become null.
  node.SetFlags(node.GetFlags() | gxSceneNode::kNodeKeepTransform);
  node.SetScale(2.0f);
  node.SetLocalToParentTransform(mlTransformIdentity);
  ASSERT_NE(node.GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(node.GetLocalToParentTransform()->GetScale(), 1.0f);
}

TEST(SceneNode, ByReferenceTransformIsWrittenInPlaceAndNeverFreed) {
  mlTransform external;
  {
    auto* node = new gxSceneNode;
    node->SetPosition(5, 0, 0);
    // The node already has a transform of its own from the line above; from this call on it uses
    // the caller's object, which must outlive the node.
    node->SetLocalToParentTransformByReference(&external);
    EXPECT_TRUE(node->GetFlags() & gxSceneNode::kNodeTransformByReference);
    node->SetPosition(2, 3, 4);
    EXPECT_TRUE(ts::VectorNear(external.GetTranslation(), mlVector3D(2, 3, 4), 0));
    // Identity would normally drop the transform. By reference it is written into the external
    // object instead, and the node keeps pointing at it.
    node->SetLocalToParentTransform(mlTransformIdentity);
    EXPECT_EQ(node->GetLocalToParentTransform(), &external);
    // The external transform is on the stack, so a destructor that freed it would corrupt memory;
    // the by-reference flag marks it as not the node's own.
    delete node;
  }
  // Still ours to use.
  external.SetScale(3.0f);
  EXPECT_EQ(external.GetScale(), 3.0f);
}

TEST(SceneNode, AddChildPositions) {
  auto* parent = new gxSceneNode;
  gxSceneNode* a = new gxSceneNode;
  gxSceneNode* b = new gxSceneNode;
  gxSceneNode* c = new gxSceneNode;
  gxSceneNode* d = new gxSceneNode;
  gxSceneNode* e = new gxSceneNode;
  // SetParent links through AddChild at the position given.
  a->SetParent(parent, 0);
  b->SetParent(parent, gxSceneNode::kLastChild);
  c->SetParent(parent, 0);
  d->SetParent(parent, 2);
  // Past the end of the list: appended.
  e->SetParent(parent, 9);
  // The list grows as a; a b; c a b; c a d b; c a d b e. Position 2 puts d before the node that
  // was at index 2.
  const gxSceneNode* expected[] = {c, a, d, b, e};
  ASSERT_EQ(parent->GetChildCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(parent->GetChild(i), expected[i]) << i;
  // One past the last index gives null rather than an invalid read.
  EXPECT_EQ(parent->GetChild(5), nullptr);
  delete parent;
}

TEST(SceneNode, SetParentKeepsDepthsAndMovesWithinTheSameParent) {
  auto* root = new gxSceneNode;
  auto* a = new gxSceneNode;
  auto* b = new gxSceneNode;
  auto* c = new gxSceneNode;
  a->SetParent(root, gxSceneNode::kLastChild);
  b->SetParent(root, gxSceneNode::kLastChild);
  c->SetParent(b, 0);
  EXPECT_EQ(c->GetDepth(), 2);
  // Setting the same parent again moves the node instead of linking it twice: a, b becomes b, a.
  a->SetParent(root, gxSceneNode::kLastChild);
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->GetChild(1), a);
  EXPECT_EQ(a->GetDepth(), 1);
  // A null parent detaches the node with its subtree, and depths are recomputed all the way down:
  // b goes from 1 to 0 and c from 2 to 1.
  b->SetParent(nullptr, 0);
  EXPECT_EQ(b->GetDepth(), 0);
  EXPECT_EQ(c->GetDepth(), 1);
  EXPECT_EQ(root->GetChildCount(), 1);
  // Once detached, b no longer belongs to root and has to be deleted on its own; c goes with it.
  delete b;
  delete root;
}

TEST(SceneNode, FindNodeAndNames) {
  auto* root = new gxSceneNode;
  auto* child = new gxSceneNode;
  child->SetParent(root, 0);
  root->SetName("Root");
  child->SetName("Door");
  auto equal = [](const qorString& nodeName, const char* name) { return nodeName == name; };
  // The search includes the node it starts from and hands each name to the comparison supplied by
  // the caller. No match gives null.
  EXPECT_EQ(root->FindNode("Root", equal), root);
  EXPECT_EQ(root->FindNode("Door", equal), child);
  EXPECT_EQ(root->FindNode("Window", equal), nullptr);
  child->SetName("");
  EXPECT_STREQ(child->GetName(), "");
  delete root;
}

TEST(SceneNode, DetailLevelsOutsideTheTable) {
  EXPECT_EQ(gxSceneNode::GetDetailLevelCount(), 6);
  EXPECT_EQ(gxSceneNode::GetDetailLevelViewDistance(6), 0.0f);
  EXPECT_EQ(gxSceneNode::GetDetailLevelViewDistance(-1), 0.0f);
  // Writes outside 0 to 5 are ignored. The loop checks that no valid entry changed; since the
  // table is static, it would also notice a change left behind by another test in the same
  // process.
  gxSceneNode::SetDetailLevelViewDistance(6, 5.0f);
  gxSceneNode::SetDetailLevelViewDistance(-1, 5.0f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gxSceneNode::GetDetailLevelViewDistance(i), 3.4028235e37f);
}

// A behaviour that counts its destruction and logs its hooks.
class LoggingBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  LoggingBehaviour(std::string* log, char tag) : m_log(log), m_tag(tag) {}
  ~LoggingBehaviour() override { *m_log += std::string("~") + m_tag; }
  void PreRender() override { *m_log += std::string("<") + m_tag; }
  void PostRender() override { *m_log += std::string(">") + m_tag; }

 private:
  // Not owned. The string must outlive the behaviour, because the destructor still appends to it.
  std::string* m_log;
  char m_tag;
};

TEST(SceneNode, RenderBehavioursGroupInOrder) {
  std::string log;
  auto* node = new gxSceneNode;
  auto* a = new LoggingBehaviour(&log, 'a');
  gxSceneNodeBehaviourUtility::AddRenderBehaviour(node, a);
  EXPECT_EQ(node->GetRenderBehaviour(), a);
  EXPECT_EQ(a->GetOwner(), node);
  // A single behaviour sits directly on the node. Adding a second one replaces it with a group
  // that holds both, and further ones join that same group.
  gxSceneNodeBehaviourUtility::AddRenderBehaviour(node, new LoggingBehaviour(&log, 'b'));
  auto* group = dynamic_cast<gxSceneNodeRenderBehaviourGroup*>(node->GetRenderBehaviour());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetOwner(), node);
  EXPECT_EQ(log, "");  // the first behaviour survived being moved into the group
  gxSceneNodeBehaviourUtility::AddRenderBehaviour(node, new LoggingBehaviour(&log, 'c'));
  EXPECT_EQ(node->GetRenderBehaviour(), group);
  EXPECT_EQ(group->GetCount(), 3);
  // The search looks inside the group and returns the first match, a, although b and c have the
  // same type. Asking for the group's type returns the group itself.
  EXPECT_EQ(gxSceneNodeBehaviourUtility::FindRenderBehaviourOfType(node, typeid(LoggingBehaviour)), a);
  EXPECT_EQ(gxSceneNodeBehaviourUtility::FindRenderBehaviourOfType(node, typeid(gxSceneNodeRenderBehaviourGroup)),
            group);
  group->PreRender();
  group->PostRender();
  // Both hooks run in the order of adding: PostRender is not reversed, so the behaviours do not
  // nest like brackets.
  EXPECT_EQ(log, "<a<b<c>a>b>c");
  // Cleared so that the string below holds only what the destructors add: the node deletes the
  // group, which deletes its members in order.
  log.clear();
  delete node;
  EXPECT_EQ(log, "~a~b~c");
}

TEST(SceneNode, SharedBehavioursOutliveTheNode) {
  std::string log;
  // Declared after the log, so it is destroyed first and can still write to it.
  LoggingBehaviour shared(&log, 's');
  {
    gxSceneNode node;
    node.SetRenderBehaviour(&shared, kBehaviourShared);
    EXPECT_EQ(shared.GetOwner(), nullptr);
    // Binding sets the owner, sharing leaves it null. Passing the behaviour that is already set
    // must change only the mode and not delete it as if it were being replaced.
    node.SetRenderBehaviour(&shared, kBehaviourBound);
    EXPECT_EQ(shared.GetOwner(), &node);
    // Has to be shared again before the node goes out of scope, since a node deletes a bound
    // behaviour and this one is on the stack.
    node.SetRenderBehaviour(&shared, kBehaviourShared);
  }
  EXPECT_EQ(log, "");
}

TEST(SceneNodeDeathTest, AFifthGroupMemberIsFatal) {
  std::string log;
  auto* node = new gxSceneNode;
  for (char tag : {'a', 'b', 'c', 'd'}) {
    gxSceneNodeBehaviourUtility::AddRenderBehaviour(node, new LoggingBehaviour(&log, tag));
  }
  // The fifth behaviour is created only in the child process, so the parent's node still has its
  // four and is deleted normally.
  EXPECT_EXIT(gxSceneNodeBehaviourUtility::AddRenderBehaviour(node, new LoggingBehaviour(&log, 'e')),
              ::testing::ExitedWithCode(1), "gxSceneNodeRenderBehaviourGroup: a group holds at most 4 behaviours");
  delete node;
}

TEST(SceneNode, DestructionTakesTheSubtree) {
  std::string log;
  auto* root = new gxSceneNode;
  for (char tag : {'x', 'y'}) {
    auto* child = new gxSceneNode;
    child->SetParent(root, gxSceneNode::kLastChild);
    child->SetRenderBehaviour(new LoggingBehaviour(&log, tag), kBehaviourBound);
    auto* grandchild = new gxSceneNode;
    grandchild->SetParent(child, 0);
    grandchild->SetName("leaf");
  }
  delete root;
  // Children are destroyed first to last, each taking its bound behaviour along.
  EXPECT_EQ(log, "~x~y");
}

// Changes the coordinates a node's contents are expressed in without moving them in the world. The
// volume centre goes from 1 to 11 and the child from 1 to 11, while the parent takes the inverse,
// -10, so the child still ends up at -10 + 11 = 1. An infinite tree volume stays infinite.
TEST(SceneNode, TransformCoordinatesMovesVolumesAndChildren) {
  auto* parent = new gxSceneNode;
  auto* child = new gxSceneNode;
  child->SetParent(parent, 0);
  child->SetPosition(1, 0, 0);
  parent->SetBoundingVolume(gxBoundingVolume(mlVector3D(1, 0, 0), 1));
  const mlTransform shift(mlQuaternionIdentity, mlVector3D(10, 0, 0), 1.0f);
  parent->TransformCoordinates(shift);
  EXPECT_TRUE(ts::VectorNear(parent->GetBoundingVolume().GetSphereCentre(), mlVector3D(11, 0, 0), 1e-5f));
  EXPECT_EQ(parent->GetBoundingVolumeTree().GetType(), gxBoundingVolumeType_Infinite);
  ASSERT_NE(parent->GetLocalToParentTransform(), nullptr);
  EXPECT_TRUE(ts::VectorNear(parent->GetLocalToParentTransform()->GetTranslation(), mlVector3D(-10, 0, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(child->GetLocalToParentTransform()->GetTranslation(), mlVector3D(11, 0, 0), 1e-5f));
  delete parent;
}

TEST(SceneNode, StatsSumTheChildren) {
  struct Counting : gxSceneNode {
    explicit Counting(int peak) : m_peak(peak) {}
    void GenerateStats(int* a, int* b, int*, int*, int* e, int* f) override {
      *a += 1;
      *b += 2;
      *e += 5;
      *f = m_peak;
    }
    int m_peak;
  };
  auto* root = new gxSceneNode;
  (new Counting(3))->SetParent(root, 0);
  (new Counting(9))->SetParent(root, 0);
  // Counts add up over the two children: 2 * 1, 2 * 2 and 2 * 5. The last value is a maximum.
  // Inserting at position 0 puts the child with 9 before the one with 3, so simply keeping the
  // last value written would give 3.
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 4;
  root->GenerateStats(&a, &b, &c, &d, &e, &f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(e, 10);
  EXPECT_EQ(f, 9);
  delete root;
}

}  // namespace
