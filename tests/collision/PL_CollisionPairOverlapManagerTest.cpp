/*
 * Checks the broad phase, which sorts the ends of entity boxes along two axes and records a pair
 * for boxes that overlap on at least one of them. Creating an entity enters its box at once, while
 * a movement counts from the next Update. The pair data is static, so each test builds its own
 * CollisionWorld before reading counts. An overlap is found when box ends cross in the sort, which
 * matters once the pairs run out.
 */
#include "collision/PL_CollisionPairOverlapManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "tests/support/TS_CollisionWorld.h"

#include <gtest/gtest.h>

namespace plCollisionPairOverlapManagerTest {

using Overlaps = plCollisionPairOverlapManager;

// The pair of two entities' boxes, whichever list holds it, or null.
const plxSPAABBPair* PairOf(const plCollisionEntity* a, const plCollisionEntity* b) {
  for (const plxSPAABBPair* p = a->broadPhaseBox.pairs; p != nullptr; p = p->next) {
    if (p->other == &b->broadPhaseBox) return p;
  }
  for (const plxSPAABBPair* p = b->broadPhaseBox.pairs; p != nullptr; p = p->next) {
    if (p->other == &a->broadPhaseBox) return p;
  }
  return nullptr;
}

TEST(CollisionPairOverlapManager, BoxesThatOnlyTouchDoNotPair) {
  // Spheres of radius 1 whose boxes meet at a corner, on either side of zero and across it.
  const float corners[] = {-4.0f, -1.0f, 0.0f, 1.0f, 3.0f, 1024.0f};
  for (float corner : corners) {
    ts::CollisionWorld world;
    plCollisionMaterial* m = world.Material("Robot", 1);
    // The first box ends at the corner and the second begins there, on both axes: for 3 they span
    // 1 to 3 and 3 to 5. Equal ends must not count as an overlap on either axis.
    plCollisionEntity* a = world.Sphere(mlVector3D(corner - 1, corner - 1, 0), 1.0f, m);
    plCollisionEntity* b = world.Sphere(mlVector3D(corner + 1, corner + 1, 0), 1.0f, m);
    EXPECT_EQ(PairOf(a, b), nullptr) << corner;
    EXPECT_EQ(Overlaps::s_data.pairsUsed, 0) << corner;
    // Half a unit closer they overlap on both axes.
    b->Translate(mlVector3D(-0.5f, -0.5f, 0));
    Overlaps::Update();
    ASSERT_NE(PairOf(a, b), nullptr) << corner;
    EXPECT_EQ(PairOf(a, b)->overlapAxes, 3) << corner;
  }
}

TEST(CollisionPairOverlapManager, PairsAppearAtTheNextSortAndLeaveWithTheirBoxes) {
  ts::CollisionWorld world;
  plCollisionMaterial* m = world.Material("Robot", 1);
  plCollisionEntity* a = world.Sphere(mlVector3DZero, 1.0f, m);
  plCollisionEntity* b = world.Sphere(mlVector3D(5, 0, 0), 1.0f, m);
  const plxSPAABBPair* along = PairOf(a, b);
  ASSERT_NE(along, nullptr);
  // One bit per axis: 1 for x, 2 for y, so 3 means overlap on both. The boxes share their y range
  // but are apart in x, -1 to 1 against 4 to 6, and still have a pair.
  EXPECT_EQ(along->overlapAxes, 2);
  b->Translate(mlVector3D(-4, 0, 0));
  // The boxes now overlap in x as well, but the pair keeps its old bits until the sort in Update.
  EXPECT_EQ(PairOf(a, b)->overlapAxes, 2);
  Overlaps::Update();
  EXPECT_EQ(PairOf(a, b)->overlapAxes, 3);
  plCollisionManager::DestroyCollisionEntity(b);
  EXPECT_EQ(a->broadPhaseBox.pairs, nullptr);
  EXPECT_EQ(Overlaps::s_data.pairsUsed, 0);
  // The two ends of the remaining box are left on this axis, followed by an entry without a box
  // that closes the list.
  EXPECT_EQ(Overlaps::s_data.extentCount[0], 2);
  EXPECT_EQ(Overlaps::s_data.extents[0][2].box, nullptr);
}

TEST(CollisionPairOverlapManager, MasksThatNeverMeetNeverPairUntilTheMaterialChanges) {
  ts::CollisionWorld world;
  plCollisionMaterial* loner = world.Material("Loner", 1);
  loner->SetTestTypeMask(0);
  plCollisionMaterial* ghost = world.Material("Ghost", 2);
  ghost->SetTestTypeMask(4);
  plCollisionMaterial* seeker = world.Material("Seeker", 2);
  seeker->SetTestTypeMask(1);
  plCollisionEntity* a = world.Sphere(mlVector3DZero, 1.0f, loner);
  plCollisionEntity* b = world.Sphere(mlVector3D(0.5f, 0, 0), 1.0f, ghost);
  EXPECT_EQ(PairOf(a, b), nullptr);
  // No Update follows: the change of material itself must bring the pair. Loner's mask is still 0,
  // so one willing side is enough.
  b->SetMaterial(seeker);
  ASSERT_NE(PairOf(a, b), nullptr);
  EXPECT_EQ(PairOf(a, b)->overlapAxes, 3);
}

TEST(CollisionPairOverlapManager, AnOverlapBeyondThePoolWaitsForAFreePairAndANewCrossing) {
  // 1,701 small spheres on a diagonal, apart on both axes, all inside one large sphere.
  constexpr int kSmall = 1701;
  ts::CollisionWorld world(kSmall + 1, 1700, 10, 10);
  plCollisionMaterial* m = world.Material("Robot", 1);
  plCollisionEntity* big = world.Sphere(mlVector3D(2550, 2550, 0), 3000.0f, m);
  std::vector<plCollisionEntity*> small;
  // Boxes 2 wide at steps of 3 leave gaps of 1, so small ones do not pair with each other. The
  // large box spans -450 to 5550 and holds them all, which asks for 1,701 pairs; 1,700 are
  // recorded and the last sphere goes without.
  for (int i = 0; i < kSmall; ++i) small.push_back(world.Sphere(mlVector3D(3.0f * i, 3.0f * i, 0), 1.0f, m));
  EXPECT_EQ(Overlaps::s_data.pairsUsed, 1700);
  plCollisionEntity* last = small.back();
  EXPECT_EQ(PairOf(big, last), nullptr);
  EXPECT_GT(Overlaps::TakeUnrecordedOverlaps(), 0);

  plCollisionManager::DestroyCollisionEntity(small.front());
  EXPECT_EQ(Overlaps::s_data.pairsUsed, 1699);
  // A pair is free now, but no box ends have crossed, so the sort finds nothing new.
  Overlaps::Update();
  EXPECT_EQ(PairOf(big, last), nullptr);

  // Out of the large box and back: the new crossings find the free pair.
  const mlVector3D away(9000, 9000, 0);
  last->Translate(away);
  // The order matters: first the path takes the entity's new matrix, then the box is updated, and
  // then Update sorts the ends. At 14100 the sphere is well outside the large box.
  last->modelPath->SetCurrentTransform(last->GetMatrix(), 1.0f);
  last->broadPhaseBox.Update();
  Overlaps::Update();
  EXPECT_EQ(PairOf(big, last), nullptr);
  last->Translate(away * -1.0f);
  last->modelPath->SetCurrentTransform(last->GetMatrix(), 1.0f);
  last->broadPhaseBox.Update();
  Overlaps::Update();
  ASSERT_NE(PairOf(big, last), nullptr);
  EXPECT_EQ(PairOf(big, last)->overlapAxes, 3);
  EXPECT_EQ(Overlaps::s_data.pairsUsed, 1700);
}

}  // namespace plCollisionPairOverlapManagerTest
