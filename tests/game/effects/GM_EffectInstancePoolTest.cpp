// The motion-trail pool: its nodes are made with it and kept on two rings, each closed by its own sentinel
// (without an instance) that links to itself while its ring is empty; a node is taken from the end of the free
// ring and given back to its end (so the node given back last is the next one taken), none when every node is
// in use, and a node that is not the pool's, or one given back twice, does not grow the free ring. A node's
// parameter block points its trail ends at the node's own stores; a node deleted leaves its ring closed.
#include "game/effects/GM_EffectInstancePool.h"

#include "game/effects/GM_MotionTrailParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace effectInstancePoolTest {

using Pool = gmEffectInstancePool<gmMotionTrailParameters>;
using Node = Pool::Node;

// The nodes of a ring from its sentinel forwards, checking that each link's way back matches.
std::vector<const Node*> Ring(const Node& sentinel) {
  std::vector<const Node*> nodes;
  const Node* at = &sentinel;
  do {
    EXPECT_EQ(at->GetNext()->GetPrevious(), at);
    at = at->GetNext();
    if (at != &sentinel) nodes.push_back(at);
  } while (at != &sentinel && nodes.size() < 64);
  return nodes;
}

TEST(EffectInstancePool, EmptyRingsAreSentinelsLinkedToThemselvesWithoutInstances) {
  Pool none(0, nullptr);
  for (const Node* sentinel : {&none.GetFreeSentinel(), &none.GetUsedSentinel()}) {
    EXPECT_TRUE(sentinel->IsAlone());
    EXPECT_EQ(sentinel->GetPrevious(), sentinel);
    EXPECT_EQ(sentinel->GetInstance(), nullptr);
  }
  EXPECT_EQ(none.GetNewEffectInstance(), nullptr);
  Pool one(1, nullptr);
  EXPECT_FALSE(one.GetFreeSentinel().IsAlone());
  EXPECT_TRUE(one.GetUsedSentinel().IsAlone());
}

TEST(EffectInstancePool, NodesAreTakenFromTheEndAndTheLastGivenBackIsTheNextTaken) {
  Pool pool(3, nullptr);
  EXPECT_EQ(pool.GetCount(), 3);
  const std::vector<const Node*> made = Ring(pool.GetFreeSentinel());
  ASSERT_EQ(made.size(), 3u);
  Node* c = pool.GetNewEffectInstance();
  Node* b = pool.GetNewEffectInstance();
  Node* a = pool.GetNewEffectInstance();
  EXPECT_EQ(c, made[2]) << "the last of the free ring";
  EXPECT_EQ(a, made[0]);
  EXPECT_EQ(pool.GetNewEffectInstance(), nullptr) << "all three in use";
  EXPECT_EQ(Ring(pool.GetUsedSentinel()), (std::vector<const Node*>{c, b, a})) << "appended in the order taken";
  pool.SetFreeInstance(a);
  pool.SetFreeInstance(c);
  EXPECT_EQ(Ring(pool.GetFreeSentinel()), (std::vector<const Node*>{a, c}));
  EXPECT_EQ(pool.GetNewEffectInstance(), c);
  EXPECT_EQ(pool.GetNewEffectInstance(), a);
  EXPECT_EQ(pool.GetNewEffectInstance(), nullptr);
}

TEST(EffectInstancePool, AForeignNodeOrASecondReturnLeavesTheRingsAsTheyAre) {
  Pool pool(2, nullptr);
  Pool other(1, nullptr);
  Node* mine = pool.GetNewEffectInstance();
  Node* theirs = other.GetNewEffectInstance();
  pool.SetFreeInstance(theirs);
  pool.SetFreeInstance(nullptr);
  EXPECT_EQ(pool.GetFreeCount(), 1);
  EXPECT_EQ(other.GetUsedCount(), 1) << "still lent by its own pool";
  pool.SetFreeInstance(mine);
  pool.SetFreeInstance(mine);
  EXPECT_EQ(pool.GetFreeCount(), 2);
  EXPECT_EQ(pool.GetUsedCount(), 0);
  EXPECT_EQ(pool.GetNewEffectInstance(), mine);
  EXPECT_NE(pool.GetNewEffectInstance(), mine);
  EXPECT_EQ(pool.GetNewEffectInstance(), nullptr);
}

TEST(EffectInstancePool, ANodeDeletedLeavesItsRingClosed) {
  Pool pool(3, nullptr);
  Node* a = pool.GetNewEffectInstance();
  Node* b = pool.GetNewEffectInstance();
  delete a;
  EXPECT_EQ(Ring(pool.GetUsedSentinel()), (std::vector<const Node*>{b}));
  EXPECT_EQ(pool.GetFreeCount(), 1);
  // The pool deletes the rest, used and free, at its end (a leak or a second delete shows under the sanitisers).
}

TEST(EffectInstancePool, ANodesTrailEndsAreItsOwnAndItsInstanceStartsAndEnds) {
  Pool pool(2, nullptr);
  Node* a = pool.GetNewEffectInstance();
  Node* b = pool.GetNewEffectInstance();
  gmMotionTrailParameters* pa = a->GetEffectParameters();
  ASSERT_NE(pa->position, nullptr);
  ASSERT_NE(pa->centerPosition, nullptr);
  EXPECT_NE(pa->position, pa->centerPosition);
  EXPECT_NE(pa->position, b->GetEffectParameters()->position);
  *pa->position = mlVector3D(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(b->GetEffectParameters()->position->x, 0.0f);
  EXPECT_EQ(pa->alphaMultiplier.f, 1.0f);
  ASSERT_NE(a->GetInstance(), nullptr);
  EXPECT_FALSE(a->GetInstance()->IsStarted());
  a->Start();
  EXPECT_TRUE(a->GetInstance()->IsStarted());
  a->End();
  EXPECT_FALSE(a->GetInstance()->IsStarted());
}

}  // namespace effectInstancePoolTest
