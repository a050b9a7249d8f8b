#include "collision/PL_CollisionSceneStrips.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_CollisionStripFormat.h"
#include "collision/PL_CollisionTriangle.h"
#include "collision/PL_HeightMapResult.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

using ts::FlatStrip;
using ts::Quad;
using ts::StripData;

// A grid from (0, 0) of 8 x 8 unit cells in two by two sub grids of 4.
ts::GridSpec UnitGrid() {
  ts::GridSpec spec;
  spec.lower = mlVector3D(0, 0, 0);
  spec.coarseX = 2;
  spec.coarseY = 2;
  return spec;
}

plCollisionResult Fresh() {
  plCollisionResult result;
  result.Reset();
  return result;
}

class StripScene : public ::testing::Test {
 protected:
  plCollisionMaterial* Material(const char* name, int surfaceType = 0) {
    plCollisionMaterial* m = plCollisionScene::CreateSceneMaterial(name);
    m->surfaceType = surfaceType;
    return m;
  }

  ts::CollisionSceneRun run;
};

TEST_F(StripScene, EmptySceneAndZeroLengthRayChangeNothing) {
  plCollisionSceneStrips* empty = ts::LoadStripScene({}, UnitGrid());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetStripCount(), 0);
  plCollisionResult result = Fresh();
  empty->TestRay(result, mlVector3D(1, 1, 5), mlVector3D(1, 1, -5));
  empty->TestCylinder(result, mlVector3D(1, 1, 5), mlVector3D(1, 1, -5), 0.5f);
  plHeightMapResult height;
  EXPECT_FALSE(empty->GetHeightAboveGround(height, mlVector3D(1, 1, 5), nullptr));
  EXPECT_EQ(result.time, 2.0f);

  plCollisionScene::Shutdown();
  plCollisionScene::Startup();
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(0, 0, 8, 8, 0)}, UnitGrid());
  scene->TestRay(result, mlVector3D(1, 1, 0), mlVector3D(1, 1, 0));
  EXPECT_EQ(result.time, 2.0f);
}

TEST_F(StripScene, RayHitsFrontFacesOnly) {
  plCollisionMaterial* ground = Material("Ground");
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(0, 0, 8, 8, 0, ground)}, UnitGrid());
  plCollisionResult result = Fresh();
  scene->TestRay(result, mlVector3D(0.5f, 0.5f, 4), mlVector3D(0.5f, 0.5f, -4));
  EXPECT_EQ(result.time, 0.5f);
  EXPECT_NEAR(result.depth, 4.0f + 0.01f, 1e-5f);
  EXPECT_TRUE(ts::VectorNear(result.point, mlVector3D(0.5f, 0.5f, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 1e-6f));
  EXPECT_EQ(result.material, ground);
  EXPECT_EQ(result.userData, nullptr);

  const struct {
    const char* name;
    mlVector3D a, b;
  } misses[] = {
      {"from behind", {0.5f, 0.5f, -4}, {0.5f, 0.5f, 4}},
      {"starting behind", {0.5f, 0.5f, -1}, {0.5f, 0.5f, -4}},
      {"stopping short", {0.5f, 0.5f, 4}, {0.5f, 0.5f, 1}},
      {"along the floor", {0.5f, 0.5f, 0.5f}, {7.5f, 7.5f, 0.5f}},
  };
  for (const auto& m : misses) {
    result = Fresh();
    scene->TestRay(result, m.a, m.b);
    EXPECT_EQ(result.time, 2.0f) << m.name;
  }
}

TEST_F(StripScene, NearerOfTwoFacesWinsWhateverTheVisitingOrder) {
  plCollisionMaterial* near = Material("Near");
  plCollisionMaterial* far = Material("Far");
  // Two walls facing +x, at x = 2 and x = 6; a ray running toward -x meets x = 6 first but the columns are
  // walked from the lowest x.
  const auto wall = [](float x, plCollisionMaterial* m) { return Quad({x, 1, 0}, {x, 1, 2}, {x, 3, 0}, {x, 3, 2}, m); };
  for (const bool nearFirst : {true, false}) {
    plCollisionScene::Shutdown();
    plCollisionScene::Startup();
    near = Material("Near");
    far = Material("Far");
    std::vector<StripData> strips = {wall(6, near), wall(2, far)};
    if (!nearFirst) std::swap(strips[0], strips[1]);
    plCollisionSceneStrips* scene = ts::LoadStripScene(strips, UnitGrid());
    ASSERT_GT(scene->GetStrip(0).GetStripLength(), 0);
    plCollisionResult result = Fresh();
    scene->TestRay(result, mlVector3D(7.5f, 2, 1), mlVector3D(0.5f, 2, 1));
    EXPECT_NEAR(result.time, 1.5f / 7.0f, 1e-5f);
    EXPECT_EQ(result.material, near);
    EXPECT_NEAR(result.normal.x, 1.0f, 1e-6f);

    // A hit at exactly the time the result holds replaces it.
    result = Fresh();
    result.time = 0.5f;
    scene->TestRay(result, mlVector3D(8, 2, 1), mlVector3D(4, 2, 1));
    EXPECT_EQ(result.time, 0.5f);
    EXPECT_EQ(result.material, near);
  }
}

TEST_F(StripScene, RayWalksTheCellsItCrosses) {
  // One small tile inside each cell, so that a tile's visit stamp tells whether its cell was visited.
  std::vector<StripData> tiles;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      tiles.push_back(FlatStrip(x + 0.25f, y + 0.25f, x + 0.75f, y + 0.75f, -50));
    }
  }
  plCollisionSceneStrips* scene = ts::LoadStripScene(tiles, UnitGrid());
  ASSERT_EQ(scene->GetStripCount(), 64);
  const auto visited = [&]() {
    int stamp = 0;
    for (int i = 0; i < 64; ++i) stamp = std::max(stamp, scene->GetStrip(i).visitStamp);
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 64; ++i) {
      if (scene->GetStrip(i).visitStamp == stamp) cells.emplace_back(i % 8, i / 8);
    }
    return cells;
  };
  plCollisionResult result = Fresh();
  // Slope 1/2 from cell (0, 0) to cell (3, 1): column 2 is entered in row 0 and left in row 1.
  scene->TestRay(result, mlVector3D(0.5f, 0.2f, 1), mlVector3D(3.5f, 1.7f, 1));
  const std::vector<std::pair<int, int>> diagonal = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}};
  EXPECT_EQ(visited(), diagonal);
  // The same the other way round, and along y.
  scene->TestRay(result, mlVector3D(3.5f, 1.7f, 1), mlVector3D(0.5f, 0.2f, 1));
  EXPECT_EQ(visited(), diagonal);
  scene->TestRay(result, mlVector3D(0.2f, 0.5f, 1), mlVector3D(1.7f, 3.5f, 1));
  const std::vector<std::pair<int, int>> steep = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}};
  EXPECT_EQ(visited(), steep);
  // Inside one cell: that cell only.
  scene->TestRay(result, mlVector3D(5.1f, 6.1f, 1), mlVector3D(5.9f, 6.8f, -1));
  const std::vector<std::pair<int, int>> one = {{5, 6}};
  EXPECT_EQ(visited(), one);
}

TEST_F(StripScene, RayMarginWidensTrianglesByItsWidth) {
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(2, 2, 4, 4, 0)}, UnitGrid());
  const struct {
    float margin;
    bool hits;
  } cases[] = {{0.1f, true}, {0.0f, false}, {0.04f, false}};
  for (const auto& c : cases) {
    g_CollisionStrip_RayTestTriangleEmbiggen = c.margin;
    plCollisionResult result = Fresh();
    // 0.05 outside the edge x = 2.
    scene->TestRay(result, mlVector3D(1.95f, 3, 1), mlVector3D(1.95f, 3, -1));
    EXPECT_EQ(result.time < 1.0f, c.hits) << c.margin;
  }
  g_CollisionStrip_RayTestTriangleEmbiggen = 0.0f;
}

TEST_F(StripScene, StripsAreClippedOnceAndFilteredOnHeightAndMaterial) {
  plCollisionMaterial* grass = Material("Grass", 4);
  // A floor over most of the grid (listed in many cells), and one far above the queries.
  plCollisionSceneStrips* scene = ts::LoadStripScene(
      {FlatStrip(0.5f, 0.5f, 7.5f, 7.5f, 0, grass), FlatStrip(0.5f, 0.5f, 7.5f, 7.5f, 50)}, UnitGrid());
  std::vector<CollisionTriangle> triangles(40);
  plCollisionSnapshot snapshot;
  snapshot.SetTriangleArray(triangles.data(), 40);
  // A sweep over many cells: the floor's two triangles once each, nothing of the strip at 50.
  scene->GetCollisionSnapshotSweptSphere(snapshot, mlVector3D(1, 1, 0.5f), mlVector3D(6, 5, 0.5f), 1.0f);
  EXPECT_EQ(snapshot.triangleCount, 2);
  EXPECT_EQ(snapshot.triangles[0].material, grass);

  // Material filter.
  plCollisionScene::s_geometryIgnoreMask = 4;
  snapshot.Reset();
  scene->GetCollisionSnapshotSweptSphere(snapshot, mlVector3D(1, 1, 0.5f), mlVector3D(6, 5, 0.5f), 1.0f);
  EXPECT_EQ(snapshot.triangleCount, 0);
  plCollisionResult result = Fresh();
  scene->TestRay(result, mlVector3D(3, 3, 1), mlVector3D(3, 3, -1));
  EXPECT_EQ(result.time, 2.0f);
  plCollisionScene::s_geometryIgnoreMask = 8;
  scene->TestRay(result, mlVector3D(3, 3, 1), mlVector3D(3, 3, -1));
  EXPECT_EQ(result.time, 0.5f);
  plCollisionScene::s_geometryIgnoreMask = 0;
  snapshot.SetTriangleArray(nullptr, 0);
}

TEST_F(StripScene, HeightAboveTheGround) {
  plCollisionMaterial* ground = Material("Ground", 3);
  const float c = std::cos(0.9f);
  const float s = std::sin(0.9f);
  // Flat ground at 0 on the left half; on the right a slope of 0.9 rad (normal z 0.62).
  plCollisionSceneStrips* scene = ts::LoadStripScene(
      {FlatStrip(0, 0, 4, 8, 0, ground), Quad({4, 0, 0}, {4, 8, 0}, {4 + c, 0, s}, {4 + c, 8, s})}, UnitGrid());
  plCollisionResult ray = Fresh();
  scene->TestRay(ray, mlVector3D(1, 1, 12), mlVector3D(1, 1, -990));
  EXPECT_NEAR(ray.time, 12.0f / 1002.0f, 1e-6f);

  plHeightMapResult height;
  EXPECT_TRUE(scene->GetHeightAboveGround(height, mlVector3D(1, 1, 10), nullptr));
  EXPECT_NEAR(height.height, 10.0f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(height.normal, mlVectorZ, 1e-6f));
  EXPECT_EQ(height.material, ground);
  EXPECT_EQ(height.surfaceType, 3);

  EXPECT_FALSE(scene->GetHeightAboveGround(height, mlVector3D(4.3f, 4, 10), nullptr));
  EXPECT_EQ(height.height, 310.0f);
  EXPECT_TRUE(ts::VectorNear(height.normal, mlVectorZ, 0.0f));
  EXPECT_EQ(height.material, scene->GetMaterial());
  EXPECT_EQ(height.surfaceType, 0);

  // Ground more than 1000 below.
  EXPECT_FALSE(scene->GetHeightAboveGround(height, mlVector3D(1, 1, 1100), nullptr));
  EXPECT_EQ(height.height, 1400.0f);
}

TEST_F(StripScene, SweptSphereMeetsTheNearerWallAcrossManyCells) {
  plCollisionMaterial* near = Material("Near");
  const auto wall = [](float x, plCollisionMaterial* m) {
    return Quad({x, 0, -1}, {x, 0, 3}, {x, 8, -1}, {x, 8, 3}, m);
  };
  plCollisionSceneStrips* scene = ts::LoadStripScene({wall(2, Material("Far")), wall(6, near)}, UnitGrid());
  plCollisionResult result = Fresh();
  // From (7.5, 1) toward (0.5, 6): a diagonal band over many rows and columns.
  scene->TestCylinder(result, mlVector3D(7.5f, 1, 1), mlVector3D(0.5f, 6, 1), 0.5f);
  EXPECT_NEAR(result.time, 1.0f / 7.0f, 1e-5f);
  EXPECT_EQ(result.material, near);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorX, 1e-5f));
  EXPECT_EQ(result.depth, 0.0f);
  // Falling onto the top of nothing: no contact.
  result = Fresh();
  scene->TestCylinder(result, mlVector3D(4, 4, 5), mlVector3D(4, 4, -5), 0.5f);
  EXPECT_EQ(result.time, 2.0f);
}

TEST_F(StripScene, FirstCollisionOfABoxDroppedOntoTheFloor) {
  plCollisionMaterial* ground = Material("Ground");
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(0, 0, 8, 8, 0, ground)}, UnitGrid());
  plCollisionModelBox box(mlVector3D(-0.5f, -0.5f, -0.5f), mlVector3D(0.5f, 0.5f, 0.5f));
  plCollisionModelPath path(&box);
  mlMatrix3x4 m = mlMatrix3x4Identity;
  m.SetTranslation(mlVector3D(4, 4, 2));
  path.SetCurrentTransform(m, 1.0f);
  m.SetTranslation(mlVector3D(4, 4, -1));
  path.SetCurrentTransform(m, 1.0f);
  plCollisionResult result = Fresh();
  scene->GetFirstCollision(result, path);
  EXPECT_NEAR(result.time, 0.5f, 1e-5f);
  EXPECT_NEAR(result.depth, 1.52f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 1e-5f));
  EXPECT_EQ(result.material, ground);
}

// A falling sphere under 101 floors: the first 100 fill the scratch array, the last, highest one does not
// fit and must still be tested once the first batch is done.
TEST_F(StripScene, StripThatDidNotFitIsTestedInTheNextBatch) {
  std::vector<StripData> floors;
  for (int k = 0; k < 100; ++k) floors.push_back(FlatStrip(3, 3, 5, 5, -4.0f + 0.05f * k));
  floors.push_back(FlatStrip(3, 3, 5, 5, 3.0f));
  plCollisionSceneStrips* scene = ts::LoadStripScene(floors, UnitGrid());
  plCollisionModelSphere sphere(mlVector3DZero, 0.5f);
  plCollisionModelPath path(&sphere);
  mlMatrix3x4 m = mlMatrix3x4Identity;
  m.SetTranslation(mlVector3D(4, 4, 5));
  path.SetCurrentTransform(m, 1.0f);
  m.SetTranslation(mlVector3D(4, 4, -5));
  path.SetCurrentTransform(m, 1.0f);
  plCollisionResult result = Fresh();
  scene->GetFirstCollision(result, path);
  EXPECT_NEAR(result.time, 0.15f, 1e-5f);
}

TEST_F(StripScene, IntersectionPointsKeepTheNearerWhenFull) {
  plCollisionMaterial* floorMaterial = Material("Floor");
  // One cell holds everything, so that triangles come in file order.
  ts::GridSpec oneCell;
  oneCell.lower = mlVector3D(0, 0, 0);
  oneCell.cellSize = 10.0f;
  oneCell.coarseX = 1;
  oneCell.coarseY = 1;
  oneCell.subGridSize = 2;
  // In file order: floor 0.5 below, wall 0.9 along +x, wall 0.95 along +y; one triangle each, all reaching
  // the unit sphere.
  const auto triangle = [](const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, plCollisionMaterial* m) {
    StripData strip;
    strip.positions = {a, b, c};
    strip.material = m;
    return strip;
  };
  plCollisionSceneStrips* scene = ts::LoadStripScene({triangle({2, 2, 3.5f}, {2, 7, 3.5f}, {7, 2, 3.5f}, floorMaterial),
                                                      triangle({4.9f, 2, 2}, {4.9f, 7, 2}, {4.9f, 2, 7}, nullptr),
                                                      triangle({2, 4.95f, 2}, {2, 4.95f, 7}, {7, 4.95f, 2}, nullptr)},
                                                     oneCell);
  const mlVector3D centre(4, 4, 4);
  plCollisionResult results[3];
  int count = 0;
  scene->GetIntersectionPoints(results, count, 0, centre, 1.0f);
  EXPECT_EQ(count, 0);
  scene->GetIntersectionPoints(results, count, 2, centre, 1.0f);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(results[0].depth, 0.5f, 1e-5f);
  EXPECT_EQ(results[0].material, floorMaterial);
  EXPECT_EQ(results[0].time, 0.0f);
  EXPECT_TRUE(ts::VectorNear(results[0].normal, mlVectorZ, 1e-6f));
  // The third replaced the x wall, the farther of the first two, though it lies farther still.
  EXPECT_TRUE(ts::VectorNear(results[1].point, mlVector3D(4, 4.95f, 4), 1e-4f));
  EXPECT_TRUE(ts::VectorNear(results[1].normal, mlVector3D(0, -1, 0), 1e-6f));
  EXPECT_NEAR(results[1].depth, 0.05f, 1e-4f);
}

TEST_F(StripScene, BlockReadAndWrittenAgainIsUnchanged) {
  plCollisionMaterial* ground = Material("Ground", 2);
  const std::vector<StripData> strips = {FlatStrip(0, 0, 8, 8, 0, ground), FlatStrip(2, 2, 3, 7, 1.5f),
                                         Quad({1, 1, 0}, {1, 2, 0}, {2, 1, 1}, {2, 2, 1}, ground)};
  for (const bool binary : {true, false}) {
    const std::string first = ts::WriteStripSceneFile(strips, UnitGrid(), binary);
    plCollisionSceneStrips* scene = ts::ReadStripSceneFile(first, binary);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetStripCount(), 3);
    EXPECT_EQ(scene->GetStrip(2).GetMaterial(), ground);
    EXPECT_EQ(scene->GetStrip(1).GetMaterial(), nullptr);
    int expectedSize = scene->GetGrid().GetMemorySize() + 4 + 3 * (48 + 6 * 4);
    EXPECT_EQ(scene->GetMemorySize(), expectedSize);
    tsWritingSerialiser again(binary);
    plCollisionScene::Serialise(again);
    EXPECT_EQ(again.Bytes(), first) << (binary ? "binary" : "text");
    plCollisionScene::Shutdown();
    plCollisionScene::Startup();
    ground = Material("Ground", 2);
  }
  // Another version number is read and written back as 1.
  std::string text = ts::WriteStripSceneFile(strips, UnitGrid(), false);
  const std::string versioned = std::regex_replace(text, std::regex("(version: *)1"), "$017");
  ASSERT_NE(versioned, text);
  ts::ReadStripSceneFile(versioned, false);
  tsWritingSerialiser again(false);
  plCollisionScene::Serialise(again);
  EXPECT_EQ(again.Bytes(), text);
}

TEST_F(StripScene, BadBlocksAreFatal) {
  const std::string text = ts::WriteStripSceneFile({FlatStrip(0, 0, 8, 8, 0)}, UnitGrid(), false);
  const struct {
    const char* name;
    const char* pattern;
    const char* replacement;
    const char* message;
  } cases[] = {
      {"radius 0", "(fixedPointRadius: *)[0-9.]+", "$010", "fixedPointRadius not above 0"},
      {"negative radius", "(fixedPointRadius: *)[0-9.]+", "$01-5", "fixedPointRadius not above 0"},
      {"negative strip count", "(strip count: *)1", "$01-1", "strip count negative"},
  };
  for (const auto& c : cases) {
    std::string bad = std::regex_replace(text, std::regex(c.pattern), c.replacement);
    ASSERT_NE(bad, text) << c.name;
    EXPECT_EXIT(ts::ReadStripSceneFile(bad, false), ::testing::ExitedWithCode(1), c.message) << c.name;
  }
}

TEST_F(StripScene, LongStripsAndAnotherRadiusAreFatal) {
  std::vector<mlVector3D> zigzag;
  for (int i = 0; i < plCollisionStripFormat::kMaximumScenePositions + 1; ++i) {
    zigzag.push_back(mlVector3D(0.03f * static_cast<float>(i / 2), (i & 1) ? 1.0f : 0.0f, 0));
  }
  StripData longStrip;
  longStrip.positions = zigzag;
  const std::string tooLong = ts::WriteStripSceneFile({longStrip}, UnitGrid(), true);
  EXPECT_EXIT(ts::ReadStripSceneFile(tooLong, true), ::testing::ExitedWithCode(1),
              "strip holds more than 202 positions");
  longStrip.positions.pop_back();
  const std::string longest = ts::WriteStripSceneFile({longStrip}, UnitGrid(), true);
  plCollisionSceneStrips* scene = ts::ReadStripSceneFile(longest, true);
  ASSERT_EQ(scene->GetStrip(0).GetStripLength(), 202);
  // Every triangle of the longest strip fits the scratch array.
  plCollisionResult result = Fresh();
  scene->TestRay(result, mlVector3D(1.005f, 0.5f, 1), mlVector3D(1.005f, 0.5f, -1));
  EXPECT_EQ(result.time, 0.5f);

  // The same strips with another fixed-point radius, while these are loaded.
  plCollisionStrip::s_fixedPointRadius = 128.0f;
  const std::string other = ts::WriteStripSceneFile({FlatStrip(0, 0, 8, 8, 0)}, UnitGrid(), true);
  plCollisionStrip::s_fixedPointRadius = 256.0f;
  EXPECT_EXIT(ts::ReadStripSceneFile(other, true), ::testing::ExitedWithCode(1),
              "fixedPointRadius differs from that of the strips loaded");
}

}  // namespace
