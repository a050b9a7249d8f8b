// The forest's queries: the oriented rectangle and its box test, the three volumes over a written forest in
// both file forms, visitors that stop a query, types without collision, stored scales, and the range factor.
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Sphere.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_Rectangle.h"
#include "game/environment/eco/ECO_Visitor.h"
#include "tests/support/TS_EcoForest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Found {
  mlVector3D position;
  int type;
  float scale;
};

// Records what a query passes to its visitor. A negative stopAfter means no limit.
struct Gather : ecoVisitor {
  bool Visit(const mlVector3D& position, int type, float scale) override {
    found.push_back({position, type, scale});
    // The tree just added is already counted, so with stopAfter 1 the very first visit returns
    // false and one tree is kept.
    return stopAfter < 0 || static_cast<int>(found.size()) < stopAfter;
  }
  std::vector<Found> found;
  int stopAfter = -1;
};

// The width is added at each end as well as at the sides: a length of 10 and a width of 1 give a
// half length of (10 + 2) / 2 = 6, and the squared bounding radius is 36 + 1 = 37.
TEST(EcoRectangle, ItReachesItsWidthBeyondBothEnds) {
  const ecoRectangle band(mlVector3D(0, 0, 0), mlVector3D(10, 0, 0), 1.0f);
  EXPECT_EQ(band.GetHalfLength(), 6.0f);
  EXPECT_EQ(band.GetHalfWidth(), 1.0f);
  EXPECT_EQ(band.GetBoundingRadiusSquared(), 37.0f);
  struct Case {
    mlVector3D p;
    bool inside;
  };
  const Case cases[] = {{{10.9f, 0.5f, 0}, true}, {{11.1f, 0, 0}, false},   {{-0.9f, -0.9f, 9}, true},
                        {{5, 1.1f, 0}, false},    {{5, -1.0f, 0}, true},    {{-1.2f, 0, 0}, false}};
  // Height plays no part, as the point at z = 9 is inside. A point exactly on the side, 1.0 from
  // the centre line, counts as inside.
  for (const Case& c : cases) EXPECT_EQ(band.Contains(c.p), c.inside) << c.p.x << " " << c.p.y;
  // Turned: a diagonal band holds its own corners, not the axis box's.
  const ecoRectangle diagonal(mlVector3D(0, 0, 0), mlVector3D(10, 10, 0), 1.0f);
  EXPECT_TRUE(diagonal.Contains({5, 5, 0}));
  // This point lies within the diagonal's axis-aligned box but about 7.07 from its centre line,
  // far beyond the half width of 1.
  EXPECT_FALSE(diagonal.Contains({10, 0, 0}));
  EXPECT_NEAR(diagonal.GetDirection().x, std::sqrt(0.5f), 1e-6f);
}

// Points 0.0005 apart give no dependable direction, so X is used and the length is taken as 1: the
// half length is (1 + 2 x 2) / 2 = 2.5. That is why 2.4 along X is inside while 2.1 along Y,
// beyond the half width of 2, is not.
TEST(EcoRectangle, CoincidingPointsLookAlongX) {
  const ecoRectangle spot(mlVector3D(3, 4, 0), mlVector3D(3, 4.0005f, 0), 2.0f);
  EXPECT_EQ(spot.GetDirection().x, 1.0f);
  EXPECT_EQ(spot.GetDirection().y, 0.0f);
  EXPECT_EQ(spot.GetHalfLength(), 2.5f);
  EXPECT_TRUE(spot.Contains({5.4f, 4, 0}));
  EXPECT_FALSE(spot.Contains({3, 6.1f, 0}));
}

TEST(EcoRectangle, TheSeparatingAxesDecideOverlap) {
  const mlVector2D half(1, 1);
  const float r = std::sqrt(0.5f);
  struct Case {
    const char* name;
    mlVector2D boxCentre;
    mlVector2D rectCentre;
    mlVector2D rectHalf;
    mlVector2D dir;
    bool overlaps;
  };
  const Case cases[] = {
      {"apart in x", {0, 0}, {5, 0}, {1, 1}, {1, 0}, false},
      {"touching in x", {0, 0}, {3, 0}, {2, 1}, {1, 0}, true},
      {"apart in y", {0, 0}, {0, 2.5f}, {1, 0.4f}, {1, 0}, false},
      // A diagonal band beside the corner: the box's axes see overlap, the band's own axis does not.
      {"past the corner along the band's side", {0, 0}, {2.2f, 2.2f}, {3, 0.2f}, {r, -r}, false},
      {"through the corner", {0, 0}, {1.2f, 1.2f}, {3, 0.5f}, {r, -r}, true},
  };
  // Touching counts as overlap: half sizes 1 and 2 exactly span centres 3 apart. For the band past
  // the corner, the centres are 2.2 x 1.414 = 3.11 apart along the band's side axis, where the two
  // reach only 1.41 + 0.2. Through the corner it is 1.70 against 1.91, so they overlap.
  for (const Case& c : cases) EXPECT_EQ(Intersects(c.boxCentre, half, c.rectCentre, c.rectHalf, c.dir), c.overlaps) << c.name;
}

// Every test in this fixture runs once for each form of the forest file, and the results must be
// the same in both.
class EcoQueries : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    for (const int type : {0, 1, 4}) tsEcoQueriedType(collection, type);
    // Type 2 has no collision model.
    trees = {tsEcoTree({10, 10, 0}, 0),         tsEcoTree({12, 10, 1}, 1, 2.0f),  tsEcoTree({-50, 60, 3}, 0),
             tsEcoTree({11, 10, 0}, 2),         tsEcoTree({100, -100, 0}, 4, 0.05f), tsEcoTree({101, -100, 0}, 4, 0.1f),
             tsEcoTree({-127, -127, 5}, 0)};
    // Seven trees are planted, but one is of type 2, so at most six can ever be visited.
    tsPlantForest(*collection.GetQuadtree(), trees, {}, GetParam());
  }

  std::vector<Found> Sphere(const mlVector3D& centre, float radius) {
    Gather gather;
    collection.Query(&gather, mlxSphere(centre, radius));
    return gather.found;
  }

  ecoCollection collection;
  std::vector<tl::EcoTree> trees;
};

// From the centre, the type 0 tree is 1 away and the type 1 tree, one unit higher, is 1.41 away,
// both within 1.5. The type 2 tree stands exactly at the centre and is still left out. A tree
// exactly at the radius is found, as the 3.0 sphere shows.
TEST_P(EcoQueries, ASphereFindsTheTreesWithinItsRadiusIn3D) {
  std::vector<Found> found = Sphere({11, 10, 0}, 1.5f);
  ASSERT_EQ(found.size(), 2u) << "the type without collision is never visited";
  EXPECT_EQ(found[0].type, 0);
  EXPECT_EQ(found[1].type, 1);
  EXPECT_EQ(found[1].position.z, 1.0f);
  EXPECT_NEAR(found[1].scale, 2.0f, 1e-5f);
  EXPECT_EQ(Sphere({-50, 60, 0}, 2.9f).size(), 0u) << "3 below";
  EXPECT_EQ(Sphere({-50, 60, 0}, 3.0f).size(), 1u);
  EXPECT_EQ(Sphere({-127, -127, 5}, 0.1f).size(), 1u) << "the corner of the world";
}

TEST_P(EcoQueries, ScalesBelowATenthCountAHundredFold) {
  std::vector<Found> found = Sphere({100.5f, -100, 0}, 1.0f);
  ASSERT_EQ(found.size(), 2u);
  const float typeScale = collection.GetType(4).masterScale * instanceScaleFactor;
  // The stored 0.05 is below a tenth and is read as 5, while 0.1 itself is not below it and is
  // used as it stands.
  EXPECT_NEAR(found[0].scale, 5.0f * typeScale, 1e-5f);
  EXPECT_NEAR(found[1].scale, 0.1f * typeScale, 1e-6f);
  collection.GetType(4).meshScale = 2.0f;
  // The type's mesh scale multiplies the result, so 5 becomes 10. The radius of 0.2 keeps out the
  // neighbouring tree, which is 1 away.
  EXPECT_NEAR(Sphere({100, -100, 0}, 0.2f)[0].scale, 10.0f * typeScale, 1e-5f);
}

TEST_P(EcoQueries, AVisitorsFalseEndsTheWholeQuery) {
  Gather first;
  first.stopAfter = 1;
  collection.Query(&first, mlxSphere({0, 0, 0}, 500.0f));
  EXPECT_EQ(first.found.size(), 1u);
  Gather all;
  collection.Query(&all, mlxSphere({0, 0, 0}, 500.0f));
  EXPECT_EQ(all.found.size(), 6u);
  Gather two;
  two.stopAfter = 2;
  collection.Query(&two, mlxSphere({0, 0, 0}, 500.0f));
  EXPECT_EQ(two.found.size(), 2u);
}

TEST_P(EcoQueries, RectanglesAndFrustumsGatherTheirTrees) {
  Gather band;
  // Trees at x = 10 and x = 12 lie on the band's centre line. The type 2 tree at x = 11 lies there
  // too but is passed over.
  collection.GetQuadtree()->Query(&band, ecoRectangle(mlVector3D(0, 10, 0), mlVector3D(20, 10, 0), 0.5f));
  ASSERT_EQ(band.found.size(), 2u);
  mlxFrustum frustum;
  mlTransform place;
  // The view starts at z = 0.5, midway between the two trees' bases at 0 and 1, so that neither
  // falls outside the narrow view.
  place.SetTranslation(mlVector3D(0, 10, 0.5f));
  frustum.SetTransform(place);
  frustum.SetNear(1.0f);
  frustum.SetFar(200.0f);
  frustum.SetHorizontalTangent(0.1f);
  Gather ahead;
  collection.GetQuadtree()->Query(&ahead, frustum);
  ASSERT_EQ(ahead.found.size(), 2u) << "the two trees straight ahead along x";
  EXPECT_EQ(ahead.found[0].position.x, 10.0f);
}

TEST_P(EcoQueries, WithoutACollectionOrAVisitorNothingHappens) {
  Gather none;
  collection.GetQuadtree()->Query(static_cast<ecoVisitor*>(nullptr), mlxSphere({10, 10, 0}, 5.0f));
  // The query looks up its types through this static pointer even though the quadtree was reached
  // from the collection itself. It is set back at the end, before the fixture destroys the
  // collection.
  ecoCollection::s_instance = nullptr;
  collection.GetQuadtree()->Query(&none, mlxSphere({10, 10, 0}, 5.0f));
  EXPECT_EQ(none.found.size(), 0u) << "the types are the collection's";
  ecoCollection::s_instance = &collection;
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, EcoQueries, ::testing::Bool());

TEST(EcoQuadtree, TheNodesBoxesHoldTheirTreesHeights) {
  ecoCollection collection;
  tl::EcoForestLayout layout;
  layout.radius = 64.0f;
  layout.depth = 2;
  layout.overlap = 3.0f;
  // Both trees fall in the same quadrant at each level, and quadrants without trees get no node,
  // which is why the root has only two descendants.
  tsPlantForest(*collection.GetQuadtree(), {tsEcoTree({10, 10, 2}, 0), tsEcoTree({20, 20, 7}, 0)}, layout);
  const ecoQuadtree& tree = *collection.GetQuadtree();
  const ecoQuadtreeNode* root = tree.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->CountDescendents(), 2) << "one quadrant, one leaf";
  const ecoQuadtreeNode* group = root->GetChild(ecoQuadtreeNode::kQuadrantNE);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetCentre().x, 32.0f);
  EXPECT_EQ(group->GetCentre().y, 32.0f);
  EXPECT_TRUE(group->HasSpriteGroups());
  const mlxAlignedBox box = group->GetBox(tree.GetBoundingBoxOverlap());
  // The NE quadrant of a root reaching 64 each way is centred on 32 with a half size of 32. The
  // overlap of 3 widens it, so its lower x is -3.
  EXPECT_EQ(box.GetLower().x, 32.0f - 32.0f - 3.0f);
  EXPECT_EQ(box.GetLower().z, 1.0f) << "one below the lowest base";
  // The top is 50 above the highest base: 7 + 50 = 57.
  EXPECT_EQ(box.GetUpper().z, 57.0f);
  const ecoQuadtreeNode* leaf = group->GetChild(ecoQuadtreeNode::kQuadrantSW);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->GetSpriteLookup(0).count, 2);
  EXPECT_EQ(leaf->GetObjectCount(), 2);
  EXPECT_EQ(tree.GetSpriteGroupCount(), 2) << "the reserved entry and the type's group";
}

TEST(EcoRangeFactor, NarrowerViewsGiveSmallerFactorsDownToTheFloor) {
  struct Case {
    float tangent;
    float factor;
  };
  const Case cases[] = {{0.5f, 1.0f}, {0.05f, std::sqrt(0.1f)}, {0.01f, 0.2f}, {2.0f, 2.0f}};
  // The factor is the square root of twice the tangent, so 0.05 gives 0.316 and 2.0 gives 2. For
  // 0.01 the root would be 0.141, and the floor of 0.2 takes over.
  for (const Case& c : cases) EXPECT_NEAR(ecoInternal_GetRangeFactorFromCameraFOV(c.tangent), c.factor, 1e-5f) << c.tangent;
  // Without the cheap zoom the factor is twice the tangent with no root taken, so 0.3 gives 0.6,
  // and the same floor applies.
  g_ecoUseCheapZoom = false;
  EXPECT_NEAR(ecoInternal_GetRangeFactorFromCameraFOV(0.05f), 0.2f, 1e-6f) << "0.1 below the floor";
  EXPECT_NEAR(ecoInternal_GetRangeFactorFromCameraFOV(0.3f), 0.6f, 1e-6f);
  g_ecoUseCheapZoom = true;
  g_ecoSystemUseCameraFOV = false;
  // With the camera's field of view switched off the factor is 1 for every tangent, and the floor
  // no longer matters. Both switches are globals and end the test as they began.
  for (const Case& c : cases) EXPECT_EQ(ecoInternal_GetRangeFactorFromCameraFOV(c.tangent), 1.0f);
  g_ecoSystemUseCameraFOV = true;
}

}  // namespace
