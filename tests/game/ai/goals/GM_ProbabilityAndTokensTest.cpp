// Weighted tables (picks, shares, weights of 0, rounding above the sum, a full table), the melee token and
// the general token pool.
#include "game/ai/goals/GM_AIGoal_Melee.h"
#include "game/ai/goals/GM_AIMeleeTokenSystem.h"
#include "game/ai/goals/GM_AITokenSystem.h"
#include "game/ai/goals/GM_GoalMelee.h"
#include "game/ai/goals/UT_ProbabilityDistribution.h"
#include "tests/game/ai/TS_AICreature.h"

#include <gtest/gtest.h>

namespace {

// The outer range's table as the melee goal fills it.
utProbabilityDistribution<MeleeActionType> OuterRange() {
  // The weights sum to 7 and the running shares follow the order of these calls, so swapping two
  // lines changes which fraction picks which value. The case list below depends on both.
  utProbabilityDistribution<MeleeActionType> table(8);
  table.AddValue(MeleeAction_CloseInFar, 3.0f);
  table.AddValue(MeleeAction_CloseIn, 2.0f);
  table.AddValue(MeleeAction_CloseInAndPunch, 1.5f);
  table.AddValue(MeleeAction_Wait, 0.5f);
  return table;
}

// The upper bound of a share belongs to it: 0.4285714 still falls to the first entry, whose share
// ends at 3/7, while 0.43 is past it and goes to the second.
TEST(ProbabilityDistribution, TheOuterRangePicksByRunningShare) {
  const utProbabilityDistribution<MeleeActionType> table = OuterRange();
  struct Case {
    float r;
    MeleeActionType value;
  };
  // Shares 3/7, 5/7, 6.5/7, 1.
  const Case cases[] = {
      {0.0f, MeleeAction_CloseInFar}, {0.40f, MeleeAction_CloseInFar}, {0.4285714f, MeleeAction_CloseInFar},
      {0.43f, MeleeAction_CloseIn},   {0.50f, MeleeAction_CloseIn},    {0.80f, MeleeAction_CloseInAndPunch},
      {0.95f, MeleeAction_Wait},      {1.0f, MeleeAction_Wait}};
  for (const Case& c : cases) {
    // Starts on a value the table does not hold, so a pick that reported success without writing
    // its result would fail the comparison.
    MeleeActionType value = MeleeAction_History;
    ASSERT_TRUE(table.GetValue(c.r, value)) << c.r;
    EXPECT_EQ(value, c.value) << c.r;
  }
  // The fraction is stretched over the picked entry's own share: (0.5 - 3/7) / (5/7 - 3/7) = 0.25.
  // That lets one draw serve a second choice.
  EXPECT_FLOAT_EQ(table.Renormalise(0.50f, MeleeAction_CloseIn), 0.25f);
  EXPECT_FLOAT_EQ(table.Renormalise(0.0f, MeleeAction_CloseInFar), 0.0f);
  EXPECT_FLOAT_EQ(table.Renormalise(1.0f, MeleeAction_Wait), 1.0f);
  // A value without an entry: its share runs from the whole sum to -1 / total.
  EXPECT_FLOAT_EQ(table.Renormalise(0.5f, MeleeAction_Block), (0.5f - 1.0f) / (-1.0f / 7.0f - 1.0f));
}

TEST(ProbabilityDistribution, AWeightOfZeroIsNeverPickedAfterTheFirstPlace) {
  // The weightless 7 sits between two equal weights. Its running share ends at 0.5, just where
  // that of 1 ends, so a draw of 0.5 has already been taken by 1.
  utProbabilityDistribution<int> table(8);
  table.AddValue(1, 3.0f);
  table.AddValue(7, 0.0f);
  table.AddValue(4, 3.0f);
  for (int i = 0; i <= 1000; ++i) {
    int value = -1;
    ASSERT_TRUE(table.GetValue(static_cast<float>(i) / 1000.0f, value));
    EXPECT_NE(value, 7) << i;
  }
  // The share of 7 has no width, so the stretch would divide by zero; 0 is expected instead.
  EXPECT_FLOAT_EQ(table.Renormalise(0.5f, 7), 0.0f) << "an empty share";
}

TEST(ProbabilityDistribution, AddingToAValueGrowsItsEntryAndTheTotal) {
  // Two values need a capacity of three here, because adding to a full table is fatal even when
  // the value is already in it.
  utProbabilityDistribution<int> table(3);
  table.AddValue(2, 1.0f);
  table.AddValue(5, 1.0f);
  table.AddValue(2, 2.0f);
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_FLOAT_EQ(table.GetTotalWeight(), 4.0f);
  EXPECT_FLOAT_EQ(table.GetEntry(0).weight, 3.0f);
  int value = 0;
  // The merged entry weighs 1 + 2 = 3 of 4, so its share ends at 0.75, bound included, and 0.76 is
  // the first tested draw to reach 5.
  table.GetValue(0.75f, value);
  EXPECT_EQ(value, 2);
  table.GetValue(0.76f, value);
  EXPECT_EQ(value, 5);
}

TEST(ProbabilityDistribution, AFractionRoundingAboveTheSumTakesTheLastEntryWithWeight) {
  utProbabilityDistribution<int> table(8);
  table.AddValue(1, 0.1f);
  table.AddValue(2, 0.7f);
  // Placed last on purpose of the fallback: taking simply the last entry would return 3, so the
  // search has to skip entries without weight.
  table.AddValue(3, 0.0f);
  int value = -1;
  // The running shares of 0.1 and 0.7 over 0.8 may end a little below 1: the plain pick finds nothing and
  // keeps the default, the melee goals' pick falls back on the last weighted entry.
  EXPECT_FALSE(table.GetValue(1.0001f, value));
  EXPECT_EQ(value, -1);
  ASSERT_TRUE(table.GetValueOrLastWeighted(1.0001f, value));
  EXPECT_EQ(value, 2) << "never the weightless 3";
  // With no entries there is nothing to fall back on, so both picks have to report failure.
  utProbabilityDistribution<int> empty(2);
  EXPECT_FALSE(empty.GetValue(0.5f, value));
  EXPECT_FALSE(empty.GetValueOrLastWeighted(0.5f, value));
}

TEST(ProbabilityDistributionDeathTest, AddingToAFullTableIsFatalEvenForAValueItHolds) {
  EXPECT_EXIT(
      {
        utProbabilityDistribution<int> table(2);
        table.AddValue(1, 1.0f);
        table.AddValue(2, 1.0f);
        table.AddValue(1, 1.0f);
      },
      ::testing::ExitedWithCode(1), "AddValue on a full table");
}

TEST(ProbabilityDistribution, TheMeleeTablesAreFilledOnceInOrder) {
  // The first melee goal fills them; later ones leave them.
  tsAI::Thinker creature;
  gmAIGoal_Melee first(&creature);
  // Adding a held value again grows its weight, so a second fill would show up below as doubled
  // weights, such as 6 instead of 3 for the first outer entry.
  gmAIGoal_Melee second(&creature);
  EXPECT_TRUE(gmAIGoal_Melee::s_initialisedStaticData);
  struct Case {
    const utProbabilityDistribution<MeleeActionType>* table;
    std::vector<std::pair<int, float>> entries;
  };
  const Case cases[] = {
      {&GoalMelee::c_outerRangeProbabilities, {{5, 3.0f}, {6, 2.0f}, {4, 1.5f}, {0, 0.5f}}},
      {&GoalMelee::c_feintRangeProbabilities, {{1, 3.0f}, {0, 3.0f}, {3, 0.2f}, {7, 0.0f}, {4, 3.0f}, {6, 7.0f}}},
      {&GoalMelee::c_hitRangeProbabilities, {{0, 0.2f}, {1, 1.0f}, {2, 2.0f}, {3, 0.2f}}},
      {&GoalMelee::c_secondaryActivityProbabilities, {{0, 1.0f}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.table->GetCount(), static_cast<int>(c.entries.size()));
    EXPECT_EQ(c.table->GetCapacity(), 8);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(static_cast<int>(c.table->GetEntry(static_cast<int>(i)).value), c.entries[i].first);
      EXPECT_FLOAT_EQ(c.table->GetEntry(static_cast<int>(i)).weight, c.entries[i].second);
    }
  }
  EXPECT_EQ(GoalMelee::c_comboProbabilities.GetCapacity(), 7);
  ASSERT_EQ(GoalMelee::c_comboProbabilities.GetCount(), 5);
  // The combo table holds the values 2 to 6 in rising order; its weights are not compared here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int>(GoalMelee::c_comboProbabilities.GetEntry(i).value), i + 2);
}

TEST(AITokens, WithAMaximumOfOneASecondRequestFailsUntilReleasedAndReleasesStopAtNone) {
  // Constructing the system also registers it as the instance the creatures ask, so it has to
  // exist before their first request.
  gmAIMeleeTokenSystem tokens(1);
  EXPECT_EQ(gmAIMeleeTokenSystem::GetInstance(), &tokens);
  tsAI::Thinker first;
  tsAI::Thinker second;
  EXPECT_TRUE(first.RequestMeleeToken());
  EXPECT_TRUE(first.RequestMeleeToken()) << "held already: not asked again";
  EXPECT_EQ(tokens.GetTokensOut(), 1);
  EXPECT_FALSE(second.RequestMeleeToken());
  second.ReleaseMeleeToken();
  EXPECT_EQ(tokens.GetTokensOut(), 1) << "a creature without a token gives none back";
  first.ReleaseMeleeToken();
  EXPECT_EQ(tokens.GetTokensOut(), 0);
  EXPECT_TRUE(second.RequestMeleeToken());
  second.ReleaseMeleeToken();
  // These two calls go straight to the system, past the creature's own record of holding a token,
  // so the count itself has to stop at 0.
  tokens.ReleaseToken();
  tokens.ReleaseToken();
  EXPECT_EQ(tokens.GetTokensOut(), 0) << "never below none";
}

TEST(AITokens, WithoutATokenSystemNoCreatureGetsAToken) {
  // Depends on a system made by another test having deregistered itself when it went out of scope.
  ASSERT_EQ(gmAIMeleeTokenSystem::GetInstance(), nullptr);
  tsAI::Thinker creature;
  EXPECT_FALSE(creature.RequestMeleeToken());
}

TEST(AITokens, TheGeneralPoolsListsAndHeldTokensTime) {
  struct Case {
    int total;
    int first;
  };
  for (const Case c : {Case{10, 4}, Case{4, 4}, Case{3, 0}}) {
    // Startup runs again on each pass with no Shutdown between, so the instance is fetched anew
    // afterwards. The cases cover two filled lists, an empty second list and an empty first one.
    gmAITokenSystem::Startup(c.total, c.first);
    gmAITokenSystem& tokens = *gmAITokenSystem::GetInstance();
    EXPECT_EQ(tokens.GetFirstListCount(), c.first);
    EXPECT_EQ(tokens.GetSecondListCount(), c.total - c.first);
    int n = 0;
    for (gmAIToken* t = tokens.GetFirstListHead(); t != nullptr; t = t->next, ++n) {
      EXPECT_EQ(t, &tokens.GetToken(n));
      EXPECT_EQ(t->state, 1);
    }
    EXPECT_EQ(n, c.first);
    // The index n carries on from the first list, which checks that the second list starts at the
    // token right after it.
    for (gmAIToken* t = tokens.GetSecondListHead(); t != nullptr; t = t->next, ++n) {
      EXPECT_EQ(t, &tokens.GetToken(n));
      EXPECT_EQ(t->state, 0);
    }
    EXPECT_EQ(n, c.total);
    EXPECT_EQ(tokens.GetSecondListHead() == nullptr, c.total == c.first);
  }
  // Held tokens count down while their holder lives.
  gmAITokenSystem& tokens = *gmAITokenSystem::GetInstance();
  tsAI::Thinker alive;
  tsAI::Thinker dead;
  alive.SetStatus(gmCreatureBase::Status_Active);
  dead.SetStatus(gmCreatureBase::Status_Dead);
  // The pool left by the last case has three tokens, just enough for these. Their states and
  // holders differ, their times are equal.
  tokens.GetToken(0) = {2, &alive, nullptr, 5.0f};
  tokens.GetToken(1) = {3, &dead, nullptr, 5.0f};
  tokens.GetToken(2) = {1, &alive, nullptr, 5.0f};
  tokens.UpdateTokens(0.5f);
  // Only the first token loses the half second: 5 - 0.5 = 4.5. The second has a dead holder, and
  // the third is in state 1, which does not count down even with a living holder.
  EXPECT_FLOAT_EQ(tokens.GetToken(0).time, 4.5f);
  EXPECT_FLOAT_EQ(tokens.GetToken(1).time, 5.0f);
  EXPECT_FLOAT_EQ(tokens.GetToken(2).time, 5.0f);
  // The pool is reached through a global instance, so it would outlast this test without the call.
  gmAITokenSystem::Shutdown();
  EXPECT_EQ(gmAITokenSystem::GetInstance(), nullptr);
}

}  // namespace
