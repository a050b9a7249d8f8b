// Observer volumes and occlusion: cell numbering and lookup, the node maps the markers build, the lists a cell
// change hides and shows (sub-lists and ecosystem nodes too), the mode switch, and the reading checks.
#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "game/render/scenes/GM_OcclusionNodeMapMarker.h"

#include "game/environment/eco/ECO_Collection.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

gmObserverVolume Volume(mlVector3D lower, mlVector3D upper, int x, int y, int z) {
  gmObserverVolume v;
  v.bounds.Set(lower, upper);
  v.cellCountX = x;
  v.cellCountY = y;
  v.cellCountZ = z;
  return v;
}

TEST(ObserverVolumes, CellsAreNumberedAcrossTheVolumes) {
  gmObserverVolumeManager manager;
  // 10 cells, then 4 × 2 × 3 from 10, then an overlapping one.
  manager.SetVolumes({Volume({-100, -100, -100}, {-90, -90, -90}, 10, 1, 1), Volume({0, 0, 0}, {4, 2, 3}, 4, 2, 3),
                      Volume({0, 0, 0}, {8, 8, 8}, 1, 1, 1)});
  EXPECT_EQ(manager.GetVolumes()[1].firstCell, 10);
  EXPECT_EQ(manager.GetVolumes()[2].firstCell, 34);
  EXPECT_EQ(manager.GetTotalCells(), 35);
  EXPECT_EQ(manager.GetCurrentCell(), 0xFFFF);
  EXPECT_EQ(manager.GetVolumes()[1].ComputeCellNumber(1, 1, 2), 11);
  const struct {
    mlVector3D point;
    int cell;
  } cases[] = {
      {{1.5f, 1.5f, 2.5f}, 21},  // cell (1, 1, 2) of the second volume, which comes before the overlap
      {{0, 0, 0}, 10},           // the minimum face is inside
      {{4, 2, 3}, 10 + 23},      // the maximum face takes the last cell on each axis
      {{6, 6, 6}, 34},           // only the third holds it
      {{8.01f, 6, 6}, 0xFFFF},
      {{-95, -95, -95}, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(manager.GetObserverVolumeIndex(c.point), c.cell) << c.point.x;
}

TEST(ObserverVolumes, TheNumberingWrapsAt65536) {
  gmObserverVolumeManager manager;
  manager.SetVolumes({Volume({0, 0, 0}, {1, 1, 1}, 256, 256, 1), Volume({2, 0, 0}, {3, 1, 1}, 3, 1, 1)});
  EXPECT_EQ(manager.GetVolumes()[1].firstCell, 0);
  EXPECT_EQ(manager.GetTotalCells(), 3);
  EXPECT_EQ(manager.GetObserverVolumeIndex(mlVector3D(2.9f, 0.5f, 0.5f)), 2);
}

// The occlusion data of entries given as their A, B, C and D index lists.
struct EntryLists {
  std::vector<std::uint16_t> a, b, c, d;
};
std::vector<std::uint8_t> OcclusionData(const std::vector<EntryLists>& entries) {
  std::vector<std::uint8_t> data(16 * entries.size(), 0);
  const auto put16 = [&](std::size_t at, unsigned v) {
    data[at] = static_cast<std::uint8_t>(v);
    data[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const EntryLists& l = entries[e];
    const std::size_t offset = data.size() / 2;
    put16(16 * e, offset & 0xFFFF);
    put16(16 * e + 2, offset >> 16);
    put16(16 * e + 4, static_cast<unsigned>(l.a.size()));
    put16(16 * e + 6, static_cast<unsigned>(l.b.size()));
    put16(16 * e + 8, static_cast<unsigned>(l.d.size()));
    put16(16 * e + 12, static_cast<unsigned>(l.c.size()));
    for (const auto* list : {&l.a, &l.b, &l.c, &l.d})
      for (std::uint16_t index : *list) {
        data.push_back(0);
        data.push_back(0);
        put16(data.size() - 2, index);
      }
  }
  return data;
}

// A scene: root, group "G" with children n1 n2 and the marker; node-map entries 0 G, 1 n1, 2 n2, 3 marker.
class Occlusion : public ::testing::Test {
 protected:
  Occlusion() {
    group = Add(&root, "G");
    n1 = Add(group, "n1");
    n2 = Add(group, "n2");
    marker = new gmOcclusionNodeMapMarker;
    marker->Set(0, 4);
    marker->SetParent(group, gxSceneNode::kLastChild);
    gmOcclusionManager::Startup();
    gmObserverVolumeManager::Startup();
  }
  ~Occlusion() override {
    gmObserverVolumeManager::Shutdown();
    gmOcclusionManager::Shutdown();
    gmOcclusionMap::s_ecoQuadtreeRoot = nullptr;
  }
  static gxSceneNode* Add(gxSceneNode* parent, const char* name) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetFlags(node->GetFlags() | 0x3);
    node->SetParent(parent, gxSceneNode::kLastChild);
    return node;
  }
  static unsigned Bits(const gxSceneNode* node) { return node->GetFlags() & 0x3; }
  gmOcclusionMap& MakeMap(const std::vector<EntryLists>& entries, std::uint16_t ecoSize = 0) {
    map = std::make_unique<gmOcclusionMap>();
    map->Set(OcclusionData(entries), static_cast<unsigned>(entries.size()), 4, ecoSize);
    return *map;
  }
  gmOcclusionManager& Manager() { return *gmOcclusionManager::GetInstance(); }

  gxSceneNode root;
  gxSceneNode* group;
  gxSceneNode* n1;
  gxSceneNode* n2;
  gmOcclusionNodeMapMarker* marker;
  std::unique_ptr<gmOcclusionMap> map;
};

TEST_F(Occlusion, TheMarkerMapsItsParentsSubtreeDepthFirst) {
  MakeMap({{}});
  ASSERT_TRUE(map->RuntimeInitialisation());
  EXPECT_EQ(map->GetMappedNode(0), group);
  EXPECT_EQ(map->GetMappedNode(1), n1);
  EXPECT_EQ(map->GetMappedNode(2), n2);
  EXPECT_EQ(map->GetMappedNode(3), marker);
  // A subtree that changed since the bake: occlusion stays off.
  Add(n1, "extra");
  EXPECT_FALSE(map->RuntimeInitialisation());
  gmOcclusionManager::SetMode(1);
  EXPECT_EQ(gmOcclusionManager::GetMode(), 1);
}

TEST_F(Occlusion, ACellChangeShowsTheOldListBeforeHidingTheNew) {
  // Entry 3 hides n1 with its subtree and n2 alone; entry 7 hides n2 with its subtree via entry 8.
  std::vector<EntryLists> entries(9);
  entries[3] = {{1}, {2}, {}, {}};
  entries[7] = {{}, {}, {}, {8}};
  entries[8] = {{2}, {}, {}, {}};
  MakeMap(entries);
  ASSERT_TRUE(map->RuntimeInitialisation());
  gmOcclusionManager::SetMode(1);
  Manager().UpdateObserverVolume(3);
  EXPECT_EQ(Bits(n1), 0u);
  EXPECT_EQ(Bits(n2), 0x2u);
  EXPECT_EQ(Bits(group), 0x3u);
  Manager().UpdateObserverVolume(7);
  EXPECT_EQ(Bits(n1), 0x3u) << "shown again";
  EXPECT_EQ(Bits(n2), 0u) << "in both lists: hidden at the end";
  EXPECT_EQ(Manager().GetCurrentCell(), 7);
  // Leaving every volume shows everything.
  Manager().UpdateObserverVolume(0xFFFF);
  EXPECT_EQ(Bits(n1), 0x3u);
  EXPECT_EQ(Bits(n2), 0x3u);
  // A cell beyond the entries hides nothing.
  Manager().UpdateObserverVolume(100);
  EXPECT_EQ(Bits(n2), 0x3u);
}

TEST_F(Occlusion, SwitchingOffShowsTheCurrentCell) {
  std::vector<EntryLists> entries(6);
  entries[5] = {{1, 2}, {}, {}, {}};
  MakeMap(entries);
  ASSERT_TRUE(map->RuntimeInitialisation());
  gxSceneNode* plane = Add(&root, "magic_occlusion_plane");
  Manager().SetMagicInvisibleOccluders({plane});
  gmOcclusionManager::SetMode(1);
  gmObserverVolumeManager::s_instance->SetCurrentCell(5);
  Manager().Update();
  EXPECT_EQ(Bits(n1), 0u);
  EXPECT_EQ(plane->GetFlags() & 0x1, 0u) << "occluder planes are never drawn while occlusion is on";
  gmOcclusionManager::SetMode(0);
  EXPECT_EQ(Bits(n1), 0x3u);
  EXPECT_EQ(Manager().GetCurrentCell(), 0xFFFF);
  // Off, the cell is not applied.
  Manager().Update();
  Manager().UpdateObserverVolume(5);
  EXPECT_EQ(Bits(n1), 0x3u);
  // Back on while a cell is current: applied again.
  gmOcclusionManager::SetMode(1);
  Manager().UpdateObserverVolume(5);
  gmOcclusionManager::SetMode(0);
  gmOcclusionManager::SetMode(1);
  EXPECT_EQ(Bits(n1), 0x3u) << "switching off forgot the cell";
}

TEST_F(Occlusion, WithoutAMapTheModeStaysOff) {
  gmOcclusionManager::SetMode(1);
  EXPECT_EQ(gmOcclusionManager::GetMode(), 0);
}

// On a forest's own quadtree, numbered in pre-order (the root 0, then each child's subtree by quadrant): a
// list hides and shows exactly the regions it names, which the cull then skips. A map baked for a quadtree of
// another size, or a level without a forest, leaves the forest alone.
TEST_F(Occlusion, EcosystemNodesFollowTheirListsWhenTheQuadtreeMatches) {
  ecoSystem_Startup();
  ecoCollection collection;
  tl::EcoForestLayout layout;
  layout.depth = 2;
  // Trees in the south-west and north-east quadrants only: root, two depth-1 nodes, one leaf under each.
  tsPlantForest(*collection.GetQuadtree(), {tsEcoTree({-100, -100, 0}, 0), tsEcoTree({100, 100, 0}, 1)}, layout);
  ecoQuadtreeNode* root = collection.GetQuadtree()->GetRoot();
  ASSERT_EQ(root->CountDescendents(), 4);
  ecoQuadtreeNode* south = root->GetChild(0);
  ecoQuadtreeNode* north = root->GetChild(3);
  ASSERT_NE(south, nullptr);
  ASSERT_NE(north, nullptr);
  ecoQuadtreeNode* southLeaf = south->GetChild(0);
  ecoQuadtreeNode* northLeaf = north->GetChild(3);
  ASSERT_NE(southLeaf, nullptr);
  ASSERT_NE(northLeaf, nullptr);
  std::vector<EntryLists> entries(2);
  entries[1] = {{}, {}, {2, 3}, {}};  // pre-order: 0 root, 1 south, 2 its leaf, 3 north, 4 its leaf
  MakeMap(entries, 5);
  ASSERT_TRUE(map->RuntimeInitialisation());
  EXPECT_FALSE(map->EcoNodesIgnored());
  map->SetVisible(1, false);
  EXPECT_TRUE(south->IsVisible());
  EXPECT_FALSE(southLeaf->IsVisible());
  EXPECT_FALSE(north->IsVisible());
  EXPECT_TRUE(northLeaf->IsVisible());
  EXPECT_TRUE(root->IsVisible());
  map->SetVisible(1, true);
  EXPECT_TRUE(southLeaf->IsVisible());
  EXPECT_TRUE(north->IsVisible());
  // A quadtree of another size: the ecosystem part is skipped.
  MakeMap(entries, 4);
  ASSERT_TRUE(map->RuntimeInitialisation());
  EXPECT_TRUE(map->EcoNodesIgnored());
  map->SetVisible(1, false);
  EXPECT_TRUE(north->IsVisible());
  // Without the vegetation library, no quadtree.
  ecoSystem_Shutdown();
  EXPECT_EQ(gmOcclusionMap::s_ecoQuadtreeRoot, nullptr);
  MakeMap(entries, 5);
  ASSERT_TRUE(map->RuntimeInitialisation());
  EXPECT_TRUE(map->EcoNodesIgnored());
}

TEST_F(Occlusion, MapsAndMarkersListThemselves) {
  auto first = std::make_unique<gmOcclusionMap>();
  auto second = std::make_unique<gmOcclusionMap>();
  EXPECT_EQ(gmOcclusionMap::s_firstInstance, second.get());
  second.reset();
  EXPECT_EQ(gmOcclusionMap::s_firstInstance, first.get());
  first.reset();
  EXPECT_EQ(gmOcclusionMap::s_firstInstance, nullptr);
  EXPECT_EQ(gmOcclusionNodeMapMarker::GetFirstInstance(), marker);
  EXPECT_STREQ(marker->GetName(), "OcclusionNodeMapMarker");
}

class OcclusionFile : public ::testing::TestWithParam<bool> {
 protected:
  OcclusionFile() { gmObserverVolumeManager::Startup(); }
  ~OcclusionFile() override { gmObserverVolumeManager::Shutdown(); }
  static std::unique_ptr<gmOcclusionMap> Sample(const std::vector<EntryLists>& entries, unsigned listCount) {
    auto map = std::make_unique<gmOcclusionMap>();
    map->Set(OcclusionData(entries), listCount, 3, 2);
    return map;
  }
  ts::GraphicsLibrary library;
};

TEST_P(OcclusionFile, TheMapAndItsVolumesComeBack) {
  gmObserverVolumeManager::s_instance->SetVolumes({Volume({0, 0, 0}, {4, 2, 3}, 4, 2, 3)});
  std::vector<EntryLists> entries = {{{0}, {1, 2}, {1}, {1}}, {{}, {}, {0}, {}}};
  auto map = Sample(entries, 2);
  const std::string bytes = ts::WriteNode(*map, GetParam());
  map.reset();
  gmObserverVolumeManager::s_instance->SetVolumes({});
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(bytes, GetParam());
  auto* read = dynamic_cast<gmOcclusionMap*>(node.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetData(), OcclusionData(entries));
  EXPECT_EQ(read->GetListCount(), 2u);
  EXPECT_EQ(read->GetNodeMapSize(), 3);
  EXPECT_EQ(read->GetEcoNodeMapSize(), 2);
  ASSERT_EQ(gmObserverVolumeManager::s_instance->GetVolumes().size(), 1u);
  EXPECT_EQ(gmObserverVolumeManager::s_instance->GetObserverVolumeIndex(mlVector3D(1.5f, 1.5f, 2.5f)), 11);
  EXPECT_EQ(ts::WriteNode(*read, GetParam()), bytes);
  // A marker too.
  gmOcclusionNodeMapMarker marker;
  marker.Set(7, 12);
  std::unique_ptr<gxSceneNode> again = ts::ReadNode(ts::WriteNode(marker, GetParam()), GetParam());
  auto* readMarker = dynamic_cast<gmOcclusionNodeMapMarker*>(again.get());
  ASSERT_NE(readMarker, nullptr);
  EXPECT_EQ(readMarker->GetNodeMapOffset(), 7);
  EXPECT_EQ(readMarker->GetNodeCount(), 12);
}

INSTANTIATE_TEST_SUITE_P(BothForms, OcclusionFile, ::testing::Bool());

using OcclusionFileDeathTest = OcclusionFile;

TEST_P(OcclusionFileDeathTest, BadIndicesAreRefused) {
  const struct {
    const char* fault;
    std::vector<EntryLists> entries;
    unsigned listCount;
  } cases[] = {
      {"node index", {{{3}, {}, {}, {}}}, 1},
      {"node index", {{{}, {5}, {}, {}}}, 1},
      {"ecosystem index", {{{}, {}, {2}, {}}}, 1},
      {"entry index", {{{}, {}, {}, {1}}}, 1},
      {"includes itself", {{{}, {}, {}, {1}}, {{}, {}, {}, {0}}}, 2},
      {"includes itself", {{{}, {}, {}, {0}}}, 1},
      {"run past", {{}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string bytes = ts::WriteNode(*Sample(c.entries, c.listCount), GetParam());
    EXPECT_EXIT(ts::ReadNode(bytes, GetParam()), ::testing::ExitedWithCode(1), c.fault);
  }
  // A list whose offset points past the data.
  auto map = Sample({{{0}, {}, {}, {}}}, 1);
  std::vector<std::uint8_t> data = map->GetData();
  data[0] = 200;
  map->Set(data, 1, 3, 2);
  EXPECT_EXIT(ts::ReadNode(ts::WriteNode(*map, GetParam()), GetParam()), ::testing::ExitedWithCode(1),
              "outside the map's data");
  // Observer volumes without extent or cells.
  for (const gmObserverVolume& v : {Volume({0, 0, 0}, {0, 1, 1}, 1, 1, 1), Volume({0, 0, 0}, {1, 1, 1}, 0, 1, 1)}) {
    gmObserverVolumeManager::s_instance->SetVolumes({v});
    const std::string bytes = ts::WriteNode(*Sample({{}}, 1), GetParam());
    EXPECT_EXIT(ts::ReadNode(bytes, GetParam()), ::testing::ExitedWithCode(1), "observer volume");
  }
}

TEST_F(Occlusion, AMarkerOutsideTheNodeMapIsFatal) {
  MakeMap({{}});
  marker->Set(2, 4);
  EXPECT_EXIT(map->RuntimeInitialisation(), ::testing::ExitedWithCode(1), "outside the node map");
}

INSTANTIATE_TEST_SUITE_P(BothForms, OcclusionFileDeathTest, ::testing::Bool());

}  // namespace
