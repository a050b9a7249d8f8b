/*
 * Checks three object pools and a function that frees the blocks a vector points to. utObjectPool
 * lends pointers that were added to it, utSimpleObjectPool makes its own objects and grows when it
 * runs dry, and utObjectPoolLite ends the program instead of growing. In each of them the object
 * returned last is the next one lent. Pooled counts its live instances, which shows when a pool
 * constructs and destroys.
 */
#include "foundation/util/UT_ObjectPool.h"

#include "foundation/util/UT_ClearContainerOfPointers.h"
#include "foundation/util/UT_ObjectPoolLite.h"
#include "foundation/util/UT_SimpleObjectPool.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(ObjectPool, LendsTheMostRecentlyReturnedObjectFirst) {
  utObjectPool pool;
  void* a = ::operator new(16);
  void* b = ::operator new(16);
  pool.AddObject(a);
  pool.AddObject(b);
  EXPECT_EQ(pool.GetObject(), b);
  EXPECT_EQ(pool.GetObject(), a);
  EXPECT_EQ(pool.GetFreeCount(), 0);
  EXPECT_EQ(pool.GetObject(), nullptr);
  pool.ReturnObject(a);
  EXPECT_EQ(pool.GetObject(), a);
  // The mark is the largest number lent at one time. Both objects were out together, so it is 2
  // and returning them does not lower it.
  EXPECT_EQ(pool.GetHighWaterMark(), 2);
  pool.ReturnObject(a);
  pool.ReturnObject(b);
  EXPECT_EQ(pool.GetHighWaterMark(), 2);
}

TEST(ObjectPool, ExamineAndDestroy) {
  utObjectPool pool;
  pool.Create(4);
  EXPECT_EQ(pool.GetObjectCount(), 0);  // the base makes no objects
  void* a = ::operator new(8);
  void* b = ::operator new(8);
  pool.AddObject(a);
  pool.AddObject(b);
  pool.GetObject();
  // The index follows the order of adding and takes no notice of lending: b is out on loan and
  // still answers at 1.
  EXPECT_EQ(pool.ExamineObject(0), a);
  EXPECT_EQ(pool.ExamineObject(1), b);
  EXPECT_EQ(pool.ExamineObject(2), nullptr);
  EXPECT_EQ(pool.ExamineObject(-1), nullptr);
  pool.Destroy();
  EXPECT_EQ(pool.GetObjectCount(), 0);
  EXPECT_EQ(pool.GetFreeCount(), 0);
  // Destroy clears the counts but keeps the mark, here 1 from the single loan above.
  EXPECT_EQ(pool.GetHighWaterMark(), 1);
  EXPECT_EQ(pool.ExamineObject(0), nullptr);
}

// Counts the live objects so the tests can see construction and destruction.
struct Pooled {
  Pooled() { ++s_live; }
  virtual ~Pooled() { --s_live; }
  int value = 0;
  static int s_live;
};
int Pooled::s_live = 0;

TEST(SimpleObjectPool, CreateMakesObjectsAndAnEmptyPoolGrowsByOne) {
  Pooled::s_live = 0;
  {
    utSimpleObjectPool<Pooled> pool;
    pool.Create(2);
    EXPECT_EQ(Pooled::s_live, 2);
    // The object made last is lent first, so this one has index 1.
    Pooled* first = pool.GetObject();
    Pooled* second = pool.GetObject();
    EXPECT_EQ(first, pool.ExamineObject(1));
    EXPECT_EQ(second, pool.ExamineObject(0));
    // Both objects are out, so this call constructs a third, which gets the next index.
    Pooled* grown = pool.GetObject();
    EXPECT_EQ(Pooled::s_live, 3);
    EXPECT_EQ(pool.GetObjectCount(), 3);
    EXPECT_EQ(grown, pool.ExamineObject(2));
    EXPECT_EQ(pool.GetHighWaterMark(), 3);
    pool.ReturnObject(first);
    EXPECT_EQ(pool.GetObject(), first);
    // All three objects are on loan here and are destroyed all the same, so pointers still held by
    // borrowers are dead after this.
    pool.Destroy();
    EXPECT_EQ(Pooled::s_live, 0);
    EXPECT_EQ(pool.GetObjectCount(), 0);
    // A destroyed pool can be filled again; this object is left for the pool's destructor.
    pool.Create(1);
  }
  // The pool's own destruction runs the destructors of what it still holds.
  EXPECT_EQ(Pooled::s_live, 0);
}

TEST(ObjectPoolLite, FixedCapacity) {
  Pooled::s_live = 0;
  utObjectPoolLite<Pooled> pool;
  pool.Create(2);
  Pooled* b = pool.GetObject();
  Pooled* a = pool.GetObject();
  EXPECT_NE(a, b);
  pool.ReturnObject(a);
  EXPECT_EQ(pool.GetObject(), a);
  // Both objects are lent at this point, and Destroy ends them too.
  pool.Destroy();
  EXPECT_EQ(Pooled::s_live, 0);
}

// The second request finds the single object already lent. EXPECT_EXIT runs the block in a child
// process and matches the message against its error output.
TEST(ObjectPoolLiteDeathTest, EmptyPoolIsFatal) {
  EXPECT_EXIT(
      {
        utObjectPoolLite<Pooled> pool;
        pool.Create(1);
        pool.GetObject();
        pool.GetObject();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(ClearContainerOfPointers, FreesEveryBlockAndKeepsTheStorage) {
  std::vector<void*> blocks = {::operator new(4), ::operator new(40), ::operator new(400)};
  const std::size_t capacity = blocks.capacity();
  qorClearContainerOfPointers(blocks);
  EXPECT_TRUE(blocks.empty());
  EXPECT_EQ(blocks.capacity(), capacity);
}

}  // namespace
