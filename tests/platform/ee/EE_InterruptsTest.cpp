/*
 * Checks how interrupt causes are latched, masked and handed to their handlers. Raising a cause
 * only marks it; the handlers run at a later poll point, and only if the cause is enabled and
 * interrupts are on. The handlers write to a shared log, which the fixture clears before each
 * test.
 */
#include "platform/ee/EE_Interrupts.h"

#include "platform/ee/EE_Poll.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each entry names both handler and cause: First adds 100 to the cause and Second 200, so 105 is
// First called for cause 5.
std::vector<int> g_calls;
int First(int cause) {
  g_calls.push_back(100 + cause);
  return 0;
}
int Second(int cause) {
  g_calls.push_back(200 + cause);
  return 0;
}

class EEInterrupts : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    g_calls.clear();
  }
};

TEST_F(EEInterrupts, HandlersRunInOrderAtThePollPointAfterTheRaise) {
  const int a = AddIntcHandler(platform::ee::kIntcVif1, First, 0);
  const int b = AddIntcHandler(platform::ee::kIntcVif1, Second, 0);
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(EnableIntc(platform::ee::kIntcVif1), 0);
  platform::ee::RaiseIntc(platform::ee::kIntcVif1);
  platform::ee::RaiseIntc(platform::ee::kIntcVif1);
  EXPECT_TRUE(g_calls.empty());
  platform::ee::Idle();
  EXPECT_EQ(g_calls, (std::vector<int>{105, 205})) << "a cause latched twice is delivered once";
  // The first removal reports 1 and a second one with the same id 0. Second stays registered and
  // alone answers the next raise.
  EXPECT_EQ(RemoveIntcHandler(platform::ee::kIntcVif1, a), 1);
  EXPECT_EQ(RemoveIntcHandler(platform::ee::kIntcVif1, a), 0);
  platform::ee::RaiseIntc(platform::ee::kIntcVif1);
  platform::ee::Idle();
  EXPECT_EQ(g_calls, (std::vector<int>{105, 205, 205}));
}

// A single raise has to outlast both masks, the disabled cause and then DIntr. Lifting a mask is
// not enough for delivery, which still takes a poll.
TEST_F(EEInterrupts, DisabledCauseOrDIntrHoldsTheInterruptUntilEnabled) {
  AddIntcHandler(platform::ee::kIntcVBlankStart, First, 0);
  platform::ee::RaiseIntc(platform::ee::kIntcVBlankStart);
  platform::ee::Idle();
  EXPECT_TRUE(g_calls.empty()) << "the cause is disabled";
  DIntr();
  EXPECT_EQ(EnableIntc(platform::ee::kIntcVBlankStart), 0);
  platform::ee::Idle();
  EXPECT_TRUE(g_calls.empty()) << "interrupts are off";
  EIntr();
  platform::ee::Idle();
  EXPECT_EQ(g_calls, (std::vector<int>{102}));
  EXPECT_EQ(DisableIntc(platform::ee::kIntcVBlankStart), 1);
}

// Valid causes run from 0 to kIntcCauseCount - 1, so the tests try both edges.
TEST_F(EEInterrupts, CausesOutOfRangeAreRefused) {
  EXPECT_EQ(AddIntcHandler(-1, First, 0), -1);
  EXPECT_EQ(AddIntcHandler(platform::ee::kIntcCauseCount, First, 0), -1);
  EXPECT_EQ(EnableIntc(99), -1);
}

}  // namespace

namespace {

int g_depth = 0;
int g_maxDepth = 0;
int g_raisesLeft = 0;
// The depth goes up on entry and down on exit, so a delivery nested inside the raise would push
// the maximum to 2. The budget drops on each run, even when nothing is raised.
int Reraise(int cause) {
  g_maxDepth = std::max(g_maxDepth, ++g_depth);
  if (g_raisesLeft-- > 0) platform::ee::RaiseIntc(cause);
  --g_depth;
  return 0;
}

TEST_F(EEInterrupts, AHandlerRaisingItsOwnCauseRunsAgainAfterItReturns) {
  AddIntcHandler(platform::ee::kIntcVif1, Reraise, 0);
  EnableIntc(platform::ee::kIntcVif1);
  g_raisesLeft = 2;
  platform::ee::RaiseIntc(platform::ee::kIntcVif1);
  platform::ee::Idle();
  EXPECT_EQ(g_raisesLeft, 1);
  platform::ee::Idle();
  platform::ee::Idle();
  // Three runs took the budget from 2 to 1, 0 and -1; the last found nothing left and raised no
  // more.
  EXPECT_EQ(g_raisesLeft, -1);
  EXPECT_EQ(g_maxDepth, 1) << "never nested";
}

}  // namespace
