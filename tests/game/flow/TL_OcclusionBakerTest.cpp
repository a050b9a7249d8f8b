// The occlusion baker: the volumes go to the observer-volume manager, each named node gets a marker over its
// subtree, and the map's lists hide what each cell names once the map is written, read back and initialised
// over the read scene; descriptions that cannot stand are refused with the line at fault.
#include "tools/level/TL_OcclusionBaker.h"

#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "game/render/scenes/GM_OcclusionNodeMapMarker.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr unsigned int kDrawn = 0x1;
constexpr unsigned int kSubtree = 0x2;

gxSceneNode* Add(gxSceneNode* parent, const char* name) {
  auto* node = new gxSceneNode;
  node->SetName(name);
  node->SetFlags(node->GetFlags() | kDrawn | kSubtree);
  node->SetParent(parent, gxSceneNode::kLastChild);
  return node;
}

gxSceneNode* FindBakedNode(gxSceneNode& root, const char* name) {
  for (gxSceneNode* node = &root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(&root, node, false))
    if (std::strcmp(node->GetName(), name) == 0) return node;
  return nullptr;
}

class OcclusionBaker : public ::testing::Test {
 protected:
  OcclusionBaker() {
    // root: G (A, B), C.
    gxSceneNode* group = Add(root.get(), "G");
    Add(group, "A");
    Add(group, "B");
    Add(root.get(), "C");
  }
  ~OcclusionBaker() override {
    root.reset();
    if (gmObserverVolumeManager::s_instance != nullptr) gmObserverVolumeManager::Shutdown();
  }

  ts::GraphicsLibrary library;
  std::unique_ptr<gxSceneNode> root = std::make_unique<gxSceneNode>();
};

TEST_F(OcclusionBaker, EachCellHidesWhatItNamesOnceReadBackOverTheScene) {
  std::string error;
  // Two volumes: 2 cells, then 1 (cell 2). Cell 1 hides G with its subtree; cell 2 hides C alone, and G.
  auto* map = tl::BakeOcclusionMap(
      "# a comment\n"
      "volume 0 0 0 4 2 2 2 1 1\n"
      "volume 10 0 0 12 2 2 1 1 1\n"
      "\n"
      "hide 1 G\n"
      "alone 2 C\n"
      "hide 2 G\n",
      *root, error);
  ASSERT_NE(map, nullptr) << error;
  map->SetParent(root.get(), gxSceneNode::kLastChild);
  EXPECT_EQ(map->GetListCount(), 3u);
  // G's subtree with its marker (4), then C with its marker (2).
  EXPECT_EQ(map->GetNodeMapSize(), 6);
  const gmObserverVolumeManager* volumes = gmObserverVolumeManager::s_instance;
  ASSERT_NE(volumes, nullptr);
  EXPECT_EQ(volumes->GetObserverVolumeIndex(mlVector3D(3.0f, 1.0f, 1.0f)), 1);
  EXPECT_EQ(volumes->GetObserverVolumeIndex(mlVector3D(11.0f, 1.0f, 1.0f)), 2);
  const auto* marker = dynamic_cast<const gmOcclusionNodeMapMarker*>(FindBakedNode(*root, "G")->GetChild(2));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetNodeMapOffset(), 0);
  EXPECT_EQ(marker->GetNodeCount(), 4);

  // Written in both forms, then read back with the baked scene (its markers among them) gone.
  const std::string forms[2] = {ts::WriteNode(*root, false), ts::WriteNode(*root, true)};
  root.reset();
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    std::unique_ptr<gxSceneNode> read = ts::ReadNode(forms[binary], binary);
    ASSERT_NE(read, nullptr);
    gmOcclusionMap* loaded = gmOcclusionMap::s_firstInstance;
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->RuntimeInitialisation());
    gxSceneNode* g = FindBakedNode(*read, "G");
    gxSceneNode* a = FindBakedNode(*read, "A");
    gxSceneNode* c = FindBakedNode(*read, "C");
    // Drawn and culled with their subtrees, as the level's nodes are (the flags are not stored).
    for (gxSceneNode* node : {g, a, c}) node->SetFlags(node->GetFlags() | kDrawn | kSubtree);
    EXPECT_EQ(loaded->GetMappedNode(0), g);
    EXPECT_EQ(loaded->GetMappedNode(4), c);

    loaded->SetVisible(1, false);
    EXPECT_EQ(g->GetFlags() & (kDrawn | kSubtree), 0u) << "G leaves the cull with its subtree";
    EXPECT_EQ(a->GetFlags() & kDrawn, kDrawn) << "its children keep their own flags";
    EXPECT_EQ(c->GetFlags() & kDrawn, kDrawn);
    loaded->SetVisible(1, true);
    loaded->SetVisible(2, false);
    EXPECT_EQ(c->GetFlags() & (kDrawn | kSubtree), kSubtree) << "C alone: only its own drawing";
    EXPECT_EQ(g->GetFlags() & (kDrawn | kSubtree), 0u);
    loaded->SetVisible(2, true);
    EXPECT_EQ(g->GetFlags() & (kDrawn | kSubtree), kDrawn | kSubtree);
    // Cell 0 names nothing.
    loaded->SetVisible(0, false);
    EXPECT_EQ(g->GetFlags() & kDrawn, kDrawn);
  }
}

TEST_F(OcclusionBaker, DescriptionsThatCannotStandAreRefusedWithTheLineAtFault) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"hide 0 G\n", "no observer volume"},
      {"volume 0 0 0 1 1 1 1 1 1\nhide 0 Nowhere\n", "line 2: no node \"Nowhere\""},
      {"volume 0 0 0 1 1 1 1 1 1\nhide 1 G\n", "line 2: cell 1 lies outside the volumes' 1 cells"},
      {"volume 0 0 0 1 1 1 2 1 1\nalone -1 C\n", "line 2: cell -1 lies outside"},
      {"volume 0 0 0 1 0 1 1 1 1\n", "line 1: a volume needs extent on every axis"},
      {"volume 0 0 0 1 1 1 0 1 1\n", "line 1: a volume needs extent on every axis and at least one cell"},
      {"volume 0 0 0 1 1\n", "line 1: expected \"volume"},
      {"volume 0 0 0 1 1 1 1 1 1\nhide 0\n", "line 2: no node named"},
      {"volume 0 0 0 1 1 1 1 1 1\nshow 0 G\n", "line 2: unknown statement \"show\""},
      {"volume 0 0 0 1 1 1 256 256 2\n", "line 1: the volumes hold more cells than 16-bit cell numbers name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(tl::BakeOcclusionMap(c.text, *root, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Nothing is left below the named nodes of a refused description.
    EXPECT_EQ(FindBakedNode(*root, "G")->GetChildCount(), 2);
    EXPECT_EQ(FindBakedNode(*root, "C")->GetChildCount(), 0);
  }
}

}  // namespace
