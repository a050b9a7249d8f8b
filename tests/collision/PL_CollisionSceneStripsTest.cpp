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
#include "tools/collision/TL_CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

using ts::FlatStrip;
using ts::Quad;
using ts::StripData;

plCollisionResult Fresh() {
  plCollisionResult result;
  result.Reset();
  return result;
}

// The path's model moved from one place to another over the tick.
void MoveAlong(plCollisionModelPath& path, const mlVector3D& from, const mlVector3D& to) {
  mlMatrix3x4 m = mlMatrix3x4Identity;
  m.SetTranslation(from);
  path.SetCurrentTransform(m, 1.0f);
  m.SetTranslation(to);
  path.SetCurrentTransform(m, 1.0f);
}

class StripScene : public ::testing::Test {
 protected:
  static plCollisionMaterial* Material(const char* name) { return plCollisionScene::FindSceneMaterial(name); }

  ts::CollisionSceneRun run;
};

// Cell coordinates of the tool's grid over a world whose strips start at the origin.
constexpr float kCell = tl::kCollisionWorldCellSize;

TEST_F(StripScene, EmptySceneAndZeroLengthRayChangeNothing) {
  plCollisionSceneStrips* empty = ts::LoadStripScene({});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetStripCount(), 0);
  plCollisionResult result = Fresh();
  empty->TestRay(result, mlVector3D(1, 1, 5), mlVector3D(1, 1, -5));
  empty->TestCylinder(result, mlVector3D(1, 1, 5), mlVector3D(1, 1, -5), 0.5f);
  plHeightMapResult height;
  EXPECT_FALSE(empty->GetHeightAboveGround(height, mlVector3D(1, 1, 5), nullptr));
  EXPECT_EQ(result.time, 2.0f);

  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(0, 0, 8, 8, 0)});
  scene->TestRay(result, mlVector3D(1, 1, 0), mlVector3D(1, 1, 0));
  EXPECT_EQ(result.time, 2.0f);
}

TEST_F(StripScene, RayHitsFrontFacesOnly) {
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(0, 0, 8, 8, 0, "Ground")}, {"Ground"});
  plCollisionResult result = Fresh();
  scene->TestRay(result, mlVector3D(0.5f, 0.5f, 4), mlVector3D(0.5f, 0.5f, -4));
  EXPECT_EQ(result.time, 0.5f);
  EXPECT_NEAR(result.depth, 4.0f + 0.01f, 1e-5f);
  EXPECT_TRUE(ts::VectorNear(result.point, mlVector3D(0.5f, 0.5f, 0), 1e-5f));
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 1e-6f));
  EXPECT_EQ(result.material, Material("Ground"));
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

// A wall facing +x at x, from y = 0 to 8 and z = -1 to 3.
StripData WallFacingX(float x, const std::string& material) {
  return Quad({x, 0, -1}, {x, 0, 3}, {x, 8, -1}, {x, 8, 3}, material);
}

TEST_F(StripScene, NearerOfTwoFacesWinsWhateverTheVisitingOrder) {
  // Walls at x = 2 and x = 6; a ray running toward -x meets x = 6 first, but the columns are walked from
  // the lowest x.
  for (const bool nearFirst : {true, false}) {
    std::vector<StripData> strips = {WallFacingX(6, "Near"), WallFacingX(2, "Far")};
    if (!nearFirst) std::swap(strips[0], strips[1]);
    plCollisionSceneStrips* scene = ts::LoadStripScene(strips, {"Near", "Far"});
    plCollisionResult result = Fresh();
    scene->TestRay(result, mlVector3D(7.5f, 2, 1), mlVector3D(0.5f, 2, 1));
    EXPECT_NEAR(result.time, 1.5f / 7.0f, 1e-5f);
    EXPECT_EQ(result.material, Material("Near"));
    EXPECT_NEAR(result.normal.x, 1.0f, 1e-6f);

    // A hit at exactly the time the result holds replaces it.
    result = Fresh();
    result.time = 0.5f;
    scene->TestRay(result, mlVector3D(8, 2, 1), mlVector3D(4, 2, 1));
    EXPECT_EQ(result.time, 0.5f);
    EXPECT_EQ(result.material, Material("Near"));
  }
}

TEST_F(StripScene, RayWalksTheCellsItCrosses) {
  // An anchor over the whole 8 x 8 grid from the origin, then one small tile in the middle of each cell, so
  // that a tile's visit stamp tells whether its cell was visited.
  std::vector<StripData> tiles = {FlatStrip(0, 0, 8 * kCell, 8 * kCell, -60)};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const float x0 = kCell * (static_cast<float>(x) + 0.25f);
      const float y0 = kCell * (static_cast<float>(y) + 0.25f);
      tiles.push_back(FlatStrip(x0, y0, x0 + 0.5f * kCell, y0 + 0.5f * kCell, -50));
    }
  }
  plCollisionSceneStrips* scene = ts::LoadStripScene(tiles);
  ASSERT_EQ(scene->GetStripCount(), 65);
  const auto at = [](float cx, float cy, float z) { return mlVector3D(kCell * cx, kCell * cy, z); };
  const auto visited = [&]() {
    int stamp = 0;
    for (int i = 1; i <= 64; ++i) stamp = std::max(stamp, scene->GetStrip(i).visitStamp);
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= 64; ++i) {
      if (scene->GetStrip(i).visitStamp == stamp) cells.emplace_back((i - 1) % 8, (i - 1) / 8);
    }
    return cells;
  };
  plCollisionResult result = Fresh();
  // Slope 1/2 from cell (0, 0) to cell (3, 1): column 2 is entered in row 0 and left in row 1.
  scene->TestRay(result, at(0.5f, 0.2f, 1), at(3.5f, 1.7f, 1));
  const std::vector<std::pair<int, int>> diagonal = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}};
  EXPECT_EQ(visited(), diagonal);
  // The same the other way round, and along y.
  scene->TestRay(result, at(3.5f, 1.7f, 1), at(0.5f, 0.2f, 1));
  EXPECT_EQ(visited(), diagonal);
  scene->TestRay(result, at(0.2f, 0.5f, 1), at(1.7f, 3.5f, 1));
  const std::vector<std::pair<int, int>> steep = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}};
  EXPECT_EQ(visited(), steep);
  // Inside one cell: that cell only.
  scene->TestRay(result, at(5.1f, 6.1f, 1), at(5.9f, 6.8f, -1));
  const std::vector<std::pair<int, int>> one = {{5, 6}};
  EXPECT_EQ(visited(), one);
}

TEST_F(StripScene, RayMarginWidensTrianglesByItsWidth) {
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(2, 2, 4, 4, 0)});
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
  // A floor over many cells, and the same floor far above the queries. Grass has surface type 1.
  plCollisionSceneStrips* scene = ts::LoadStripScene(
      {FlatStrip(0.5f, 0.5f, 15.5f, 15.5f, 0, "Grass"), FlatStrip(0.5f, 0.5f, 15.5f, 15.5f, 50)}, {"Grass"});
  std::vector<CollisionTriangle> triangles(40);
  plCollisionSnapshot snapshot;
  snapshot.SetTriangleArray(triangles.data(), 40);
  // A sweep over many cells: the floor's two triangles once each, nothing of the strip at 50.
  scene->GetCollisionSnapshotSweptSphere(snapshot, mlVector3D(1, 1, 0.5f), mlVector3D(12, 10, 0.5f), 1.0f);
  EXPECT_EQ(snapshot.triangleCount, 2);
  EXPECT_EQ(snapshot.triangles[0].material, Material("Grass"));

  // Material filter.
  plCollisionScene::s_geometryIgnoreMask = 1;
  snapshot.Reset();
  scene->GetCollisionSnapshotSweptSphere(snapshot, mlVector3D(1, 1, 0.5f), mlVector3D(12, 10, 0.5f), 1.0f);
  EXPECT_EQ(snapshot.triangleCount, 0);
  plCollisionResult result = Fresh();
  scene->TestRay(result, mlVector3D(3, 3, 1), mlVector3D(3, 3, -1));
  EXPECT_EQ(result.time, 2.0f);
  plCollisionScene::s_geometryIgnoreMask = 2;
  scene->TestRay(result, mlVector3D(3, 3, 1), mlVector3D(3, 3, -1));
  EXPECT_EQ(result.time, 0.5f);
  plCollisionScene::s_geometryIgnoreMask = 0;
  snapshot.SetTriangleArray(nullptr, 0);
}

TEST_F(StripScene, HeightAboveTheGround) {
  const float c = std::cos(0.9f);
  const float s = std::sin(0.9f);
  // Flat ground at 0 on the left; on the right a slope of 0.9 rad (normal z 0.62). Ground has type 2.
  plCollisionSceneStrips* scene =
      ts::LoadStripScene({FlatStrip(0, 0, 4, 8, 0, "Ground"), Quad({4, 0, 0}, {4, 8, 0}, {4 + c, 0, s}, {4 + c, 8, s})},
                         {"Other", "Ground"});
  plCollisionResult ray = Fresh();
  scene->TestRay(ray, mlVector3D(1, 1, 12), mlVector3D(1, 1, -990));
  EXPECT_NEAR(ray.time, 12.0f / 1002.0f, 1e-6f);

  plHeightMapResult height;
  EXPECT_TRUE(scene->GetHeightAboveGround(height, mlVector3D(1, 1, 10), nullptr));
  EXPECT_NEAR(height.height, 10.0f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(height.normal, mlVectorZ, 1e-6f));
  EXPECT_EQ(height.material, Material("Ground"));
  EXPECT_EQ(height.surfaceType, 2);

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
  plCollisionSceneStrips* scene = ts::LoadStripScene(
      {FlatStrip(0, 0, 16, 16, -20), WallFacingX(4, "Far"), WallFacingX(12, "Near")}, {"Near", "Far"});
  plCollisionResult result = Fresh();
  // From (15, 1) toward (1, 11): a diagonal band over many rows and columns.
  scene->TestCylinder(result, mlVector3D(15, 1, 1), mlVector3D(1, 11, 1), 0.5f);
  EXPECT_NEAR(result.time, 2.5f / 14.0f, 1e-5f);
  EXPECT_EQ(result.material, Material("Near"));
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorX, 1e-5f));
  EXPECT_EQ(result.depth, 0.0f);
  // Falling in the open: no contact.
  result = Fresh();
  scene->TestCylinder(result, mlVector3D(8, 8, 5), mlVector3D(8, 8, -5), 0.5f);
  EXPECT_EQ(result.time, 2.0f);
  // Falling straight down with a radius wider than the cells: the band around the start reaches the floor.
  result = Fresh();
  scene->TestCylinder(result, mlVector3D(8, 8, 0), mlVector3D(8, 8, -30), 3.0f);
  EXPECT_NEAR(result.time, 17.0f / 30.0f, 1e-5f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 1e-5f));
}

TEST_F(StripScene, FirstCollisionOfABoxDroppedOntoTheFloor) {
  plCollisionSceneStrips* scene = ts::LoadStripScene({FlatStrip(0, 0, 8, 8, 0, "Ground")}, {"Ground"});
  plCollisionModelBox box(mlVector3D(-0.5f, -0.5f, -0.5f), mlVector3D(0.5f, 0.5f, 0.5f));
  plCollisionModelPath path(&box);
  MoveAlong(path, mlVector3D(4, 4, 2), mlVector3D(4, 4, -1));
  plCollisionResult result = Fresh();
  scene->GetFirstCollision(result, path);
  EXPECT_NEAR(result.time, 0.5f, 1e-5f);
  EXPECT_NEAR(result.depth, 1.52f, 1e-4f);
  EXPECT_TRUE(ts::VectorNear(result.normal, mlVectorZ, 1e-5f));
  EXPECT_EQ(result.material, Material("Ground"));
}

// A falling sphere under 101 floors: the first 100 fill the scratch array, the last, highest one does not
// fit and must still be tested once the first batch is done.
TEST_F(StripScene, StripThatDidNotFitIsTestedInTheNextBatch) {
  std::vector<StripData> floors;
  for (int k = 0; k < 100; ++k) floors.push_back(FlatStrip(3, 3, 5, 5, -4.0f + 0.05f * static_cast<float>(k)));
  floors.push_back(FlatStrip(3, 3, 5, 5, 3.0f));
  plCollisionSceneStrips* scene = ts::LoadStripScene(floors);
  plCollisionModelSphere sphere(mlVector3DZero, 0.5f);
  plCollisionModelPath path(&sphere);
  MoveAlong(path, mlVector3D(4, 4, 5), mlVector3D(4, 4, -5));
  plCollisionResult result = Fresh();
  scene->GetFirstCollision(result, path);
  EXPECT_NEAR(result.time, 0.15f, 1e-5f);
}

TEST_F(StripScene, IntersectionPointsKeepTheNearerWhenFull) {
  // Found in this order (the first cell holds the floor, the next the y wall, the next column the x wall):
  // floor 0.5 below, wall 0.9 along +y, wall 0.95 along +x; one triangle each, all reaching the unit sphere.
  const auto triangle = [](const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, const char* m) {
    return StripData{m, {a, b, c}};
  };
  plCollisionSceneStrips* scene = ts::LoadStripScene({triangle({2, 2, 3.5f}, {2, 7, 3.5f}, {7, 2, 3.5f}, "Floor"),
                                                      triangle({2, 4.9f, 2}, {2, 4.9f, 7}, {7, 4.9f, 2}, ""),
                                                      triangle({4.95f, 2, 2}, {4.95f, 7, 2}, {4.95f, 2, 7}, "")},
                                                     {"Floor"});
  const mlVector3D centre(4, 4, 4);
  plCollisionResult results[3];
  int count = 0;
  scene->GetIntersectionPoints(results, count, 0, centre, 1.0f);
  EXPECT_EQ(count, 0);
  scene->GetIntersectionPoints(results, count, 2, centre, 1.0f);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(results[0].depth, 0.5f, 1e-5f);
  EXPECT_EQ(results[0].material, Material("Floor"));
  EXPECT_EQ(results[0].time, 0.0f);
  EXPECT_TRUE(ts::VectorNear(results[0].normal, mlVectorZ, 1e-6f));
  // The third replaced the y wall, the farther of the first two, though it lies farther still.
  EXPECT_TRUE(ts::VectorNear(results[1].point, mlVector3D(4.95f, 4, 4), 1e-4f));
  EXPECT_TRUE(ts::VectorNear(results[1].normal, mlVector3D(-1, 0, 0), 1e-6f));
  EXPECT_NEAR(results[1].depth, 0.05f, 1e-4f);
}

// The running collision scene written out.
std::string Rewrite(bool binary) {
  tsWritingSerialiser again(binary);
  plCollisionScene::Serialise(again);
  return again.Bytes();
}

TEST_F(StripScene, BlockReadAndWrittenAgainIsUnchanged) {
  const std::vector<StripData> strips = {FlatStrip(0, 0, 8, 8, 0, "Ground"), FlatStrip(2, 2, 3, 7, 1.5f),
                                         Quad({1, 1, 0}, {1, 2, 0}, {2, 1, 1}, {2, 2, 1}, "Ground")};
  for (const bool binary : {true, false}) {
    plCollisionScene::Shutdown();
    const std::string first = ts::WriteStripSceneFile(strips, {"Ground"}, binary);
    plCollisionScene::Startup();
    plCollisionSceneStrips* scene = ts::ReadStripSceneFile(first, binary);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetStripCount(), 3);
    EXPECT_EQ(scene->GetStrip(2).GetMaterial(), Material("Ground"));
    EXPECT_EQ(scene->GetStrip(1).GetMaterial(), nullptr);
    EXPECT_EQ(scene->GetMemorySize(), scene->GetGrid().GetMemorySize() + 4 + 3 * (48 + 6 * 4));
    // The material table comes back in the other order, so compare after a second round.
    const std::string second = Rewrite(binary);
    EXPECT_EQ(second.size(), first.size());
    plCollisionScene::Shutdown();
    plCollisionScene::Startup();
    ts::ReadStripSceneFile(second, binary);
    EXPECT_EQ(Rewrite(binary), first) << (binary ? "binary" : "text");
  }
  // Another version number is read and written back as 1.
  plCollisionScene::Shutdown();
  const std::string text = ts::WriteStripSceneFile(strips, {"Ground"}, false);
  plCollisionScene::Startup();
  const std::string versioned = std::regex_replace(text, std::regex("(version: *)1"), "$017");
  ASSERT_NE(versioned, text);
  ts::ReadStripSceneFile(versioned, false);
  const std::string second = Rewrite(false);
  EXPECT_EQ(second.find("version:        7"), std::string::npos);
  plCollisionScene::Shutdown();
  plCollisionScene::Startup();
  ts::ReadStripSceneFile(second, false);
  EXPECT_EQ(Rewrite(false), text);
}

TEST_F(StripScene, BadBlocksAreFatal) {
  plCollisionScene::Shutdown();
  const std::string text = ts::WriteStripSceneFile({FlatStrip(0, 0, 8, 8, 0)}, {}, false);
  plCollisionScene::Startup();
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
    const std::string bad = std::regex_replace(text, std::regex(c.pattern), c.replacement);
    ASSERT_NE(bad, text) << c.name;
    EXPECT_EXIT(ts::ReadStripSceneFile(bad, false), ::testing::ExitedWithCode(1), c.message) << c.name;
  }
}

TEST_F(StripScene, LongStripsAndAnotherRadiusAreFatal) {
  StripData longStrip;
  for (int i = 0; i < plCollisionStripFormat::kMaximumScenePositions + 1; ++i) {
    longStrip.positions.push_back(mlVector3D(0.03f * static_cast<float>(i / 2), (i & 1) ? 1.0f : 0.0f, 0));
  }
  plCollisionScene::Shutdown();
  const std::string tooLong = ts::WriteStripSceneFile({longStrip}, {}, true);
  plCollisionStrip::s_fixedPointRadius = 128.0f;
  const std::string halved = ts::WriteStripSceneFile({FlatStrip(0, 0, 8, 8, 0)}, {}, true);
  plCollisionStrip::s_fixedPointRadius = 256.0f;
  plCollisionScene::Startup();
  EXPECT_EXIT(ts::ReadStripSceneFile(tooLong, true), ::testing::ExitedWithCode(1),
              "strip holds more than 202 positions");

  longStrip.positions.pop_back();
  plCollisionSceneStrips* scene = ts::LoadStripScene({longStrip});
  ASSERT_EQ(scene->GetStrip(0).GetStripLength(), 202);
  // Every triangle of the longest strip fits the scratch array.
  plCollisionResult result = Fresh();
  scene->TestRay(result, mlVector3D(1.005f, 0.5f, 1), mlVector3D(1.005f, 0.5f, -1));
  EXPECT_EQ(result.time, 0.5f);

  // Another fixed-point radius while these strips are loaded.
  EXPECT_EXIT(ts::ReadStripSceneFile(halved, true), ::testing::ExitedWithCode(1),
              "fixedPointRadius differs from that of the strips loaded");
}

}  // namespace
