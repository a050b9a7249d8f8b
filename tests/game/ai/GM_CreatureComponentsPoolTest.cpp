/*
 * Checks how creature component pools are sized, grown, emptied and tied to the level. Adding a
 * pool through the internal data fills it from a factor and an actor count and records its
 * address, so that shutting the component system down can later empty it. Counted's static tallies
 * show which objects were really made or destroyed.
 */
#include "game/ai/actions/GM_CreatureComponentsPool.h"

#include "foundation/util/UT_SimpleObjectPool.h"
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"

#include <gtest/gtest.h>

namespace {

// A pooled thing that counts its constructions and destructions.
struct Counted {
  Counted() { ++made; }
  ~Counted() { ++destroyed; }
  static inline int made = 0;
  static inline int destroyed = 0;
};

TEST(CreatureComponentsPool, PoolSizesAreSinglePrecisionProductsTruncated) {
  struct Case {
    float factor;
    int actors;
    int size;
  };
  // Rounding to single precision comes before truncation: 0.7f is a little under 0.7, yet 0.7f *
  // 10 rounds to exactly 7.0f and gives 7, where a double product would truncate to 6.
  const Case cases[] = {
      {0.75f, 7, 5}, {0.3f, 7, 2},  {1.0f, 7, 7},  {2.0f, 7, 14}, {0.3f, 3, 0},
      {0.2f, 5, 1},  {0.3f, 10, 3}, {0.75f, 0, 0}, {0.7f, 10, 7}, {0.5f, 1, 0},
  };
  for (const Case& c : cases) {
    gmCreatureComponentsPool_InternalData data;
    utSimpleObjectPool<Counted> pool;
    data.AddPool(&pool, c.factor * static_cast<float>(c.actors));
    EXPECT_EQ(pool.GetObjectCount(), c.size) << c.factor << " x " << c.actors;
    EXPECT_EQ(pool.GetFreeCount(), c.size);
    ASSERT_EQ(data.GetPools().size(), 1u);
    EXPECT_EQ(data.GetPools()[0], &pool);
  }
}

TEST(CreatureComponentsPool, AnEmptyPoolGrowsByOneForGoodAndDestroyingTwiceDoesNothing) {
  gmCreatureComponentsPool_InternalData data;
  utSimpleObjectPool<Counted> pool;
  data.AddPool(&pool, 0.3f * 3.0f);
  ASSERT_EQ(pool.GetObjectCount(), 0);
  // The tallies are static and outlive each test, so they start again here before the pool makes
  // its first object.
  Counted::made = 0;
  Counted::destroyed = 0;
  Counted* first = pool.GetObject();
  EXPECT_EQ(Counted::made, 1);
  pool.ReturnObject(first);
  EXPECT_EQ(pool.GetObject(), first) << "reused, not made again";
  EXPECT_EQ(Counted::made, 1);
  EXPECT_EQ(pool.GetObjectCount(), 1);
  pool.ReturnObject(first);
  pool.Destroy();
  EXPECT_EQ(Counted::destroyed, 1);
  pool.Destroy();
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(pool.GetObjectCount(), 0);
}

TEST(CreatureComponentsPool, WithoutActorPoolsEveryActorCountIsZero) {
  gmCreatureComponentsPool_InternalData data;
  utSimpleObjectPool<Counted> pool;
  // The actor count is 0 here, so 2.0 x 0 leaves an empty pool, which is still recorded.
  data.AddPool(&pool, 2.0f, 0x79D0FFC00ull);
  EXPECT_EQ(pool.GetObjectCount(), 0);
  EXPECT_EQ(data.GetPools().size(), 1u);
}

TEST(CreatureComponentsPool, StartupAndShutdownKeepTheDataForTheLevel) {
  EXPECT_EQ(gmCreatureComponentsPool::GetData(), nullptr);
  gmCreatureComponentsPool::Startup();
  ASSERT_NE(gmCreatureComponentsPool::GetData(), nullptr);
  utSimpleObjectPool<Counted> pool;
  gmCreatureComponentsPool::GetData()->AddPool(&pool, 3.0f);
  EXPECT_EQ(pool.GetObjectCount(), 3);
  gmCreatureComponentsPool::Shutdown();
  EXPECT_EQ(gmCreatureComponentsPool::GetData(), nullptr);
  EXPECT_EQ(pool.GetObjectCount(), 0) << "the level's pools are emptied";
  // A second shutdown finds no data and must do no harm.
  gmCreatureComponentsPool::Shutdown();
}

}  // namespace
