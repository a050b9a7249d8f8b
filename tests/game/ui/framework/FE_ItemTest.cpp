// Items: the flag rules, focus, the forward-only transition walk, the load count and the active item's
// responses.
#include "tests/game/ui/framework/FE_TestUI.h"

#include <gtest/gtest.h>

namespace {

using feTest::Factories;
using feTest::LogItem;

class UIItems : public feTest::SystemFixture {};

TEST_F(UIItems, FlagRulesDropActiveWithoutVisibleOrWhenDisabled) {
  struct Case {
    int set;
    int result;
  };
  // Bit 1 is visible, 2 active and 4 disabled. Active alone is dropped (2 gives 0), and disabled
  // drops active but keeps visible (7 gives 5, 6 gives 4).
  for (const Case& c : {Case{4, 4}, Case{2, 0}, Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{7, 5}, Case{6, 4}, Case{5, 5}}) {
    SCOPED_TRACE(c.set);
    LogItem item;
    item.SetFlags(c.set);
    EXPECT_EQ(item.GetFlags(), c.result);
    EXPECT_EQ(item.IsFlags_Disabled(), (c.result & 4) != 0);
  }
}

TEST_F(UIItems, ClearingActiveOnTheFocusedItemFocusesTheDefaultOne) {
  feScreen* screen = feTest::AddLogScreen(system, "A", {"Default", "Other"});
  LogItem* other = feTest::Item(screen, "Other");
  LogItem* fallback = feTest::Item(screen, "Default");
  screen->SetFocusedItem(other);
  ASSERT_TRUE(other->IsFocused());
  // None of these has the active bit 2: visible alone, visible but disabled, and disabled alone.
  for (int flags : {1, 5, 4}) {
    SCOPED_TRACE(flags);
    // The previous pass moved the focus to the default item, so it has to be given back each time.
    screen->SetFocusedItem(other);
    other->SetFlags(flags);
    EXPECT_FALSE(other->IsFocused());
    EXPECT_TRUE(fallback->IsFocused());
    EXPECT_EQ(screen->GetFocusedItem(), fallback);
  }
  // Focusing makes an item visible, active and enabled.
  other->SetFlags(4);
  screen->SetFocusedItem(other);
  EXPECT_EQ(other->GetFlags(), 3);
  // An unfocused item keeps its focus state through active flags.
  fallback->SetFlags(3);
  EXPECT_FALSE(fallback->IsFocused());
}

TEST_F(UIItems, TransitionsWalkForwardRunningEachHookOnce) {
  struct Case {
    feTransition from;
    feTransition to;
    std::vector<std::string> hooks;
  };
  // The states form a ring: Inactive, MoveIn, Active, MoveOut and back to Inactive. The walk never
  // steps backwards, so Active to MoveIn goes by way of MoveOut and Inactive and runs three hooks.
  // Asking for the current state runs none.
  const std::vector<Case> cases = {
      {feTransition_Inactive, feTransition_Active, {"I:MoveIn", "I:Active"}},
      {feTransition_Active, feTransition_Inactive, {"I:MoveOut", "I:Inactive"}},
      {feTransition_MoveOut, feTransition_Active, {"I:Inactive", "I:MoveIn", "I:Active"}},
      {feTransition_Active, feTransition_MoveIn, {"I:MoveOut", "I:Inactive", "I:MoveIn"}},
      {feTransition_Inactive, feTransition_MoveIn, {"I:MoveIn"}},
      {feTransition_Active, feTransition_Active, {}},
      {feTransition_Inactive, feTransition_Inactive, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // The two states are part of the name, so each case has a screen of its own within the one
    // system.
    feScreen* screen = feTest::AddLogScreen(system, "S" + std::to_string(c.from) + std::to_string(c.to), {"I"});
    LogItem* item = feTest::Item(screen, "I");
    item->SetTransition(c.from);
    screen->GetTransitionMode();  // settles the screen's dirty flag
    // Bringing the item to its starting state may have run hooks too; they are not part of the
    // walk under test.
    log.clear();
    item->SetTransition(c.to);
    EXPECT_EQ(log, c.hooks);
    EXPECT_EQ(item->GetTransition(), c.to);
  }
}

TEST_F(UIItems, AScreenMovingInWithAllItemsActiveReportsActive) {
  // A screen moving in whose items are all Active reports Active.
  feScreen* screen = feTest::AddLogScreen(system, "A", {"I", "J"}, 1.0f, 1.0f);
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(screen->GetTransitionMode(), feTransition_MoveIn);
  feTest::Item(screen, "I")->SetTransition(feTransition_Active);
  feTest::Item(screen, "J")->SetTransition(feTransition_Active);
  // No update has run, so the screen's own state is still MoveIn. The mode also looks at the
  // items, and so it is already Active.
  EXPECT_EQ(screen->GetTransitionState(), feTransition_MoveIn);
  EXPECT_EQ(screen->GetTransitionMode(), feTransition_Active);
}

// The count goes 0, 0, 1, 2, 1, 0, 1 through these calls. A call returns true when it takes the
// count from 0 to 1 or from 1 to 0, and an unload at 0 is refused without going negative.
TEST_F(UIItems, LoadCountLoadsOnTheFirstAndFreesOnTheLast) {
  LogItem item;
  EXPECT_FALSE(item.UnloadResources()) << "nothing loaded";
  EXPECT_EQ(item.GetResourceCount(), 0);
  EXPECT_TRUE(item.LoadResources());
  EXPECT_FALSE(item.LoadResources());
  EXPECT_FALSE(item.UnloadResources());
  EXPECT_TRUE(item.UnloadResources());
  EXPECT_TRUE(item.LoadResources()) << "loads again after an unload too many";
}

TEST_F(UIItems, ActiveItemAnswersItsResponsesAndPollsItsSelectionOnce) {
  LogItem item;
  const char* responses[] = {"Up", "Down", "Left", "Right", "$Next", "@pop"};
  // Inputs are numbered from 1, with 0 for none, hence the i - 1 into the array.
  for (feInput i = 1; i <= 6; ++i) item.SetResponse(i, responses[i - 1]);
  for (feInput i = 1; i <= 6; ++i) EXPECT_STREQ(item.ProcessInput(i, 0), responses[i - 1]);
  // No input, the first number past the last input, one far beyond and a negative one: each must
  // give null and not index outside the responses.
  for (feInput i : {0, 7, 100, -1}) EXPECT_EQ(item.ProcessInput(i, 0), nullptr) << i;
  EXPECT_EQ(item.GetFloat(), 1.0f) << "input 5 selected it";
  // Reading the selection clears it, so one press is seen once.
  EXPECT_EQ(item.GetFloat(), 0.0f);
  item.SetFloat(2.0f);
  // The value is kept as a mere yes or no: 2 reads back as 1.
  EXPECT_EQ(item.GetFloat(), 1.0f);
  item.SetResponse(feInput_Up, "");
  EXPECT_EQ(item.ProcessInput(feInput_Up, 0), nullptr) << "an empty response is none";
  // A plain item never navigates.
  feItemImage image;
  EXPECT_EQ(image.ProcessInput(feInput_Select, 0), nullptr);
  EXPECT_EQ(image.GetFloat(), 0.0f);
}

TEST_F(UIItems, SharedItemOfTheActiveText) {
  feItemActiveText item;
  feItem* asText = static_cast<feItemText*>(&item);
  feItem* asActive = static_cast<feItemActive*>(&item);
  // Both bases lead to one shared feItem. With two separate ones the pointers would differ, and
  // flags or transitions set through the text side would be missed by the active side.
  EXPECT_EQ(asText, asActive);
  EXPECT_STREQ(item.GetType(), "ItemActiveText");
  std::string chain;
  item.GetVersion(chain);
  EXPECT_EQ(chain, "1:2");
}

}  // namespace
