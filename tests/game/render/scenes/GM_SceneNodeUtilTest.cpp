// The scene-node helpers: a node read from its block (an unknown class skipped), a node put above a node's
// children, the type tests and the bounding-volume trees taken from a subtree.
#include "game/render/scenes/GM_SceneNodeUtil.h"

#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_TextScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SceneNodeUtil, NodesAreReadFromTheirBlockAndUnknownClassesSkipped) {
  const ts::GraphicsLibrary library;
  gxSceneNode tree;
  tree.SetName("Top");
  ts::AddNode(&tree, "Child");
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    ts::SerialiserReader reader(ts::WriteNode(tree, binary), binary);
    std::unique_ptr<gxSceneNode> read(gmSceneNodeUtil::CreateSceneNodeFromSerialiser(*reader));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "Top");
    EXPECT_EQ(ts::ChildNames(*read), (std::vector<std::string>{"Child"}));
  }
  std::string text = ts::WriteNode(tree, false);
  const std::size_t at = text.find("SceneNode");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, "NoSuchNodeClass");
  ts::SerialiserReader reader(text, false);
  EXPECT_EQ(gmSceneNodeUtil::CreateSceneNodeFromSerialiser(*reader), nullptr);
}

TEST(SceneNodeUtil, ANewNodeGoesAboveTheChildrenWhichKeepTheirOrder) {
  gxSceneNode lonely;
  auto* only = new gxSceneNode;
  gmSceneNodeUtil::InsertAtTopOfTree(*only, lonely);
  EXPECT_EQ(lonely.GetFirstChild(), only);
  EXPECT_EQ(lonely.GetNextChild(only), nullptr);
  EXPECT_EQ(only->GetFirstChild(), nullptr);

  gxSceneNode node;
  for (const char* name : {"a", "b", "c"}) ts::AddNode(&node, name);
  auto* top = new gxSceneNode;
  top->SetName("top");
  gmSceneNodeUtil::InsertAtTopOfTree(*top, node);
  EXPECT_EQ(ts::ChildNames(node), (std::vector<std::string>{"top"}));
  EXPECT_EQ(ts::ChildNames(*top), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SceneNodeUtil, TypeTestsAndBoundingVolumeTrees) {
  gxMeshSurface mesh;
  gxxEffectGroup group;
  gxSceneNode plain;
  // The mesh test the game shares with the engine: flagged and typed as a mesh.
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&mesh), &mesh);
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&plain), nullptr);
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&group), nullptr);
  // The mesh flag is tested first: a mesh without it is not taken.
  mesh.SetFlags(mesh.GetFlags() & ~gxSceneNode::kNodeMeshSurface);
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&mesh), nullptr);
  // A node of another class carrying the flag (as stored flags may) is not taken for a mesh either.
  plain.SetFlags(plain.GetFlags() | gxSceneNode::kNodeMeshSurface);
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&plain), nullptr);
  group.SetFlags(group.GetFlags() | gxSceneNode::kNodeMeshSurface);
  EXPECT_EQ(gxMeshSurfaceUtil::DynamicCastToMeshSurface(&group), nullptr);
  // No flag for effect groups, only the type.
  EXPECT_EQ(gmSceneNodeUtil::CastToEffectGroup(group), &group);
  EXPECT_EQ(gmSceneNodeUtil::CastToEffectGroup(plain), nullptr);

  gxSceneNode root;
  gxSceneNode* child = ts::AddNode(&root, "child");
  gxSceneNode* grandchild = ts::AddNode(child, "grandchild");
  const gxBoundingVolume sphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
  for (gxSceneNode* node : {&root, child, grandchild}) node->SetBoundingVolumeTree(sphere);
  gmSceneNodeUtil::RemoveBoundingVolumeTrees(root);
  for (gxSceneNode* node : {&root, child, grandchild})
    EXPECT_EQ(node->GetBoundingVolumeTree().GetType(), gxBoundingVolumeType_Infinite);
}

}  // namespace
