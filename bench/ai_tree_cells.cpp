// The trees near a point as path steering reads them: from a sector's built tree cell map (the eco path-finding
// sector manager's query over its cells) against the ecosystem quadtree's rectangle query that the map saves,
// measured in the same run, over a fixture forest of 900 trees (within the manager's pool of 1,000) in a 376-unit
// square sector (8 by 8 cells), asked for the trees within 6 of 2,000 points. Beside the game's 33.4 ms frame: the
// build of one map (once an update at most) and one stop-position grid laid, marked with 20 obstacles and searched.
#include "bench/BN_EcoQueryCount.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PositionModifierGrid.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/environment/eco/ECO_Visitor.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tools/eco/TL_EcoForest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double c_frameMs = 33.4;
constexpr float c_side = 376.0f;
constexpr float c_near = 6.0f;

using bnEco::Count;
using bnEco::Next;

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

}  // namespace

int main() {
  // The sprite groups are read from their sprite meshes, whose vertices a device keeps.
  gxSceneNodeFactory::Startup();
  RegisterSceneNodeTypes();
  tsRecordingMeshDevice device;
  std::vector<tl::EcoTree> trees;
  std::uint32_t state = 4321;
  for (int i = 0; i < 900; ++i) {
    tl::EcoTree tree;
    tree.position[0] = Next(state) * c_side;
    tree.position[1] = Next(state) * c_side;
    tree.type = i % 9;
    trees.push_back(tree);
  }
  tl::EcoForestLayout layout;
  layout.radius = 1024.0f;
  layout.depth = 5;
  ecoCollection collection;
  // Only colliding types are obstacles to the query.
  for (int type = 0; type < 9; ++type)
    collection.GetType(type).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.5f);
  const tl::EcoForestWriter forest(trees, layout);
  ts::SerialiserWriter w(true);
  forest.WriteQuadtree(w);
  ts::SerialiserReader s(w.Bytes(), true);
  if (!collection.GetQuadtree()->Serialise(*s)) {
    std::printf("ai_tree_cells: the forest did not read\n");
    return 1;
  }
  ecoCollection::s_instance = &collection;
  gmEcoPathfindSectorManager::Startup();
  gmEcoPathfindSectorManager& manager = *gmEcoPathfindSectorManager::s_instance;
  // The sector ends half a cell short of the eighth column's far edge, so all 64 cells hold trees.
  gmPathfindSector sector;
  sector.Setup(0, mlVector3D(23.5f, 23.5f, 0.0f), mlVector3D(c_side - 23.5f, c_side - 23.5f, 4.0f),
               gmPathfindSector::SECTOR_FLAG_ECO);

  // One map build, as the manager makes it once an update at most.
  manager.StartQuery(&sector, mlVector3DZero, 1.0f);
  const auto b0 = Clock::now();
  manager.Update();
  const auto b1 = Clock::now();
  const double buildMs = Micros(b0, b1) / 1000.0;

  std::vector<mlVector3D> points;
  for (int i = 0; i < 2000; ++i) points.emplace_back(24.0f + Next(state) * 328.0f, 24.0f + Next(state) * 328.0f, 2.0f);
  long fromMap = 0;
  const auto q0 = Clock::now();
  for (const mlVector3D& p : points) {
    if (!manager.StartQuery(&sector, p, c_near)) continue;
    mlVector3D at;
    float radius = 0.0f;
    while (manager.NextTreePosition(at, radius)) ++fromMap;
  }
  const auto q1 = Clock::now();
  Count fromQuadtree;
  for (const mlVector3D& p : points) {
    // A square of side 2 x 6 round the point, as the map's query takes it.
    const ecoRectangle square(mlVector3D(p.x - 0.0005f, p.y, p.z), mlVector3D(p.x + 0.0005f, p.y, p.z), c_near);
    collection.GetQuadtree()->Query(&fromQuadtree, square);
  }
  const auto q2 = Clock::now();
  benchmark::DoNotOptimize(fromMap);
  const double mapUs = Micros(q0, q1) / static_cast<double>(points.size());
  const double quadtreeUs = Micros(q1, q2) / static_cast<double>(points.size());

  // One stop-position grid: laid round a point, marked with 20 obstacles, searched in the sector.
  gmPositionModifierGrid grid;
  const int searches = 2000;
  int found = 0;
  const auto g0 = Clock::now();
  for (int i = 0; i < searches; ++i) {
    const mlVector3D& p = points[static_cast<std::size_t>(i)];
    grid.Initialise(0.6f, p, nullptr, &sector);
    for (int k = 0; k < 20; ++k)
      grid.MarkAsOccupied(0.6f,
                          mlVector3D(p.x + (Next(state) - 0.5f) * 12.0f, p.y + (Next(state) - 0.5f) * 12.0f, p.z));
    mlVector3D moved = p;
    found += grid.ClosestFreePositionInSector(&sector, moved, 0.6f) ? 1 : 0;
  }
  const auto g1 = Clock::now();
  benchmark::DoNotOptimize(found);
  const double gridMs = Micros(g0, g1) / 1000.0 / searches;

  std::printf(
      "ai_tree_cells: %zu trees, %d free entries left after the build; trees within %.0f of a point: from "
      "the cell map %.3f us, the quadtree's square query (the reference) %.3f us: %.2f x; found %ld and %ld\n",
      trees.size(), manager.GetFreeRecordCount(), static_cast<double>(c_near), mapUs, quadtreeUs, quadtreeUs / mapUs,
      fromMap, fromQuadtree.found);
  std::printf(
      "ai_tree_cells: one cell map build %.3f ms and one stop grid laid, marked and searched %.5f ms, beside "
      "the %.1f ms frame (the reference): %.2f%% and %.4f%% of it\n",
      buildMs, gridMs, c_frameMs, 100.0 * buildMs / c_frameMs, 100.0 * gridMs / c_frameMs);
  gmEcoPathfindSectorManager::Shutdown();
  ecoCollection::s_instance = nullptr;
  return 0;
}
