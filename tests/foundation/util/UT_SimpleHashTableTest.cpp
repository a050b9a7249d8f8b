/*
 * Checks a hash table that holds pointers to elements and finds them by the string from their
 * GetName. It is built from a number of buckets and the number of elements it has room for. The
 * tests cover the mask made from the bucket count, the bucket a name falls in, the order within a
 * chain, deletion of the contents and the fatal error when the room runs out.
 */
#include "foundation/util/UT_SimpleHashTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A minimal element: the table asks it for GetName. The counter is optional, so elements on the
// stack can leave it out.
struct Named {
  explicit Named(const char* name, int* deleted = nullptr) : name(name), deleted(deleted) {}
  virtual ~Named() {
    if (deleted != nullptr) ++*deleted;
  }
  const qorString& GetName() const { return name; }
  qorString name;
  int* deleted;
};

TEST(SimpleHashTable, HashesAndMasks) {
  const utSimpleHashTable<Named> table(256, 4);
  EXPECT_EQ(table.GetMask(), 255);
  EXPECT_EQ(table.HashFunction(""), 0);
  EXPECT_EQ(table.HashFunction("a"), 113);
  EXPECT_EQ(table.HashFunction("A"), 81);
  struct Case {
    int buckets;
    int mask;
  };
  // The mask is the largest power of two not above the bucket count, less one: 100 goes down to 64
  // and gives 63, and 255 goes down to 128 and gives 127.
  for (const Case& c : {Case{100, 63}, Case{64, 63}, Case{1, 0}, Case{255, 127}, Case{256, 255}}) {
    EXPECT_EQ(utSimpleHashTable<Named>::MaskFor(c.buckets), c.mask) << c.buckets;
  }
  // The actor pools' table: 64 buckets, all of them used.
  const utSimpleHashTable<Named> pools(64, 64);
  EXPECT_EQ(pools.GetMask(), 63);
  EXPECT_EQ(pools.HashFunction(""), 0);
  // The same hash as above under a smaller mask: 113 & 63 is 49, and 81 & 63 is 17.
  EXPECT_EQ(pools.HashFunction("a"), 49);
  EXPECT_EQ(pools.HashFunction("A"), 17);
  // A long name reaches the arithmetic shifts: every bucket stays inside the mask.
  const utSimpleHashTable<Named> small(100, 1);
  for (const char* name : {"gmCreatureTurretHulloxGuns", "\xff\xfe\x80 high bytes", "CreatureLightGrunt"}) {
    const int bucket = small.HashFunction(name);
    EXPECT_GE(bucket, 0);
    EXPECT_LE(bucket, 63);
  }
}

// Names must match in full and in case, so "Doo" finds nothing. A second "Door" hides the first
// without replacing it, and the count goes to 3.
TEST(SimpleHashTable, FindsByExactNameAndNewestFirst) {
  Named a("Door"), b("door"), c("Door");
  utSimpleHashTable<Named> table(4, 8);
  EXPECT_EQ(table.Find("Door"), nullptr);
  table.Insert(&a);
  table.Insert(&b);
  EXPECT_EQ(table.Find("Door"), &a);
  EXPECT_EQ(table.Find("door"), &b);
  EXPECT_EQ(table.Find("Doo"), nullptr);
  table.Insert(&c);
  EXPECT_EQ(table.Find("Door"), &c);  // pushed at the front of its chain
  EXPECT_EQ(table.GetCount(), 3);
}

TEST(SimpleHashTable, DeleteAllContentsDeletesEveryElementOnce) {
  int deleted = 0;
  utSimpleHashTable<Named> table(64, 64);
  for (int i = 0; i < 10; ++i) table.Insert(new Named(std::to_string(i).c_str(), &deleted));
  table.DeleteAllContents();
  EXPECT_EQ(deleted, 10);
  EXPECT_EQ(table.Find("3"), nullptr);
  // The first call also emptied the table; otherwise this one would delete the elements twice.
  table.DeleteAllContents();
  EXPECT_EQ(deleted, 10);
}

// The limit is the second argument and not the buckets: eight buckets with room for one element
// refuse the second.
TEST(SimpleHashTableDeathTest, InsertIntoAFullTableIsFatal) {
  Named a("a"), b("b");
  EXPECT_EXIT(
      {
        utSimpleHashTable<Named> table(8, 1);
        table.Insert(&a);
        table.Insert(&b);
      },
      ::testing::ExitedWithCode(1), "no room for \"b\"");
}

}  // namespace
