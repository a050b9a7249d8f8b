// The shadow-map baker: a box's shadow falls away from the sun, and the packed quadtree reads back every
// baked level, for the sample level and for grids of awkward sizes.
#include "tools/level/TL_ShadowMapBaker.h"

#include "game/render/GM_CompressedShadowMap.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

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
