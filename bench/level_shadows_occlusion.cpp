// The level shadow map's lookup beside a flat byte grid of the same levels, and an occlusion cell change on a
// 2,000-node level beside one walk over every node of it (the least a cull of that scene does).
#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "game/render/scenes/GM_OcclusionNodeMapMarker.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Cells along one side of the shadow grid. Map gives its box the same 32 units, so a cell is one
// unit wide and the flat grid can find it by truncating x and y.
constexpr int kSide = 32;
constexpr int kNodes = 2000;

// The fixed seed gives both lookup benchmarks the same levels, 0 to 39, stored row by row.
std::vector<std::uint8_t> Levels() {
  std::mt19937 engine(7u);
  std::vector<std::uint8_t> levels(kSide * kSide);
  for (std::uint8_t& level : levels) level = static_cast<std::uint8_t>(engine() % 40);
  return levels;
}

// Four 8-bit blocks under one interior root.
std::unique_ptr<gmCompressedShadowMap> Map(const std::vector<std::uint8_t>& levels) {
  using M = gmCompressedShadowMap;
  std::vector<std::uint8_t> image;
  std::vector<std::uint32_t> quads;
  // The split falls at 31 / 2 = 15 and the bounds are inclusive, so the blocks are uneven: 15 by
  // 15, 17 by 15, 15 by 17 and 17 by 17 cells.
  const int mid = (kSide - 1) / 2;
  const int rects[4][4] = {{0, 0, mid - 1, mid - 1}, {mid, 0, kSide - 1, mid - 1}, {0, mid, mid - 1, kSide - 1},
                           {mid, mid, kSide - 1, kSide - 1}};
  for (const auto& r : rects) {
    // The image size is taken before this block's cells are appended, so it is the block's start:
    // 0, 225, 480, then 735.
    quads.push_back(M::MakeNodeWord(M::Kind_Block8, static_cast<unsigned>(image.size()), 0));
    for (int y = r[1]; y <= r[3]; ++y)
      for (int x = r[0]; x <= r[2]; ++x) image.push_back(levels[static_cast<std::size_t>(y) * kSide + x]);
  }
  auto map = std::make_unique<M>();
  map->Set(mlVector3D(0, 0, 1), mlxAlignedBox(mlVector3D(0, 0, 0), mlVector3D(32, 32, 256)), kSide, kSide,
           M::MakeNodeWord(M::Kind_Interior, 0, 0), image, quads);
  return map;
}

std::vector<mlVector3D> Points() {
  std::mt19937 engine(11u);
  // Heights run to 60 while the levels stop at 39, so both outcomes of the lookup occur.
  std::uniform_real_distribution<float> xy(0.0f, 32.0f), z(0.0f, 60.0f);
  std::vector<mlVector3D> points(4096);
  for (mlVector3D& p : points) p = mlVector3D(xy(engine), xy(engine), z(engine));
  return points;
}

void BM_ShadowMapLookup(benchmark::State& state) {
  const auto map = Map(Levels());
  const std::vector<mlVector3D> points = Points();
  int shadowed = 0;
  for (auto _ : state)
    for (const mlVector3D& p : points) shadowed += map->IsPointInShadow(p) ? 1 : 0;
  benchmark::DoNotOptimize(shadowed);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}

void BM_FlatGridLookup(benchmark::State& state) {
  const std::vector<std::uint8_t> levels = Levels();
  const std::vector<mlVector3D> points = Points();
  int shadowed = 0;
  for (auto _ : state)
    for (const mlVector3D& p : points) {
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), h = static_cast<int>(p.z);
      // At level 12 a point at z 12.7 truncates to 12 and counts as shadowed; one at 13.0 does
      // not.
      shadowed += levels[static_cast<std::size_t>(y) * kSide + x] >= h ? 1 : 0;
    }
  benchmark::DoNotOptimize(shadowed);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}

// A root with 2,000 nodes in groups of 10, mapped by one marker; cell 0 hides the first half of the groups
// with their subtrees, cell 1 the other half one node at a time.
struct OcclusionLevel {
  OcclusionLevel() {
    gmOcclusionManager::Startup();
    root.SetName("Root");
    // The hide lists name nodes by their depth-first place: the root is 0, group g is 1 + 10g with
    // its nine children after it, and the marker comes last at 2001. Adding or reordering nodes
    // here shifts those indices.
    for (int g = 0; g < kNodes / 10; ++g) {
      auto* group = new gxSceneNode;
      group->SetParent(&root, gxSceneNode::kLastChild);
      for (int i = 0; i < 9; ++i) (new gxSceneNode)->SetParent(group, gxSceneNode::kLastChild);
    }
    auto* marker = new gmOcclusionNodeMapMarker;
    marker->SetParent(&root, gxSceneNode::kLastChild);
    const int mapped = kNodes + 2;
    marker->Set(0, mapped);
    std::vector<std::uint16_t> hideGroups, hideNodes;
    // Groups 1, 11 up to 991 cover nodes 1 to 1000 through their subtrees; the second list names
    // 1001 to 2000 singly, so 100 entries stand against 1,000 for equally many nodes.
    for (int g = 0; g < kNodes / 20; ++g) hideGroups.push_back(static_cast<std::uint16_t>(1 + g * 10));
    for (int n = kNodes / 2; n < kNodes; ++n) hideNodes.push_back(static_cast<std::uint16_t>(1 + n));
    std::vector<std::uint8_t> data(32, 0);
    // Writes 16 bits, low byte first: 1000 becomes E8 03.
    const auto put = [&](std::size_t at, unsigned v) {
      data[at] = static_cast<std::uint8_t>(v);
      data[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    // Each cell has a 16-byte record. Its list start counts 16-bit units from the beginning of the
    // data: 16 is byte 32, just past both records, and cell 1 starts at 116, byte 232. The subtree
    // count sits at byte 4 of a record, the single-node count at byte 6.
    put(0, 16);
    put(4, static_cast<unsigned>(hideGroups.size()));
    put(16, static_cast<unsigned>(16 + hideGroups.size()));
    put(16 + 6, static_cast<unsigned>(hideNodes.size()));
    for (const auto* list : {&hideGroups, &hideNodes})
      for (std::uint16_t index : *list) {
        data.push_back(static_cast<std::uint8_t>(index));
        data.push_back(static_cast<std::uint8_t>(index >> 8));
      }
    map = std::make_unique<gmOcclusionMap>();
    map->Set(data, 2, static_cast<std::uint16_t>(mapped), 0);
    if (!map->RuntimeInitialisation()) mismatch = true;
    gmOcclusionManager::SetMode(1);
  }
  // The manager shuts down while the map and the scene still exist; the members are destroyed
  // afterwards, the map before the root.
  ~OcclusionLevel() { gmOcclusionManager::Shutdown(); }
  gxSceneNode root;
  std::unique_ptr<gmOcclusionMap> map;
  bool mismatch = false;
};

void BM_OcclusionCellChange(benchmark::State& state) {
  OcclusionLevel level;
  if (level.mismatch) state.SkipWithError("the marker does not match the scene");
  gmOcclusionManager* manager = gmOcclusionManager::GetInstance();
  std::uint16_t cell = 0;
  for (auto _ : state) {
    manager->UpdateObserverVolume(cell);
    // Flipping between 0 and 1 makes each call after the first a change of cell, so the time
    // averages both kinds of list.
    cell = static_cast<std::uint16_t>(cell ^ 1);
  }
}

void BM_WalkEveryNode(benchmark::State& state) {
  OcclusionLevel level;
  for (auto _ : state) {
    unsigned flags = 0;
    // Adding up two flag bits makes the walk read each node it visits, and DoNotOptimize keeps the
    // sum from being dropped.
    for (const gxSceneNode* node = &level.root; node != nullptr;
         node = gxSceneUtil::GetNextInTreeTraversal(&level.root, node, false))
      flags += node->GetFlags() & 0x3;
    benchmark::DoNotOptimize(flags);
  }
}

BENCHMARK(BM_ShadowMapLookup);
BENCHMARK(BM_FlatGridLookup);
BENCHMARK(BM_OcclusionCellChange);
BENCHMARK(BM_WalkEveryNode);

}  // namespace

BENCHMARK_MAIN();
