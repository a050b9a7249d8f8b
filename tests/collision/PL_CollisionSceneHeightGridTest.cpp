/*
 * Checks a terrain scene stored as a grid of heights: interpolation, height above ground, both
 * file forms, rays and swept spheres. Fill makes a small sloped grid whose heights can be worked
 * out by hand, and Flat a level one of a chosen size for longer walks across patches. Both set the
 * corners, patch sizes and inverses by hand, so these must agree with the point counts. Grids
 * damaged after Fill are written out and must be refused on reading.
 */
#include "collision/PL_CollisionSceneHeightGrid.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace plCollisionSceneHeightGridTest {

// A 3 x 3 point grid of patches 2 wide and 1 deep from (10, 20), heights h(i, j) = i + 10 j.
void Fill(plCollisionSceneHeightGrid& grid) {
  grid.m_pointCountX = 3;
  grid.m_pointCountY = 3;
  grid.m_minCorner.Set(10.0f, 20.0f);
  // The far corner is the first plus patch size times one less than the point count: 10 + 2 * 2 =
  // 14 and 20 + 1 * 2 = 22.
  grid.m_maxCorner.Set(14.0f, 22.0f);
  grid.m_patchSize.Set(2.0f, 1.0f);
  grid.m_inversePatchSize.Set(0.5f, 1.0f);
  grid.m_heights = new float[9];
  for (int j = 0; j < 3; ++j) {
    // x runs fastest in the array. The heights lie on one plane, (x - 10) / 2 + 10 * (y - 20), so
    // both triangles of a patch agree with it and expected values need no triangle choice.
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
    // Past the far corner, both patch coordinates are held at the point count less 1.01, here
    // 1.99, which stays within the last patch: 1.99 + 10 * 1.99 = 21.89. Inside, (10.5, 20.25)
    // gives 0.25 + 2.5 = 2.75.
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
  // Set on the material to show that the result takes its surface type from there.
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
      // The text form holds the nine floats as 36 raw bytes. The length is passed explicitly
      // because the heights contain zero bytes, the first being 0.0f, at which a plain C string
      // would end.
      EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(grid.m_heights), 36)), std::string::npos);
    }
    ts::SerialiserReader reader(bytes, binary);
    plCollisionSceneHeightGrid read;
    read.Serialise(*reader);
    EXPECT_TRUE(reader->Good());
    EXPECT_EQ(read.m_pointCountY, 3);
    // The inverse sizes and the far corner must be usable straight after reading, without a
    // further call.
    EXPECT_FLOAT_EQ(read.m_inversePatchSize.x, 0.5f);
    EXPECT_FLOAT_EQ(read.m_maxCorner.x, 14.0f);
    EXPECT_EQ(std::vector<float>(read.m_heights, read.m_heights + 9),
              std::vector<float>(grid.m_heights, grid.m_heights + 9));
  }
}

TEST(CollisionSceneHeightGridDeathTest, UnusableGridsAreFatal) {
  // Each case breaks one value of a valid grid, so the message matched below belongs to that value
  // alone.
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
      // Only the bytes leave this block; the damaged grid and its run are gone before the child
      // process builds its own.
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

// An n x n point grid of unit patches from the origin, flat at the given height.
void Flat(plCollisionSceneHeightGrid& grid, int n, float height) {
  // n points make n - 1 patches, so the far corner lies at n - 1 and a grid of 20 points covers 0
  // to 19.
  grid.m_pointCountX = n;
  grid.m_pointCountY = n;
  grid.m_minCorner.Set(0.0f, 0.0f);
  grid.m_maxCorner.Set(static_cast<float>(n - 1), static_cast<float>(n - 1));
  grid.m_patchSize.Set(1.0f, 1.0f);
  grid.m_inversePatchSize.Set(1.0f, 1.0f);
  grid.m_heights = new float[static_cast<std::size_t>(n * n)];
  std::fill(grid.m_heights, grid.m_heights + n * n, height);
}

TEST(CollisionSceneHeightGrid, RaysHitTheUpperFacesOfThePatchesTheyCross) {
  ts::CollisionSceneRun run;
  plCollisionSceneHeightGrid sloped;
  Fill(sloped);
  // The times follow from the plane: at (10.5, 20.25) the height is 2.75, so a ray from 10 to -10
  // hits at (10 - 2.75) / 20 = 0.3625. A ray from below meets the faces from behind and must not
  // hit.
  const struct {
    const char* name;
    mlVector3D a, b;
    bool hit;
    float time;
  } cases[] = {
      {"down through a lower triangle", mlVector3D(10.5f, 20.25f, 10), mlVector3D(10.5f, 20.25f, -10), true, 0.3625f},
      {"down through an upper triangle", mlVector3D(11.5f, 20.75f, 10), mlVector3D(11.5f, 20.75f, -10), true, 0.0875f},
      {"up from below", mlVector3D(10.5f, 20.25f, -10), mlVector3D(10.5f, 20.25f, 10), false, 0.0f},
      {"outside the grid", mlVector3D(30, 40, 10), mlVector3D(30, 40, -10), false, 0.0f},
  };
  for (const auto& c : cases) {
    plCollisionResult r;
    sloped.TestRay(r, c.a, c.b);
    EXPECT_EQ(r.time < 1.0f, c.hit) << c.name;
    // A missed ray leaves no time, material or normal worth checking.
    if (!c.hit) continue;
    EXPECT_NEAR(r.time, c.time, 1e-4f) << c.name;
    EXPECT_EQ(r.material, sloped.material) << c.name;
    EXPECT_GT(r.normal.z, 0.0f) << c.name;
  }

  plCollisionSceneHeightGrid ground;
  Flat(ground, 20, 5.0f);
  // Across many patches, starting far outside the grid: the walk reaches the patch hit.
  plCollisionResult far;
  // The ray falls 1012 over 1012 units of x, so it reaches height 5 after 1005.3, at x = 5.3.
  // Almost all of its length lies before the grid, so the walk must enter at the border and still
  // keep the time of the whole ray.
  ground.TestRay(far, mlVector3D(-1000.0f, 3.5f, 1010.3f), mlVector3D(12.0f, 3.5f, -1.7f));
  ASSERT_LT(far.time, 1.0f);
  EXPECT_TRUE(ts::VectorNear(far.point, mlVector3D(5.3f, 3.5f, 5.0f), 1e-3f));
  plCollisionResult slant;
  // Height 5 is halfway from 9 to 1, so the hit is at the midpoint (9.5, 4.2), after patches have
  // been crossed in both x and y.
  ground.TestRay(slant, mlVector3D(1.5f, 2.2f, 9.0f), mlVector3D(17.5f, 6.2f, 1.0f));
  ASSERT_LT(slant.time, 1.0f);
  EXPECT_NEAR(slant.time, 0.5f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(slant.point, mlVector3D(9.5f, 4.2f, 5.0f), 1e-3f));
  // Only an earlier hit replaces the result.
  plCollisionResult earlier;
  // The same ray would hit at 0.5, later than the 0.25 already stored, so one result can be passed
  // through several tests and keep the nearest hit.
  earlier.time = 0.25f;
  ground.TestRay(earlier, mlVector3D(1.5f, 2.2f, 9.0f), mlVector3D(17.5f, 6.2f, 1.0f));
  EXPECT_EQ(earlier.time, 0.25f);
}

TEST(CollisionSceneHeightGrid, SweptSpheresStopTheirRadiusAboveTheFaces) {
  ts::CollisionSceneRun run;
  plCollisionSceneHeightGrid ground;
  Flat(ground, 12, 5.0f);
  plCollisionResult down;
  ground.TestCylinder(down, mlVector3D(3.3f, 4.6f, 10.0f), mlVector3D(3.3f, 4.6f, 0.0f), 1.0f);
  ASSERT_LT(down.time, 1.0f);
  // The centre moves from 10 to 0 and stops at 6, so the time is 4 / 10. The reported point is on
  // the ground, one radius below the centre.
  EXPECT_NEAR(down.time, 0.4f, 1e-5f) << "the centre stops 1 above the ground";
  EXPECT_TRUE(ts::VectorNear(down.normal, mlVectorZ, 1e-6f));
  EXPECT_TRUE(ts::VectorNear(down.point, mlVector3D(3.3f, 4.6f, 5.0f), 1e-4f));
  EXPECT_EQ(down.material, ground.material);
  plCollisionResult close;
  ground.TestCylinder(close, mlVector3D(3.3f, 4.6f, 5.5f), mlVector3D(3.3f, 4.6f, 0.0f), 1.0f);
  // The centre starts 0.5 above the ground with a radius of 1. Such a start gives no contact at
  // all, not one at time 0.
  EXPECT_EQ(close.time, plCollisionResult::kNoContact) << "already closer than the radius";
  // A long slanting sweep walks a band of patches.
  plCollisionResult slant;
  ground.TestCylinder(slant, mlVector3D(0.5f, 0.5f, 8.5f), mlVector3D(8.5f, 6.5f, 0.5f), 0.5f);
  ASSERT_LT(slant.time, 1.0f);
  // The centre falls from 8.5 to 0.5 and stops at 5 + 0.5, which is 3 / 8 of the way, above (3.5,
  // 2.75).
  EXPECT_NEAR(slant.time, 0.375f, 1e-4f);
  EXPECT_NEAR(slant.point.z, 5.0f, 1e-4f);
}

}  // namespace plCollisionSceneHeightGridTest
