// The managed scene tree: its eighteen partitions and their switchers, where attached nodes go, hiding a
// partition, the texture groups and their shared region, resolving and compiling a type, and the texture-group
// switcher around its subtree.
#include "game/render/scenes/GM_SceneTreeManager.h"

#include "game/render/renderstates/GM_RenderStateRegulationsSwitcher.h"
#include "game/render/shaders/GM_ShaderGroupSwitcher.h"
#include "game/render/textures/GM_TextureGroupSwitcher.h"
#include "game/render/textures/GM_TextureGroupUtil.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupCapture.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RegionDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_TextScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRegionStart = tsRegionDevice::kRegionStart;  // blocks
using RegionDevice = tsRegionDevice;

class SceneTree : public ::testing::Test {
 protected:
  void TearDown() override {
    Finish();
    g_gmEnableTextureGroups = true;
  }
  // The tree and its nodes gone: called by the tests with textures and captures before they go.
  void Finish() {
    tree.reset();
    while (gxSceneNode* child = root.GetFirstChild()) delete child;
  }
  void Build(bool noTextureGroups = false) { tree = std::make_unique<gmSceneTreeManager>(root, true, noTextureGroups); }

  RegionDevice device;
  gxSceneNode root;
  std::unique_ptr<gmSceneTreeManager> tree;
};

std::vector<std::string> ChildNames(gxSceneNode& node) {
  std::vector<std::string> names;
  for (gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) names.push_back(child->GetName());
  return names;
}

TEST_F(SceneTree, EighteenPartitionsInTypeOrderWithTheirSwitchers) {
  Build();
  const std::vector<std::string> names = ChildNames(root);
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names.front(), "Partition[StaticScene]");
  EXPECT_EQ(names[6], "Partition[Creature]");
  EXPECT_EQ(names[13], "Partition[TranslucentWithFog]");
  EXPECT_EQ(names.back(), "Partition[Debugging]");
  EXPECT_EQ(gmSceneTreeManager::GetInstance(), tree.get());

  // Pickup: texture switcher (list 14), under it the static scene's shader group (list 14).
  auto* textures = dynamic_cast<gmTextureGroupSwitcher*>(tree->GetPartition(gmManagedNodeType_Pickup)->GetFirstChild());
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(textures->GetDisplayListIndex(), 14);
  EXPECT_EQ(textures->GetTextureGroup(), tree->GetTextureGroup(gmManagedNodeType_Pickup));
  EXPECT_EQ(textures->GetTextureRegion(), tree->GetTextureRegion());
  auto* shaders = dynamic_cast<gmShaderGroupSwitcher*>(textures->GetFirstChild());
  ASSERT_NE(shaders, nullptr);
  EXPECT_EQ(shaders->GetShaderGroup(), gmShaderGroup_StaticScene);
  EXPECT_EQ(shaders->GetDisplayListIndex(), 14);

  const struct {
    int type;
    gmShaderGroup group;
    int list;
  } ecosystem[] = {{gmManagedNodeType_Ecosystem, gmShaderGroup_Ecosystem, 19},
                   {gmManagedNodeType_EcoGlobe, gmShaderGroup_EcoGlobe, 20}};
  for (const auto& e : ecosystem) {
    auto* switcher = dynamic_cast<gmShaderGroupSwitcher*>(tree->GetPartition(e.type)->GetFirstChild());
    ASSERT_NE(switcher, nullptr) << e.type;
    EXPECT_EQ(switcher->GetShaderGroup(), e.group);
    EXPECT_EQ(switcher->GetDisplayListIndex(), e.list);
  }
  auto* effects = dynamic_cast<gmRenderStateRegulationsSwitcher*>(tree->GetPartition(gmManagedNodeType_Effects)->GetFirstChild());
  ASSERT_NE(effects, nullptr);
  EXPECT_TRUE(effects->GetRegulations().IsRegulated());
  EXPECT_EQ(effects->GetRegulations().settings[gmRegulatedRenderOption_DepthTest], gmRenderStateRegulations::kOn);
  EXPECT_EQ(effects->GetRegulations().settings[gmRegulatedRenderOption_DepthWrite], gmRenderStateRegulations::kUnregulated);
  EXPECT_EQ(effects->GetDisplayListIndex(), 29);
  for (int type : {0, 1, 2, 5, 6, 12, 13, 15, 16, 17}) EXPECT_EQ(tree->GetPartition(type)->GetFirstChild(), nullptr) << type;

  // One region of a megabyte, made once.
  EXPECT_EQ(device.CallsNamed("CreateTextureGroupRegion").size(), 1u);
  EXPECT_EQ(tree->GetTextureRegion()->GetName(), "GM texture region");
  EXPECT_TRUE(tree->GetTextureRegion()->HasAttribute(TextureRegionFixedSize));
  EXPECT_EQ(tree->GetTextureRegion()->GetMemoryRange().end - tree->GetTextureRegion()->GetMemoryRange().start, 1048576);
  tree.reset();
  EXPECT_EQ(gmSceneTreeManager::GetInstance(), nullptr);
  EXPECT_EQ(device.CallsNamed("DeleteTextureGroupRegion").size(), 1u);
  EXPECT_EQ(ChildNames(root).size(), 18u) << "the partitions go with the tree";
}

TEST_F(SceneTree, AttachedNodesGoFirstUnderTheAttachNode) {
  Build();
  auto* pickup = new gxSceneNode;
  tree->AttachNode(pickup, gmManagedNodeType_Pickup);
  gxSceneNode* shaders = pickup->GetParent();
  ASSERT_NE(dynamic_cast<gmShaderGroupSwitcher*>(shaders), nullptr);
  ASSERT_NE(dynamic_cast<gmTextureGroupSwitcher*>(shaders->GetParent()), nullptr);
  EXPECT_EQ(shaders->GetParent()->GetParent(), tree->GetPartition(gmManagedNodeType_Pickup));

  auto* first = new gxSceneNode;
  auto* second = new gxSceneNode;
  tree->AttachNode(first, gmManagedNodeType_Creature);
  tree->AttachNode(second, gmManagedNodeType_Creature);
  gxSceneNode* creature = tree->GetPartition(gmManagedNodeType_Creature);
  EXPECT_EQ(first->GetParent(), creature);
  EXPECT_EQ(creature->GetFirstChild(), second) << "each goes first";
  EXPECT_EQ(creature->GetNextChild(second), first);
  // Moved from its parent; out of range ignored.
  tree->AttachNode(first, gmManagedNodeType_Sky);
  EXPECT_EQ(first->GetParent(), tree->GetPartition(gmManagedNodeType_Sky));
  EXPECT_EQ(creature->GetFirstChild(), second);
  EXPECT_EQ(creature->GetNextChild(second), nullptr);
  tree->AttachNode(second, 18);
  tree->AttachNode(second, -1);
  EXPECT_EQ(second->GetParent(), creature);
}

TEST_F(SceneTree, HidingAPartitionClearsItsAttachNodesVisibleFlag) {
  Build();
  gxSceneNode* partition = tree->GetPartition(gmManagedNodeType_Pickup);
  gxSceneNode* shaders = partition->GetFirstChild()->GetFirstChild();
  tree->SetPartitionVisible(gmManagedNodeType_Pickup, false);
  EXPECT_FALSE(shaders->GetFlags() & 2u);
  EXPECT_TRUE(partition->GetFlags() & 2u);
  EXPECT_TRUE(partition->GetFirstChild()->GetFlags() & 2u);
  EXPECT_FALSE(tree->IsPartitionVisible(gmManagedNodeType_Pickup));
  EXPECT_TRUE(tree->IsPartitionVisible(gmManagedNodeType_Creature));
  tree->SetPartitionVisible(gmManagedNodeType_Pickup, true);
  EXPECT_TRUE(shaders->GetFlags() & 2u);
  // A partition without switchers is hidden at its own node.
  tree->SetPartitionVisible(gmManagedNodeType_StaticScene, false);
  EXPECT_FALSE(tree->GetPartition(gmManagedNodeType_StaticScene)->GetFlags() & 2u);
}

TEST_F(SceneTree, FourteenNamedTextureGroupsOrNone) {
  Build();
  const struct {
    int type;
    const char* name;
  } named[] = {{0, "Static Scene Texture Group"}, {1, "Incidental Scene Texture Group"}, {2, "Sky Texture Group"},
               {3, "Ecosystem Texture Group"},    {5, "Grass Texture Group"},          {6, "Creature Texture Group"},
               {7, "Boss 0 Texture Group"},       {8, "Boss 1 Texture Group"},         {9, "Boss 2 Texture Group"},
               {10, "Gizmite Pickup Texture Group"}, {11, "Pickup Texture Group"},     {12, "Translucent Texture Group"},
               {13, "Translucent With Fog Texture Group"}, {14, "Effects Texture Group"}};
  for (const auto& n : named) {
    ASSERT_NE(tree->GetTextureGroup(n.type), nullptr) << n.type;
    EXPECT_EQ(tree->GetTextureGroup(n.type)->GetName(), n.name);
  }
  for (int type : {4, 15, 16, 17, -1, 18}) EXPECT_EQ(tree->GetTextureGroup(type), nullptr) << type;

  tree.reset();
  while (gxSceneNode* child = root.GetFirstChild()) delete child;
  Build(true);
  for (int type = 0; type < 18; ++type) EXPECT_EQ(tree->GetTextureGroup(type), nullptr) << type;
  // The effects' regulations and the ecosystem's shader groups are there all the same; the pickups have none.
  EXPECT_NE(dynamic_cast<gmRenderStateRegulationsSwitcher*>(tree->GetPartition(gmManagedNodeType_Effects)->GetFirstChild()), nullptr);
  EXPECT_NE(tree->GetPartition(gmManagedNodeType_Ecosystem)->GetFirstChild(), nullptr);
  EXPECT_EQ(tree->GetPartition(gmManagedNodeType_Pickup)->GetFirstChild(), nullptr);
}

// A mesh of one element whose surface properties carry `texture`, in list `list`, under `parent`.
gxMeshSurface* AddMesh(gxSceneNode& parent, gxTexture* texture, int list) {
  auto* mesh = new gxMeshSurface;
  mesh->AppendElement(gxMeshElement(gxMaterial(), nullptr));
  mesh->GetElement(0).GetSurfaceProperties()->SetTexture(0, texture);
  mesh->SetDisplayListIndex(list);
  mesh->SetParent(&parent, gxSceneNode::kLastChild);
  return mesh;
}

TEST_F(SceneTree, ResolvingCapturesFromTheRegionsBaseAndMarksTheType) {
  tsLowMemoryTextureNotify lowMemory;
  lowMemory.Install();
  Build();
  gxTexturePS2 a(64, 64, 32), b(64, 64, 32);
  // Without textures the capture fails: nothing is marked.
  tree->ResolveTextureGroup(gmManagedNodeType_Creature);
  EXPECT_FALSE(tree->IsTextureGroupResolved(gmManagedNodeType_Creature));
  tree->ResolveTextureGroup(gmManagedNodeType_HUD);
  EXPECT_FALSE(tree->IsTextureGroupResolved(gmManagedNodeType_HUD));

  auto* model = new gxSceneNode;
  tree->AttachNode(model, gmManagedNodeType_Creature);
  AddMesh(*model, &a, 27);
  AddMesh(*model, &b, 4);
  // The level compiles its creatures for list 27: the Creature group is gathered from that list and resolved.
  tree->CompileStateBlocks(gmManagedNodeType_Creature, 27);
  gxTextureGroup* creature = tree->GetTextureGroup(gmManagedNodeType_Creature);
  ASSERT_EQ(creature->GetTextureCount(), 1);
  EXPECT_EQ(creature->GetTexture(0), &a);
  EXPECT_TRUE(tree->IsTextureGroupResolved(gmManagedNodeType_Creature));
  EXPECT_FALSE(tree->IsTextureGroupResolved(gmManagedNodeType_Sky));
  ASSERT_NE(creature->GetCapture(), nullptr);
  EXPECT_EQ(creature->GetCapture()->GetStartBlock(), kRegionStart);

  // Another type captured afterwards starts at the base again: the groups overlay one another.
  auto* sky = new gxSceneNode;
  tree->AttachNode(sky, gmManagedNodeType_Sky);
  AddMesh(*sky, &b, 15);
  tree->CompileStateBlocks(gmManagedNodeType_Sky, 15);
  ASSERT_NE(tree->GetTextureGroup(gmManagedNodeType_Sky)->GetCapture(), nullptr);
  EXPECT_EQ(tree->GetTextureGroup(gmManagedNodeType_Sky)->GetCapture()->GetStartBlock(), kRegionStart);
  // Once resolved, adding by type leaves the group alone.
  gmTextureGroupUtil::AddTexturesToTextureGroup(model, gmManagedNodeType_Creature, false, 4);
  EXPECT_EQ(creature->GetTextureCount(), 1);
  // Resolving again captures again from the base.
  tree->ResolveTextureGroup(gmManagedNodeType_Creature);
  EXPECT_EQ(creature->GetCapture()->GetStartBlock(), kRegionStart);
  EXPECT_TRUE(tree->IsTextureGroupResolved(gmManagedNodeType_Creature));
  Finish();
}

TEST_F(SceneTree, TexturesAreGatheredByDisplayList) {
  Build();
  gxTexturePS2 a(32, 32, 32), b(32, 32, 32), c(32, 32, 32);
  gxSceneNode model;
  AddMesh(model, &a, 13);
  gxMeshSurface* translucent = AddMesh(model, &b, 21);
  AddMesh(model, &a, 13);
  // A list-13 mesh below a list-21 one is still taken.
  AddMesh(*translucent, &c, 13);

  gxTextureGroup fogged, all;
  gmTextureGroupUtil::AddTexturesToTextureGroup(&model, &fogged, false, 13);
  ASSERT_EQ(fogged.GetTextureCount(), 2);
  EXPECT_EQ(fogged.GetTexture(0), &a);
  EXPECT_EQ(fogged.GetTexture(1), &c);
  gmTextureGroupUtil::AddTexturesToTextureGroup(&model, &fogged, true, 13);
  EXPECT_EQ(fogged.GetTextureCount(), 2) << "a second time changes nothing";
  gmTextureGroupUtil::AddTexturesToTextureGroup(&model, &all, false, 28);
  EXPECT_EQ(all.GetTextureCount(), 3);
}

// The walk of the tree already enters every instanced prototype, nested ones too, filtered by list like any
// node; following the prototypes walks them once more and finds nothing new: with or without it the group
// holds the same textures in the same order, each once.
TEST(TextureGroupUtil, InstancedPrototypesGiveTheirTexturesWhetherFollowedOrNot) {
  gxSystem::Startup();
  // The system's shutdown deletes the device.
  new tsRecordingDevice;
  {
    gxTexturePS2 own(32, 32, 32), outer(32, 32, 32), inner(32, 32, 32), innerOtherList(32, 32, 32);
    gxPrototypeArchive prototypes;
    auto* innerRoot = new gxSceneNode;
    innerRoot->SetName("Inner");
    AddMesh(*innerRoot, &inner, 13);
    AddMesh(*innerRoot, &innerOtherList, 21);
    prototypes.CreatePrototype(innerRoot);
    // The outer prototype instances the inner one beside a mesh of its own.
    gxSceneNode outerTree;
    outerTree.SetName("Outer");
    ts::AddNode(&outerTree, "UsesInner");
    ts::SerialiserReader outerReader(ts::TextScene(outerTree, {{"UsesInner", "Inner"}}), false);
    gxSceneNode* outerRoot = gxSceneManager::LoadSceneNode(&*outerReader);
    ASSERT_NE(outerRoot, nullptr);
    AddMesh(*outerRoot, &outer, 13);
    prototypes.CreatePrototype(outerRoot);
    // The model: a mesh of its own and two instances of the outer prototype.
    gxSceneNode modelTree;
    modelTree.SetName("Model");
    ts::AddNode(&modelTree, "First");
    ts::AddNode(ts::AddNode(&modelTree, "Group"), "Second");
    ts::SerialiserReader reader(ts::TextScene(modelTree, {{"First", "Outer"}, {"Second", "Outer"}}), false);
    std::unique_ptr<gxSceneNode> model(gxSceneManager::LoadSceneNode(&*reader));
    ASSERT_NE(model, nullptr);
    AddMesh(*model, &own, 13);

    for (const bool follow : {false, true}) {
      SCOPED_TRACE(follow);
      gxTextureGroup fogged, every;
      gmTextureGroupUtil::AddTexturesToTextureGroup(model.get(), &fogged, follow, 13);
      ASSERT_EQ(fogged.GetTextureCount(), 3);
      // Tree order: a prototype's tree before its instance, the first instance before the model's own mesh.
      EXPECT_EQ(fogged.GetTexture(0), &inner);
      EXPECT_EQ(fogged.GetTexture(1), &outer);
      EXPECT_EQ(fogged.GetTexture(2), &own);
      gmTextureGroupUtil::AddTexturesToTextureGroup(model.get(), &every, follow, 28);
      EXPECT_EQ(every.GetTextureCount(), 4) << "every list, the inner prototype's list-21 mesh too";
    }
    model.reset();
  }
  gxSystem::Shutdown();
}

TEST_F(SceneTree, TheTextureGroupSwitcherSetsStateBlockModeEvenWithGroupsOff) {
  Build();
  // A group not captured yet: loading it sends nothing, locking it still counts.
  gxTextureGroup group;
  gmTextureGroupSwitcher switcher(&group, tree->GetTextureRegion());
  EXPECT_EQ(switcher.GetDisplayListIndex(), 29);
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    g_gmEnableTextureGroups = enabled;
    device.ClearCalls();
    switcher.PreRenderTree();
    EXPECT_EQ(group.IsLocked(), enabled);
    EXPECT_EQ(device.Calls(), (std::vector<std::string>{"SetRenderState(24, 1)"}));
    switcher.PostRenderTree();
    EXPECT_FALSE(group.IsLocked());
    EXPECT_EQ(device.Calls(), (std::vector<std::string>{"SetRenderState(24, 1)", "SetRenderState(24, 0)"}));
  }
  // Without a group only the state-block mode is set.
  gmTextureGroupSwitcher bare(nullptr, tree->GetTextureRegion());
  device.ClearCalls();
  bare.PreRenderTree();
  bare.PostRenderTree();
  EXPECT_EQ(device.Calls(), (std::vector<std::string>{"SetRenderState(24, 1)", "SetRenderState(24, 0)"}));
}

}  // namespace

// The region keeps its megabyte beside 16-bit frame buffers; beside 24-bit ones (half as much memory again)
// it takes what is left once the surfaces placed after it and the default texture region have theirs.
TEST(SceneTreeRegionSize, AMegabyteBeside16BitBuffersAndWhatRemainsBeside24BitOnes) {
  constexpr int kK = 1024;
  constexpr int kTop = 0x3FBF00;  // below the device's palettes and system textures
  const struct {
    const char* what;
    int schemeEnd, top, size;
  } kCases[] = {
      {"16-bit buffers (1,792 KB)", 1792 * kK, kTop, 1048576},
      {"room for exactly a megabyte", kTop - gmSceneTreeManager::c_keptAfterTextureRegion - 1048576, kTop, 1048576},
      {"24-bit buffers (2,688 KB)", 2688 * kK, kTop, 448 * kK},
      {"a step short of a megabyte", kTop - gmSceneTreeManager::c_keptAfterTextureRegion - 1048575, kTop, 960 * kK},
      {"nearly all memory taken", 3900 * kK, kTop, 256 * kK},
      {"the whole memory usable", 2560 * kK, 4096 * kK, 576 * kK},
  };
  for (const auto& c : kCases) EXPECT_EQ(gmSceneTreeManager::TextureRegionSize(c.schemeEnd, c.top), c.size) << c.what;
  // Beside 24-bit buffers the region, the surfaces after it and the default region's least all fit below the top.
  const int size = gmSceneTreeManager::TextureRegionSize(2688 * kK, kTop);
  EXPECT_LE(2688 * kK + size + gmSceneTreeManager::c_keptAfterTextureRegion, kTop);
}
