// The forest's sphere query against the plain loop over every tree that it saves, measured in the same run:
// a generated forest of 20,000 trees of two colliding types over the default world (radius 4000, depth 5)
// read through the quadtree's own reader, asked for the trees within 30 of 2,000 points; and the village's
// forest (201 trees) the same way. Figures are microseconds a query and the loop's time over the quadtree's.
#include "bench/BN_EcoQueryCount.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Sphere.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_Visitor.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tools/eco/TL_VillageForest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bnEco::Count;
using bnEco::Next;

void Compare(const char* name, const std::vector<tl::EcoTree>& trees, const tl::EcoForestLayout& layout) {
  ecoCollection collection;
  for (int type = 0; type < 2; ++type)
    collection.GetType(type).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.5f);
  const tl::EcoForestWriter forest(trees, layout);
  ts::SerialiserWriter w(true);
  forest.WriteQuadtree(w);
  ts::SerialiserReader s(w.Bytes(), true);
  if (!collection.GetQuadtree()->Serialise(*s)) {
    std::printf("%s: the forest did not read\n", name);
    return;
  }
  std::uint32_t state = 99;
  std::vector<mlxSphere> spheres;
  for (int i = 0; i < 2000; ++i) {
    const float x = layout.centre[0] + (2.0f * Next(state) - 1.0f) * layout.radius;
    const float y = layout.centre[1] + (2.0f * Next(state) - 1.0f) * layout.radius;
    spheres.emplace_back(mlVector3D(x, y, 0.0f), 30.0f);
  }
  using Clock = std::chrono::steady_clock;
  Count byTree;
  const auto a = Clock::now();
  for (const mlxSphere& sphere : spheres) collection.Query(&byTree, sphere);
  const auto b = Clock::now();
  long byLoop = 0;
  for (const mlxSphere& sphere : spheres) {
    const float r2 = sphere.GetRadius() * sphere.GetRadius();
    for (const tl::EcoTree& tree : trees) {
      const float dx = tree.position[0] - sphere.GetCentre().x, dy = tree.position[1] - sphere.GetCentre().y;
      const float dz = tree.position[2] - sphere.GetCentre().z;
      if (dx * dx + dy * dy + dz * dz <= r2) ++byLoop;
    }
  }
  const auto c = Clock::now();
  benchmark::DoNotOptimize(byLoop);
  const double quadtree = std::chrono::duration<double, std::micro>(b - a).count() / spheres.size();
  const double loop = std::chrono::duration<double, std::micro>(c - b).count() / spheres.size();
  std::printf("%s: %zu trees; sphere query %.3f us, loop over all trees %.3f us (the reference): %.1f x faster; "
              "found %ld and %ld\n",
              name, trees.size(), quadtree, loop, loop / quadtree, byTree.found, byLoop);
}

}  // namespace

int main() {
  // The sprite groups are read from their sprite meshes, whose vertices a device keeps.
  gxSceneNodeFactory::Startup();
  RegisterSceneNodeTypes();
  tsRecordingMeshDevice device;
  std::vector<tl::EcoTree> many;
  std::uint32_t state = 1234;
  for (int i = 0; i < 20000; ++i) {
    tl::EcoTree tree;
    tree.position[0] = (2.0f * Next(state) - 1.0f) * 3990.0f;
    tree.position[1] = (2.0f * Next(state) - 1.0f) * 3990.0f;
    tree.type = i % 2;
    many.push_back(tree);
  }
  tl::EcoForestLayout world;
  world.radius = 4000.0f;
  world.depth = 5;
  Compare("generated forest", many, world);
  Compare("village forest", tl::VillageForest(), tl::VillageForestLayout());
  return 0;
}
