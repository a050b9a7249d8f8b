/*
 * Exercises the two fixed stores that lend update-interval and sort records to creature lists, and
 * the comparison that sorts by key. The fixture starts the stores before each test and shuts them
 * down after it; in between, a record is taken under a list's name and handed back by pointer.
 * Running out ends the program, with the list's name in the message for the update-interval store.
 */
#include "game/ai/creature/GM_CreatureListUtil.h"

#include "game/ai/creature/GM_CreatureListSortData.h"
#include "game/ai/creature/GM_CreatureListUpdateIntervals.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class CreatureListStores : public ::testing::Test {
 protected:
  void SetUp() override { gmCreatureListUtil::Startup(); }
  void TearDown() override { gmCreatureListUtil::Shutdown(); }
};

TEST_F(CreatureListStores, FiveHundredRecordsOfEachKindComeAndGoBack) {
  std::vector<gmCreatureListUpdateIntervals*> times;
  std::vector<gmCreatureListSortData*> sorts;
  for (int i = 0; i < gmCreatureListUtil::c_recordCount; ++i) {
    times.push_back(gmCreatureListUtil::TakeUpdateIntervals("test"));
    sorts.push_back(gmCreatureListUtil::TakeSortData("test"));
  }
  EXPECT_EQ(std::set<gmCreatureListUpdateIntervals*>(times.begin(), times.end()).size(), 500u) << "all different";
  EXPECT_EQ(std::set<gmCreatureListSortData*>(sorts.begin(), sorts.end()).size(), 500u);
  EXPECT_EQ(gmCreatureListUtil::GetFreeUpdateIntervals(), 0);
  EXPECT_EQ(gmCreatureListUtil::GetFreeSortData(), 0);
  // Both loops return from front to back, so sorts.back() is the record that the next take must
  // lend.
  for (auto* t : times) gmCreatureListUtil::ReturnUpdateIntervals(t);
  for (auto* s : sorts) gmCreatureListUtil::ReturnSortData(s);
  EXPECT_EQ(gmCreatureListUtil::GetFreeUpdateIntervals(), 500);
  EXPECT_EQ(gmCreatureListUtil::GetFreeSortData(), 500);
  // The last one returned is lent first.
  EXPECT_EQ(gmCreatureListUtil::TakeSortData("test"), sorts.back());
}

TEST_F(CreatureListStores, TheFiveHundredAndFirstListedCreatureIsFatal) {
  for (int i = 0; i < gmCreatureListUtil::c_recordCount; ++i) gmCreatureListUtil::TakeUpdateIntervals("test");
  // The exit happens in a child process, so this process carries on and can empty the other store
  // too.
  EXPECT_EXIT(gmCreatureListUtil::TakeUpdateIntervals("active AI"), ::testing::ExitedWithCode(1),
              "no update-time record left for the creature list \"active AI\"(.|\n)*Generic fatal error");
  for (int i = 0; i < gmCreatureListUtil::c_recordCount; ++i) gmCreatureListUtil::TakeSortData("test");
  EXPECT_EXIT(gmCreatureListUtil::TakeSortData("suspended AI"), ::testing::ExitedWithCode(1),
              "no sort record left(.|\n)*Generic fatal error");
}

TEST_F(CreatureListStores, AfterShutdownTheStoresAreEmpty) {
  // TearDown shuts down again after this, so a repeated Shutdown has to be harmless.
  gmCreatureListUtil::Shutdown();
  EXPECT_EQ(gmCreatureListUtil::GetFreeUpdateIntervals(), 0);
  EXPECT_EXIT(gmCreatureListUtil::TakeUpdateIntervals("late"), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(CreatureListSorter, NearestFirstAndEqualKeysAreNotOrdered) {
  struct Case {
    float a;
    float b;
    bool less;
  };
  const Case cases[] = {
      {1.0f, 2.0f, true}, {2.0f, 1.0f, false}, {3.0f, 3.0f, false}, {0.0f, -0.0f, false}, {-1.0f, 0.0f, true}};
  // Equal keys must compare false both ways, as a sort needs a strict ordering; 0.0 and -0.0 count
  // as equal.
  for (const Case& c : cases) {
    gmCreatureListSortData a;
    gmCreatureListSortData b;
    a.key = c.a;
    b.key = c.b;
    EXPECT_EQ(gmCreatureListSorter_Distance(&a, &b), c.less) << c.a << " < " << c.b;
  }
  gmCreatureListSortData fresh;
  EXPECT_EQ(fresh.creature, nullptr);
  EXPECT_EQ(fresh.key, 0.0f);
  EXPECT_EQ(fresh.range, 0.0f);
}

}  // namespace
