#include "collision/PL_CollisionSceneHeightGrid.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace plCollisionSceneHeightGridTest {

// A 3 x 3 point grid of patches 2 wide and 1 deep from (10, 20), heights h(i, j) = i + 10 j.
void Fill(plCollisionSceneHeightGrid& grid) {
  grid.m_pointCountX = 3;
  grid.m_pointCountY = 3;
  grid.m_minCorner.Set(10.0f, 20.0f);
  grid.m_maxCorner.Set(14.0f, 22.0f);
  grid.m_patchSize.Set(2.0f, 1.0f);
  grid.m_inversePatchSize.Set(0.5f, 1.0f);
  grid.m_heights = new float[9];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) grid.m_heights[i + 3 * j] = static_cast<float>(i + 10 * j);
  }
}

std::string Write(plCollisionSceneHeightGrid& grid, bool binary) {
  tsWritingSerialiser w(binary);
  grid.Serialise(w);
  return w.Bytes();
}

TEST(CollisionSceneHeightGrid, HeightsInterpolateOverTheTwoTrianglesOfAPatch) {
  ts::CollisionSceneRun run;
  plCollisionSceneHeightGrid grid;
  Fill(grid);
  EXPECT_EQ(grid.material->name, "CollSceneHeightGrid");
  EXPECT_EQ(grid.material->typeAttributes, plCollisionSceneFormat::kSceneTypeHeightGrid);
  EXPECT_EQ(grid.GetPoint(2, 1), 12.0f);
  const struct {
    float x, y, height;
  } cases[] = {
      {10.0f, 20.0f, 0.0f},    // P00 of patch (0, 0)
      {12.0f, 21.0f, 11.0f},   // P00 of patch (1, 1)
      {11.0f, 20.5f, 5.5f},    // fx + fy = 1: the upper triangle, on the diagonal
      {11.5f, 20.75f, 8.25f},  // upper triangle
      {10.5f, 20.25f, 2.75f},  // lower triangle
      {99.0f, 99.0f, 21.89f},  // beyond the far corner: clamped 1.01 patches before the last point
      {0.0f, 0.0f, 0.0f},      // before the first corner: clamped to it
  };
  for (const auto& c : cases) {
    mlVector3D normal;
    EXPECT_NEAR(grid.GetHeightAndNormal(normal, c.x, c.y), c.height, 1e-4f) << c.x << ", " << c.y;
    EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-5f);
    EXPECT_GT(normal.z, 0.0f);
  }
}

TEST(CollisionSceneHeightGrid, HeightAboveFlatGroundIsTheDistanceAlongUp) {
  ts::CollisionSceneRun run;
  plCollisionSceneHeightGrid grid;
  Fill(grid);
  std::fill(grid.m_heights, grid.m_heights + 9, 5.0f);
  grid.material->surfaceType = 12;
  plHeightMapResult r;
  EXPECT_TRUE(grid.GetHeightAboveGround(r, mlVector3D(11.0f, 21.0f, 10.0f), nullptr));
  EXPECT_FLOAT_EQ(r.height, 5.0f);
  EXPECT_TRUE(ts::VectorNear(r.normal, mlVector3D(0, 0, 1), 1e-6f));
  EXPECT_EQ(r.material, grid.material);
  EXPECT_EQ(r.surfaceType, 12);
}

TEST(CollisionSceneHeightGrid, BothFormsCarryTheHeightsAsRawBytes) {
  ts::CollisionSceneRun run;
  plCollisionSceneHeightGrid grid;
  Fill(grid);
  for (const bool binary : {false, true}) {
    const std::string bytes = Write(grid, binary);
    if (!binary) {
      EXPECT_NE(bytes.find("m_patchSize:"), std::string::npos);
      EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(grid.m_heights), 36)), std::string::npos);
    }
    ts::SerialiserReader reader(bytes, binary);
    plCollisionSceneHeightGrid read;
    read.Serialise(*reader);
    EXPECT_TRUE(reader->Good());
    EXPECT_EQ(read.m_pointCountY, 3);
    EXPECT_FLOAT_EQ(read.m_inversePatchSize.x, 0.5f);
    EXPECT_FLOAT_EQ(read.m_maxCorner.x, 14.0f);
    EXPECT_EQ(std::vector<float>(read.m_heights, read.m_heights + 9),
              std::vector<float>(grid.m_heights, grid.m_heights + 9));
  }
}

TEST(CollisionSceneHeightGridDeathTest, UnusableGridsAreFatal) {
  const struct {
    const char* check;
    void (*damage)(plCollisionSceneHeightGrid&);
  } cases[] = {
      {"point count below 2", [](plCollisionSceneHeightGrid& g) { g.m_pointCountX = 1; }},
      {"patch size not above 0", [](plCollisionSceneHeightGrid& g) { g.m_patchSize.y = 0.0f; }},
      {"height not finite",
       [](plCollisionSceneHeightGrid& g) { g.m_heights[4] = std::numeric_limits<float>::infinity(); }},
  };
  for (const auto& c : cases) {
    std::string bytes;
    {
      ts::CollisionSceneRun run;
      plCollisionSceneHeightGrid grid;
      Fill(grid);
      c.damage(grid);
      bytes = Write(grid, true);
    }
    EXPECT_EXIT(
        {
          ts::CollisionSceneRun run;
          ts::SerialiserReader reader(bytes, true);
          plCollisionSceneHeightGrid read;
          read.Serialise(*reader);
        },
        ::testing::ExitedWithCode(1), c.check);
  }
}

}  // namespace plCollisionSceneHeightGridTest
