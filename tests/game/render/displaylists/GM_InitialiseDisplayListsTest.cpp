// A model's nodes given their display lists: the model's index, the sky container, translucent meshes and
// effect groups.
#include "game/render/displaylists/GM_DepthWriteClearBehaviour.h"
#include "game/render/displaylists/GM_InitialiseDisplayLists.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/scenes/GM_SkyContainer.h"
#include "graphics/device/GX_Material.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small node trees by hand, passes them to gmInitialiseDisplayLists and reads back the
// display-list indices and attached behaviours. With index 30 the nodes keep the index they had,
// unless translucency, a sky name or an effect group decides otherwise; an index such as 14 is
// written to the whole tree. Child nodes are made with new, so the tests delete them themselves.
constexpr int kOpaque = 0, kAlpha = 2, kMultiply = 3, kAlphaThreshold = 6;

// A mesh whose elements blend with the given modes, under `parent`.
gxMeshSurface* MakeMesh(gxSceneNode& parent, const std::vector<int>& modes, unsigned int extraFlags = 0) {
  auto* mesh = new gxMeshSurface;
  for (int mode : modes) {
    mesh->AppendElement(gxMeshElement(gxMaterial(), nullptr));
    // The blend is set on the element fetched back from the mesh, the last one, because the object
    // passed to AppendElement is a temporary.
    mesh->GetElement(mesh->GetElementCount() - 1).GetSurfaceProperties()->GetRenderStateGroup(0).SetPixelBlend(mode);
  }
  mesh->SetFlags(mesh->GetFlags() | extraFlags);
  mesh->SetParent(&parent, gxSceneNode::kLastChild);
  return mesh;
}

class InitialiseDisplayLists : public ::testing::Test {
 protected:
  // Declared before the root, so the device is built first and destroyed last, and the root never
  // outlives it.
  tsRecordingDevice device;
  gxSceneNode root;
};

TEST_F(InitialiseDisplayLists, TranslucentMeshesWithKeptIndices) {
  struct Case {
    std::vector<int> modes;
    unsigned int flags;
    // When true, the opaque and alpha mesh moves to 21, and the alpha mesh with flag 0x1000000 to
    // 13. When false, the mesh stays at 7 and gets an element behaviour instead. An
    // alpha-threshold element beside the alpha one has that second result even when this is true.
    bool toSorted;
    int index;          // after the call (the mesh starts at 7)
    bool selective;     // an element behaviour attached
  } cases[] = {
      {{kOpaque, kOpaque}, 0, true, 7, false},
      {{kOpaque, kAlpha}, 0, true, 21, false},
      {{kAlpha}, 0x1000000, true, 13, false},
      {{kAlpha, kAlphaThreshold}, 0, true, 7, true},
      {{kAlpha, kOpaque}, 0, false, 7, true},
      // Multiply is translucent but not among the blends drawn without depth writes.
      {{kMultiply}, 0, false, 7, false},
      {{kAlphaThreshold}, 0, true, 7, false},
  };
  for (const Case& c : cases) {
    gxSceneNode model;
    gxMeshSurface* mesh = MakeMesh(model, c.modes, c.flags);
    // A new node has index 0, so starting at 7 tells an index left alone from one that was reset.
    mesh->SetDisplayListIndex(7);
    gmInitialiseDisplayLists(model, 30, c.toSorted);
    EXPECT_EQ(mesh->GetDisplayListIndex(), c.index) << c.modes.size() << " " << c.toSorted;
    EXPECT_EQ(mesh->GetElementBehaviour() != nullptr, c.selective) << c.modes.size() << " " << c.toSorted;
    delete mesh;
  }
}

TEST_F(InitialiseDisplayLists, AGivenIndexGoesToEveryNodeAndLeavesTranslucencyAlone) {
  gxSceneNode* child = new gxSceneNode;
  child->SetParent(&root, 0);
  gxMeshSurface* mesh = MakeMesh(*child, {kAlpha});
  // The mesh has an alpha element and sorting is on, yet 14 is stored as given and no element
  // behaviour is attached.
  gmInitialiseDisplayLists(root, 14, true);
  EXPECT_EQ(root.GetDisplayListIndex(), 14);
  EXPECT_EQ(child->GetDisplayListIndex(), 14);
  EXPECT_EQ(mesh->GetDisplayListIndex(), 14);
  EXPECT_EQ(mesh->GetElementBehaviour(), nullptr);
  delete mesh;
  delete child;
}

TEST_F(InitialiseDisplayLists, EffectGroupsGoToTwentyOneWithoutDepthWritesWhateverTheIndex) {
  // 30 keeps existing indices and 4 is handed to the nodes, so the group must end at 21 on both
  // paths.
  for (int index : {30, 4}) {
    gxSceneNode model;
    auto* group = new gxxEffectGroup;
    group->SetParent(&model, 0);
    gmInitialiseDisplayLists(model, index, true);
    EXPECT_EQ(group->GetDisplayListIndex(), 21) << index;
    EXPECT_NE(dynamic_cast<gmDepthWriteClearBehaviour*>(group->GetRenderBehaviour()), nullptr) << index;
    delete group;
  }
}

TEST_F(InitialiseDisplayLists, TheSkyIsWrappedAtFifteenInTheModelWithoutASceneTree) {
  auto* first = new gxSceneNode;
  first->SetParent(&root, gxSceneNode::kLastChild);
  auto* sky = new gxSceneNode;
  // This spelling and the L0_sky of the next test are both taken as skies, so letter case must not
  // matter.
  sky->SetName("l0_SKY");
  sky->SetParent(&root, gxSceneNode::kLastChild);
  auto* dome = new gxSceneNode;
  dome->SetParent(sky, 0);
  gmInitialiseDisplayLists(root, 30, true);

  auto* container = dynamic_cast<gmSkyContainer*>(root.GetFirstChild());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(sky->GetParent(), container);
  // The sky was appended after this node, but its container is put in front as the first child.
  EXPECT_EQ(root.GetNextChild(container), first);
  EXPECT_EQ(container->GetDisplayListIndex(), 15);
  EXPECT_EQ(sky->GetDisplayListIndex(), 15);
  EXPECT_EQ(dome->GetDisplayListIndex(), 15);
  EXPECT_EQ(first->GetDisplayListIndex(), 0);
  EXPECT_TRUE(container->GetFlags() & 2u);
  // The call created the container, and the test takes it out of the root before deleting the
  // nodes from the innermost outwards.
  container->SetParent(nullptr, 0);
  delete dome;
  delete sky;
  delete container;
  delete first;
}

// With two skies in a model the last container goes to the scene tree's Sky partition; the first stays.
TEST_F(InitialiseDisplayLists, TheLastSkyContainerGoesToTheSkyPartition) {
  gxSceneNode top;
  {
    gmSceneTreeManager tree(top, true, true);
    gxSceneNode* skies[2];
    // The loop variable is a reference to the array slot, so each new sky is stored for the checks
    // below.
    for (gxSceneNode*& sky : skies) {
      sky = new gxSceneNode;
      sky->SetName("L0_sky");
      sky->SetParent(&root, gxSceneNode::kLastChild);
    }
    gmInitialiseDisplayLists(root, 30, true);
    gxSceneNode* kept = skies[0]->GetParent();
    gxSceneNode* moved = skies[1]->GetParent();
    ASSERT_NE(dynamic_cast<gmSkyContainer*>(kept), nullptr);
    ASSERT_NE(dynamic_cast<gmSkyContainer*>(moved), nullptr);
    EXPECT_EQ(kept->GetParent(), &root);
    EXPECT_EQ(moved->GetParent(), tree.GetPartition(gmManagedNodeType_Sky));
  }
  // The partitions (and the moved container) go with the tree's root; the kept one with the model.
  while (gxSceneNode* child = top.GetFirstChild()) delete child;
  while (gxSceneNode* child = root.GetFirstChild()) delete child;
}

}  // namespace
