// The motion-trail pool: its nodes are made with it, taken from the end of the free list and given back to
// its end (so the node given back last is the next one taken), none when every node is in use, and a node
// that is not the pool's, or one given back twice, does not grow the free list. A node's parameter block
// points its trail ends at the node's own stores.
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"

#include <gtest/gtest.h>

namespace effectInstancePoolTest {

using Pool = gmEffectInstancePool<gmMotionTrailParameters>;

TEST(EffectInstancePool, NodesAreTakenFromTheEndAndTheLastGivenBackIsTheNextTaken) {
  Pool pool(3, nullptr);
  EXPECT_EQ(pool.GetCount(), 3);
  Pool::Node* a = pool.GetNewEffectInstance();
  Pool::Node* b = pool.GetNewEffectInstance();
  Pool::Node* c = pool.GetNewEffectInstance();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(pool.GetNewEffectInstance(), nullptr) << "all three in use";
  EXPECT_EQ(pool.GetUsedCount(), 3);
  pool.SetFreeInstance(a);
  pool.SetFreeInstance(c);
  EXPECT_EQ(pool.GetNewEffectInstance(), c);
  EXPECT_EQ(pool.GetNewEffectInstance(), a);
  EXPECT_EQ(pool.GetNewEffectInstance(), nullptr);
}

TEST(EffectInstancePool, AForeignNodeOrASecondReturnLeavesTheListsAsTheyAre) {
  Pool pool(2, nullptr);
  Pool other(1, nullptr);
  Pool::Node* mine = pool.GetNewEffectInstance();
  pool.SetFreeInstance(other.GetNewEffectInstance());
  pool.SetFreeInstance(nullptr);
  EXPECT_EQ(pool.GetFreeCount(), 1);
  pool.SetFreeInstance(mine);
  pool.SetFreeInstance(mine);
  EXPECT_EQ(pool.GetFreeCount(), 2);
  EXPECT_EQ(pool.GetUsedCount(), 0);
  EXPECT_EQ(pool.GetNewEffectInstance(), mine);
  EXPECT_NE(pool.GetNewEffectInstance(), mine);
  EXPECT_EQ(pool.GetNewEffectInstance(), nullptr);
  Pool none(0, nullptr);
  EXPECT_EQ(none.GetNewEffectInstance(), nullptr);
}

TEST(EffectInstancePool, ANodesTrailEndsAreItsOwnAndItsInstanceStartsAndEnds) {
  Pool pool(2, nullptr);
  Pool::Node* a = pool.GetNewEffectInstance();
  Pool::Node* b = pool.GetNewEffectInstance();
  gmMotionTrailParameters* pa = a->GetEffectParameters();
  ASSERT_NE(pa->position, nullptr);
  ASSERT_NE(pa->centerPosition, nullptr);
  EXPECT_NE(pa->position, pa->centerPosition);
  EXPECT_NE(pa->position, b->GetEffectParameters()->position);
  *pa->position = mlVector3D(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(b->GetEffectParameters()->position->x, 0.0f);
  EXPECT_EQ(pa->alphaMultiplier.f, 1.0f);
  EXPECT_FALSE(a->GetInstance()->IsStarted());
  a->Start();
  EXPECT_TRUE(a->GetInstance()->IsStarted());
  a->End();
  EXPECT_FALSE(a->GetInstance()->IsStarted());
}

}  // namespace effectInstancePoolTest
