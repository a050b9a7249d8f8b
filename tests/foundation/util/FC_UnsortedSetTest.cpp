/*
 * Checks a set that keeps unique values in insertion order until Sort is called, and in ascending
 * order from then on. Sorting also changes how later calls work: find searches the ordered values
 * and insert places new ones where they belong.
 */
#include "foundation/util/FC_UnsortedSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ShortSet = fcUnsortedSet<unsigned short>;

std::vector<unsigned short> Contents(const ShortSet& set) {
  return std::vector<unsigned short>(set.begin(), set.end());
}

TEST(UnsortedSet, EmptySetContainsNothingInEitherMode) {
  ShortSet set;
  EXPECT_FALSE(SetContains(set, static_cast<unsigned short>(0)));
  set.Sort();
  EXPECT_FALSE(SetContains(set, static_cast<unsigned short>(0)));
  EXPECT_EQ(set.find(5), set.end());
}

TEST(UnsortedSet, InsertKeepsValuesUniqueInInsertionOrder) {
  ShortSet set;
  for (unsigned short value : {7, 3, 7, 9, 3}) set.insert(value);
  EXPECT_EQ(Contents(set), (std::vector<unsigned short>{7, 3, 9}));
  auto again = set.insert(9);
  EXPECT_FALSE(again.second);
  // A refused duplicate returns the position of the value already there: 9 is third, at index 2.
  EXPECT_EQ(again.first, set.begin() + 2);
  auto added = set.insert(1);
  EXPECT_TRUE(added.second);
  EXPECT_EQ(*added.first, 1);
}

TEST(UnsortedSet, SortedSetSearchesByBinarySearchAndStaysSorted) {
  ShortSet set;
  for (unsigned short value : {40, 10, 30, 20}) set.insert(value);
  set.Sort();
  EXPECT_EQ(Contents(set), (std::vector<unsigned short>{10, 20, 30, 40}));
  EXPECT_EQ(set.find(30), set.begin() + 2);
  EXPECT_EQ(set.find(25), set.end());
  EXPECT_EQ(set.find(50), set.end());
  // 25 has to go between 20 and 30, since a value added at the end would break the binary search.
  set.insert(25);
  set.insert(5);
  EXPECT_EQ(Contents(set), (std::vector<unsigned short>{5, 10, 20, 25, 30, 40}));
  EXPECT_TRUE(SetContains(set, static_cast<unsigned short>(25)));
}

}  // namespace
