// Creature update lists: the load-balancing walks, the cursors on removal, the sort keys and chances, the
// record stores; and the morgue's counts and kill-rate factor.
#include "game/actors/GM_CreatureList.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/creatures/GM_CreatureBossGaleth.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_CreatureFactory.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "tests/game/actors/TS_CreatureLife.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A creature that counts its work and may leave its list while working.
class Worker : public gmCreatureLightGrunt {
 public:
  // No database object backs a worker, so the tests can build as many as they need without loading
  // a level.
  Worker() : gmCreatureLightGrunt(nullptr) {}
  // Has the signature the list's Update calls through a member pointer; dt is the frame step or
  // the time since the last run, depending on the mode. The counts are stored before the removal,
  // so a worker that leaves still shows its run.
  void Work(float dt) {
    ++runs;
    last = dt;
    if (leaveList != nullptr) leaveList->Remove(this);
  }
  int runs = 0;
  float last = -1.0f;
  // Null means the worker stays in its list; otherwise it removes itself in the middle of the
  // walk.
  gmCreatureList<Worker>* leaveList = nullptr;
};

// The list utility's shared record stores live between the base fixture's set-up and tear-down, so
// they start last and stop first.
class CreatureList : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    gmCreatureListUtil::Startup();
  }
  void TearDown() override {
    gmCreatureListUtil::Shutdown();
    CreatureLife::TearDown();
  }
  // The list gets raw pointers and the fixture keeps ownership. Holding each worker by unique_ptr
  // keeps its address fixed when the vector grows. A second call appends, so earlier workers keep
  // their indices.
  void Fill(gmCreatureList<Worker>& list, int n) {
    for (int i = 0; i < n; ++i) {
      workers.push_back(std::make_unique<Worker>());
      list.Add(workers.back().get());
    }
  }
  // Gives the counts in order of creation, whatever order the list holds its members in.
  std::vector<int> Runs() const {
    std::vector<int> out;
    for (const auto& w : workers) out.push_back(w->runs);
    return out;
  }
  // The budget starts at zero, and slot selects which of the list's cursors the walk continues
  // from.
  static gmLoadBalanceData Entry(int mode, int count, int slot = 0) { return {mode, 0.0f, count, slot, -1}; }
  std::vector<std::unique_ptr<Worker>> workers;
};

// A count of 5 over 3 members must stop after one full turn rather than wrap and run two of them
// again. The workers joined at time 0, so at time 2 each is given 2.0 and not the 0.1 step.
TEST_F(CreatureList, FixedCountAboveTheMembersRunsEachOnceAndGivesTheTimeSinceItsLastRun) {
  gmCreatureList<Worker> list(false, "test");
  Fill(list, 3);
  gmCreatureSystemTesting::SetCreatureGameTime(2.0f);
  list.Update(Entry(gmLoadBalanceData::Mode_FixedCount, 5), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(workers[0]->last, 2.0f) << "elapsed since it joined, not the frame step";
  // This mode ignores the count: zero is passed and all three still run.
  list.Update(Entry(gmLoadBalanceData::Mode_EveryMember, 0), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(workers[2]->last, 0.1f) << "every member gets the frame step";
}

TEST_F(CreatureList, CountsRunInTurnAndRemovalKeepsTheCursorsRight) {
  gmCreatureList<Worker> list(false, "test");
  Fill(list, 3);
  // Two of the three run, members 0 and 1, and cursor 4 is left on index 2, where the next walk
  // would continue.
  list.Update(Entry(gmLoadBalanceData::Mode_FixedCount, 2, 4), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(list.GetCursor(4), 2);
  // Two members remain, so index 2 is past the end and the cursor goes back to 0.
  list.Remove(workers[2].get());
  EXPECT_EQ(list.GetCursor(4), 0) << "the cursor on the removed last member wraps";
  // The cursor is on the removed member itself. It stays at 0, which is now the member that
  // followed.
  list.Remove(workers[0].get());
  EXPECT_EQ(list.GetCursor(4), 0);
  list.Remove(workers[1].get());
  EXPECT_TRUE(list.Empty());
  // Each membership holds one record from a shared store, and every removal must give it back.
  EXPECT_EQ(gmCreatureListUtil::GetFreeUpdateIntervals(), gmCreatureListUtil::c_recordCount);
}

TEST_F(CreatureList, ChanceWalksRunEachDueMemberOnceOrExactlyTheCount) {
  gmCreatureList<Worker> list(false, "test");
  Fill(list, 5);
  gmCreatureSystemTesting::SetCreatureGameTime(1.0f);
  // The members joined at time 0, so at time 1 all five are due, and a count equal to the size
  // runs each once.
  list.Update(Entry(gmLoadBalanceData::Mode_CountWithChance, 5), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 1, 1, 1}));
  // A member added now is not due this frame.
  gmCreatureSystemTesting::SetCreatureGameTime(2.0f);
  Fill(list, 1);
  // The sixth worker joined at time 2, so no time has passed for it. The count of 9 is above the
  // six members, yet it is skipped and nobody runs twice.
  list.Update(Entry(gmLoadBalanceData::Mode_CountWithChance, 9), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{2, 2, 2, 2, 2, 0}));
  // Fewer than the members: exactly the count, in turn, none twice at one game time.
  gmCreatureSystemTesting::SetCreatureGameTime(3.0f);
  list.Update(Entry(gmLoadBalanceData::Mode_CountWithChance, 4), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{3, 3, 3, 3, 2, 0}));
  // The clock has not moved, so the four that just ran are no longer due. The walk finds the fifth
  // and sixth and ends two short of its count of 4.
  list.Update(Entry(gmLoadBalanceData::Mode_CountWithChance, 4), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{3, 3, 3, 3, 3, 1})) << "only two were still due";
  list.Update(Entry(gmLoadBalanceData::Mode_TimeBudgetWithChance, 0), 0.1f, &Worker::Work);
  EXPECT_EQ(Runs(), (std::vector<int>{3, 3, 3, 3, 3, 1})) << "nothing due: the walk ends";
}

TEST_F(CreatureList, WorkThatEmptiesTheListEndsEveryWalk) {
  for (int mode : {gmLoadBalanceData::Mode_EveryMember, gmLoadBalanceData::Mode_FixedCount,
                   gmLoadBalanceData::Mode_TimeBudgetWithChance, gmLoadBalanceData::Mode_CountWithChance}) {
    gmCreatureList<Worker> list(false, "test");
    // The workers of the previous mode have all left their list by now, so destroying them leaves
    // no dangling member behind.
    workers.clear();
    Fill(list, 3);
    for (auto& w : workers) w->leaveList = &list;
    // The clock moves after the fill, because a chance walk passes over members that joined at the
    // current time.
    gmCreatureSystemTesting::SetCreatureGameTime(static_cast<float>(mode + 1) * 10.0f);
    // A budget no walk spends: only the emptied list may end it, however slow the machine.
    gmLoadBalanceData entry = Entry(mode, 8);
    entry.budget = 1000.0f;
    // Every worker removes itself as it runs, so the members shift under the walk. Each must still
    // run exactly once: none skipped after a removal, and no step taken on the empty list.
    list.Update(entry, 0.1f, &Worker::Work);
    EXPECT_TRUE(list.Empty()) << mode;
    EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 1})) << mode;
  }
}

// The dictionary, factory and data manager must be up before the creatures initialise, since the
// range of 0.5 comes from the dictionary.
TEST_F(CreatureList, KeysAreDistanceOverRangeRaisedToOneAndNearMembersAreLikelier) {
  gmCreatureFactory::Startup();
  Dictionary(tsCreatureLife::TestDictionary("0.5"));
  gmCreatureDataManager::Startup();
  gmCreatureDataManager::Initialise();
  // One suspended body for each of the three creatures below.
  gmActorPoolManager::CreateSuspended(3);
  gmCreatureList<gmCreatureBase> list(true, "sorted");
  gmCreatureLightGrunt near(nullptr), far(nullptr);
  gmCreatureBossGaleth boss(nullptr);
  // Added far, near, boss, so the ascending order checked later has to come from the sort and not
  // from insertion.
  for (gmCreatureBase* c :
       {static_cast<gmCreatureBase*>(&far), static_cast<gmCreatureBase*>(&near), static_cast<gmCreatureBase*>(&boss)}) {
    c->Initialise();
    list.Add(c);
  }
  near.GetActor()->SetPosition(mlVector3D(0.9f, 0, 0));
  far.GetActor()->SetPosition(mlVector3D(0, 4, 3));
  boss.GetActor()->SetPosition(mlVector3D(0, 0, 50));
  // Near is 0.9 away and its range of 0.5 counts as 1, so its key is 0.9 and not 1.8. Far is the
  // root of 16 + 9, so 5. The boss at 50 comes last.
  list.Sort(mlVector3DZero, nullptr, 1.0f);
  const auto& sorted = list.GetSortData();
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0]->creature, &near);
  EXPECT_FLOAT_EQ(sorted[0]->key, 0.9f) << "range 0.5 raised to 1.0";
  EXPECT_EQ(sorted[1]->creature, &far);
  EXPECT_FLOAT_EQ(sorted[1]->key, 5.0f);
  EXPECT_FLOAT_EQ(list.Chance(&near), 0.125f);
  EXPECT_FLOAT_EQ(list.Chance(&far), 0.125f);
  EXPECT_EQ(list.Chance(&boss), 1.0f) << "bosses always";
  // Emptying the list returns its sort records, and it is done before the creatures are killed.
  list.Clear();
  EXPECT_EQ(gmCreatureListUtil::GetFreeSortData(), gmCreatureListUtil::c_recordCount);
  for (gmCreatureBase* c :
       {static_cast<gmCreatureBase*>(&far), static_cast<gmCreatureBase*>(&near), static_cast<gmCreatureBase*>(&boss)})
    c->Kill(false);
  gmCreatureDataManager::Shutdown();
  gmCreatureFactory::Shutdown();
}

// The record store is shared by all lists: 300 + 201 makes 501. The message names the second list
// because its 201st member is the one that finds no record.
TEST_F(CreatureList, MembershipFiveHundredAndOneIsFatalNamingTheList) {
  EXPECT_DEATH(
      {
        gmCreatureList<Worker> a(false, "first list");
        gmCreatureList<Worker> b(false, "second list");
        Fill(a, 300);
        Fill(b, 201);
      },
      "no update-time record left for the creature list \"second list\"");
}

// The argument is used as the tangent itself: 1.0 gives the root of 2, while 0.1 gives 0.447 and
// is raised to 0.5. At 0.125 the root is exactly 0.5, where the floor begins.
TEST_F(CreatureList, RangeFactorIsTheRootOfTwiceTheTangentAtLeastAHalf) {
  EXPECT_FLOAT_EQ(GetRangeFactorFromCameraFOV(1.0f), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(GetRangeFactorFromCameraFOV(0.1f), 0.5f);
  EXPECT_FLOAT_EQ(GetRangeFactorFromCameraFOV(0.125f), 0.5f);
}

TEST_F(CreatureList, MorgueFactorAndCountsFollowTheLastTwentyDeaths) {
  gmCreatureMorgue morgue;
  EXPECT_EQ(morgue.GetBrawnikFactor(), 1.0f);
  struct Case {
    float age;
    float factor;
  };
  // With one death the expected values fit 1 + sqrt(1 / (age + 0.2)): age 0 gives 1 + sqrt(5), age
  // 1 gives 1 + sqrt(1 / 1.2), and age 10 gives 1 + sqrt(1 / 10.2).
  for (const Case& c : {Case{0.0f, 3.236068f}, Case{1.0f, 1.912871f}, Case{10.0f, 1.313112f}}) {
    gmCreatureMorgue one;
    gmCreatureSystemTesting::SetCreatureGameTime(100.0f);
    one.Add(0x400);
    gmCreatureSystemTesting::SetCreatureGameTime(100.0f + c.age);
    EXPECT_NEAR(one.GetBrawnikFactor(), c.factor, 1e-4f) << c.age;
  }
  gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
  morgue.Add(0x400);
  gmCreatureSystemTesting::SetCreatureGameTime(1.0f);
  EXPECT_EQ(morgue.GetDeathCount(100.0f), 0) << "a death at time 0 is not counted";
  EXPECT_GT(morgue.GetBrawnikFactor(), 1.0f) << "but it weighs";
  // Twenty more deaths, at times 1 to 20, follow the one at time 0.
  for (int i = 1; i <= 20; ++i) {
    gmCreatureSystemTesting::SetCreatureGameTime(static_cast<float>(i));
    morgue.Add(0x400);
  }
  EXPECT_EQ(morgue.GetDeathCount(100.0f), 20);
  // At time 20 a window of 5.5 reaches back to 14.5. A window of zero counts nothing, not even the
  // death at the current time.
  EXPECT_EQ(morgue.GetDeathCount(5.5f), 6) << "15 to 20";
  EXPECT_EQ(morgue.GetDeathCount(0.0f), 0);
}

}  // namespace
