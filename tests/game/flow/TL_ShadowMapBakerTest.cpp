// The shadow-map baker: a box's shadow falls away from the sun, and the packed quadtree reads back every
// baked level, for the sample level and for grids of awkward sizes.
#include "tools/level/TL_ShadowMapBaker.h"

#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const mlxAlignedBox kBox(mlVector3D(-16, -16, 0), mlVector3D(16, 16, 8));

mlVector3D Sun(float headingDegrees, float elevationDegrees) {
  const float h = headingDegrees * 3.14159265f / 180.0f, e = elevationDegrees * 3.14159265f / 180.0f;
  return mlVector3D(std::cos(e) * std::cos(h), std::cos(e) * std::sin(h), std::sin(e));
}

TEST(ShadowMapBaker, ABoxShadowsTheSideAwayFromTheSun) {
  std::string error;
  // A box of half size 1 standing on the origin; the sun low in the +x direction.
  const tl::ShadowMapLevels levels =
      tl::BakeShadowLevels("Scene S - 0 0 0 0 1\nMesh B S 0 0 1 0 1 box 1\n", Sun(0, 20), kBox, 32, 32, error);
  ASSERT_EQ(levels.levels.size(), 1024u) << error;
  const auto at = [&](float x, float y) {
    return levels.levels[static_cast<std::size_t>((y + 16) * 32 / 32) * 32 + static_cast<std::size_t>(x + 16)];
  };
  EXPECT_GT(at(-2.5f, 0.5f), 0) << "behind the box, away from the sun";
  EXPECT_EQ(at(2.5f, 0.5f), 0) << "in front of it";
  EXPECT_EQ(at(-2.5f, 8.5f), 0) << "beside it";
  // The shadow sinks with distance from the box.
  EXPECT_GE(at(-1.5f, 0.5f), at(-4.5f, 0.5f));
}

// With the sun straight overhead a column is shadowed up to the top of what stands on it, so the baked
// levels draw each shape's height where the scene writer puts its mesh: a ramp centred on its node (not
// starting there), turned and scaled with its node, and nodes placed through their parents' positions,
// headings and scales.
TEST(ShadowMapBaker, ShapesStandWhereTheSceneWriterPutsTheirMeshes) {
  const mlxAlignedBox box(mlVector3D(-8, -8, 0), mlVector3D(8, 8, 8));
  // Height h of the 8-unit box is level h x 32; the baker looks from just above each point, a few levels lower.
  const auto level = [](float height) { return height * 32.0f; };
  struct Probe {
    float x, y;
    float height;  // of the shape above the point; 0: open ground
  };
  struct Case {
    const char* name;
    const char* scene;
    std::vector<Probe> probes;
  } cases[] = {
      {"a ramp, centred on its node, rising along +x from its low end at -length / 2",
       "Mesh R S 0 0 0 0 1 ramp 2 4 1\n",
       {{-0.75f, 0.25f, 0.3125f}, {0.75f, 0.25f, 0.6875f}, {1.75f, -0.75f, 0.9375f}, {2.25f, 0.25f, 0.0f},
        {-2.25f, 0.25f, 0.0f}, {0.25f, 1.25f, 0.0f}}},
      {"a ramp turned a quarter off-centre: it rises along +y",
       "Mesh R S 3 -2 0 90 1 ramp 2 4 1\n",
       {{3.25f, -2.75f, 0.3125f}, {2.75f, -0.25f, 0.9375f}, {4.25f, -2.25f, 0.0f}, {3.25f, 0.25f, 0.0f}}},
      {"a ramp at twice the size: twice as long and as high",
       "Mesh R S 0 0 0 0 2 ramp 2 4 1\n",
       {{-2.75f, 0.25f, 0.3125f}, {3.75f, 1.75f, 1.9375f}, {4.25f, 0.25f, 0.0f}}},
      {"a box under a turned, scaled group: placed through the group, twice the size",
       "SceneNode G S 4 4 0 90 2\nMesh B G 1 0 0.5 0 1 box 0.5\n",
       {{4.25f, 6.25f, 2.0f}, {3.25f, 5.25f, 2.0f}, {4.75f, 6.75f, 2.0f}, {1.25f, 0.25f, 0.0f}, {5.25f, 4.25f, 0.0f}}},
      {"a ramp two groups down, each turned a quarter: its centre turned with them, rising along -x",
       "SceneNode G S -4 0 0 90 1\nSceneNode H G 0 0 0 90 1\nMesh R H 0 2 0 0 1 ramp 2 4 1\n",
       {{-4.25f, -1.75f, 0.5625f}, {-5.75f, -2.25f, 0.9375f}, {-3.25f, -2.25f, 0.3125f}, {-6.25f, -2.25f, 0.0f},
        {-4.25f, 0.25f, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const tl::ShadowMapLevels levels =
        tl::BakeShadowLevels(std::string("Scene S - 0 0 0 0 1\n") + c.scene, Sun(0, 90), box, 32, 32, error);
    ASSERT_EQ(levels.levels.size(), 1024u) << error;
    for (const Probe& p : c.probes) {
      const auto cell = static_cast<std::size_t>((p.y + 8) * 2) * 32 + static_cast<std::size_t>((p.x + 8) * 2);
      EXPECT_NEAR(levels.levels[cell], level(p.height), 4.0f) << "at " << p.x << ", " << p.y;
    }
  }
}

TEST(ShadowMapBaker, ThePackedMapReadsBackEveryLevel) {
  std::string error;
  for (const auto& [w, h] : {std::pair{32, 32}, {1, 9}, {7, 3}, {5, 5}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    std::unique_ptr<gmCompressedShadowMap> map(
        tl::BakeShadowMap(ts::SampleDataFile("Scenes/Sample.scene"), Sun(-54.5f, 20), kBox, w, h, error));
    ASSERT_NE(map, nullptr) << error;
    const tl::ShadowMapLevels levels =
        tl::BakeShadowLevels(ts::SampleDataFile("Scenes/Sample.scene"), Sun(-54.5f, 20), kBox, w, h, error);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(map->GetShadowMapValue(map->GetRoot(), x, y, 0, 0, w - 1, h - 1),
                  levels.levels[static_cast<std::size_t>(y) * w + x])
            << x << "," << y;
  }
  // The sample level's 32 × 32 map has shadowed and open cells, in several kinds of node.
  std::unique_ptr<gmCompressedShadowMap> map(
      tl::BakeShadowMap(ts::SampleDataFile("Scenes/Sample.scene"), Sun(-54.5f, 20), kBox, 32, 32, error));
  std::set<unsigned int> kinds;
  for (std::uint32_t word : map->GetQuadNodeData()) kinds.insert(gmCompressedShadowMap::NodeKind(word));
  EXPECT_GE(kinds.size(), 3u);
  EXPECT_EQ(gmCompressedShadowMap::NodeKind(map->GetRoot()), gmCompressedShadowMap::Kind_Interior);
}

}  // namespace
