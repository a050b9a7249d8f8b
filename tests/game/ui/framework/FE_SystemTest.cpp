// The system: screen changes with and without waiting, input only while the screen is Active, the state
// stack, the draw order and the factories.
#include "tests/game/ui/framework/FE_TestUI.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using feTest::Factories;
using feTest::LogItem;

// Follows two log screens, A and B, as a feSystem changes between them. ShowAWith builds both,
// shows A and clears the log, so a test starts with A Active and chooses through the response
// string what select will do. ProcessInput then turns the response into a change, Update carries
// the moves forward, and the log shows which hooks, updates and draws ran and in what order. The
// other tests build their own screens to check state pushes, draw order and the factories.
class UISystem : public ::testing::Test {
 protected:
  void SetUp() override { LogItem::s_log = &log; }
  // The log pointer is static and outlives the fixture, so it is cleared before the log it points
  // to is destroyed.
  void TearDown() override { LogItem::s_log = nullptr; }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
  // A shown with "Go" answering select with `response`, B beside it; A Active.
  void ShowAWith(const std::string& response, float bMoveIn = 0.0f) {
    // A moves in at speed 0 and is Active inside GoToScreen, as the assertion below requires. Both
    // screens move out at speed 1, so leaving takes 1.0 of update time.
    a = feTest::AddLogScreen(system, "A", {"Go"}, 0.0f, 1.0f);
    b = feTest::AddLogScreen(system, "B", {"Row"}, bMoveIn, 1.0f);
    feTest::Item(a, "Go")->SetResponse(feInput_Select, response);
    ASSERT_TRUE(system.GoToScreen("A", false));
    ASSERT_EQ(a->GetTransitionMode(), feTransition_Active);
    log.clear();
  }
  std::vector<std::string> log;
  Factories factories;
  feSystem system{&factories.items, &factories.screens};
  feScreen* a = nullptr;
  feScreen* b = nullptr;
};

TEST_F(UISystem, WaitingChangeStartsTheNextScreenOnceTheOldOneIsOut) {
  ShowAWith("%B");
  // "%B" makes B wait: it is only noted as pending while A moves out.
  system.ProcessInput(feInput_Select, 0);
  EXPECT_EQ(a->GetTransitionState(), feTransition_MoveOut);
  EXPECT_EQ(system.GetPendingScreen(), b);
  EXPECT_FALSE(system.IsInactive()) << "a screen waits";
  system.Update(0.5f);
  EXPECT_EQ(b->GetTransitionState(), feTransition_Inactive) << "A's items still move out";
  EXPECT_EQ(Count("screen B:Update"), 0);
  // 0.5 and 0.6 make 1.1, past the end of A's move out, so this update starts B. B moves in at
  // speed 0, so its row has the focus at once.
  system.Update(0.6f);
  EXPECT_EQ(feTest::Item(a, "Go")->GetTransition(), feTransition_Inactive);
  EXPECT_EQ(system.GetActiveScreen(), b);
  EXPECT_EQ(system.GetPendingScreen(), nullptr);
  EXPECT_EQ(Count("screen B:MoveIn"), 1);
  EXPECT_EQ(Count("screen B:Update"), 1) << "updated once in the update that started it";
  EXPECT_TRUE(feTest::Item(b, "Row")->IsFocused());
}

TEST_F(UISystem, ImmediateChangeOverlapsBothScreens) {
  // B moves in at speed 1 here, so it is still on its way in while A moves out and both are
  // updated and drawn.
  ShowAWith("$B", 1.0f);
  system.ProcessInput(feInput_Select, 0);
  EXPECT_EQ(a->GetTransitionState(), feTransition_MoveOut);
  EXPECT_EQ(b->GetTransitionState(), feTransition_MoveIn);
  EXPECT_EQ(system.GetActiveScreen(), b);
  log.clear();
  system.Update(0.25f);
  system.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"screen A:Update", "Go:Update", "screen B:Update", "Row:Update",
                                           "screen A:Render", "Go:Render", "screen B:Render", "Row:Render"}));
  // Input while B moves in is dropped.
  feTest::Item(b, "Row")->SetResponse(feInput_Select, "$A");
  // Had the input been taken, "$A" would have made A the active screen again.
  system.ProcessInput(feInput_Select, 0);
  EXPECT_EQ(system.GetActiveScreen(), b);
  EXPECT_EQ(feTest::Item(b, "Row")->GetFloat(), 0.0f) << "the item never saw the input";
}

TEST_F(UISystem, ExitMovesTheScreenOutAndGoingToItAgainBringsItBack) {
  ShowAWith("@exit");
  EXPECT_FALSE(system.GoToScreen("A", false)) << "already showing";
  EXPECT_FALSE(system.GoToScreen("Nobody", false));
  system.ProcessInput(feInput_Select, 0);
  system.Update(1.5f);
  EXPECT_EQ(a->GetTransitionState(), feTransition_Inactive);
  EXPECT_TRUE(system.IsInactive());
  // The call that was refused while A was showing succeeds now that A has moved out completely.
  EXPECT_TRUE(system.GoToScreen("A", false));
  EXPECT_EQ(a->GetTransitionState(), feTransition_Active);
}

TEST_F(UISystem, PopReturnsToTheSavedItemAndAnEmptyStackDoesNothing) {
  ShowAWith("@pop");
  system.ProcessInput(feInput_Select, 0);
  EXPECT_EQ(system.GetActiveScreen(), a);
  EXPECT_EQ(a->GetTransitionState(), feTransition_Active);

  // A pushes its state and goes to B; B pops back to A's item.
  feTest::Item(a, "Go")->SetResponse(feInput_Select, "@push;$B");
  // The state saved here names screen A and item "Go". Since "$" follows the push, the later pop
  // returns without waiting.
  system.ProcessInput(feInput_Select, 0);
  ASSERT_EQ(system.GetActiveScreen(), b);
  ASSERT_EQ(system.GetStates().size(), 1u);
  // This lets A finish moving out, so that the pop has to bring it back in. B moved in at speed 0
  // and is already taking input.
  system.Update(2.0f);
  feTest::Item(b, "Row")->SetResponse(feInput_Select, "@pop");
  system.ProcessInput(feInput_Select, 0);
  EXPECT_EQ(system.GetActiveScreen(), a);
  EXPECT_TRUE(system.GetStates().empty());
  EXPECT_TRUE(feTest::Item(a, "Go")->IsFocused());

  // A state whose screen cannot be shown stays for a later try.
  system.PushState(feState{0, "Nobody", ""});
  // No screen has this name, so the change fails and the state is not taken off the stack.
  system.PopState();
  EXPECT_EQ(system.GetStates().size(), 1u);
}

TEST_F(UISystem, PushingTheCurrentStateNeedsAFocusedItem) {
  feTest::AddLogScreen(system, "Empty", {});
  ASSERT_TRUE(system.GoToScreen("Empty", false));
  // A screen without items has nothing focused, so there is no item name to save and no state is
  // pushed.
  system.PushCurrentUIState();
  EXPECT_TRUE(system.GetStates().empty());
  feScreen* full = feTest::AddLogScreen(system, "Full", {"Row"});
  ASSERT_TRUE(system.GoToScreen("Full", false));
  system.PushCurrentUIState();
  ASSERT_EQ(system.GetStates().size(), 1u);
  EXPECT_EQ(system.GetStates()[0].m_returnScreen, "Full");
  EXPECT_EQ(system.GetStates()[0].m_focusedItem, "Row");
  EXPECT_EQ(full->GetFocusedItem(), full->GetItem("Row"));
}

TEST_F(UISystem, ScreensDrawInNameOrder) {
  // B is added first, so drawing in the order of adding would put it ahead of A and fail the
  // comparison.
  feScreen* second = feTest::AddLogScreen(system, "B", {"InB"});
  feScreen* first = feTest::AddLogScreen(system, "A", {"InA"});
  second->SetTransition(feTransition_MoveIn);
  first->SetTransition(feTransition_MoveIn);
  log.clear();
  system.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"screen A:Render", "InA:Render", "screen B:Render", "InB:Render"}));
  // Both screens become Inactive within this call, with no Update and although neither was shown
  // through GoToScreen.
  system.Shutdown(true);
  EXPECT_EQ(first->GetTransitionState(), feTransition_Inactive);
  EXPECT_EQ(second->GetTransitionState(), feTransition_Inactive);
}

// A second class under a type string already registered.
class OtherItem : public feItemImage {
 public:
  // This hides the inherited Type with the same text, so registering OtherItem uses the key that
  // feItemImage already has.
  static constexpr char Type[] = "ItemImage";
};

TEST_F(UISystem, TheLastRegistrationOfATypeWins) {
  // An item created here is on no screen, so the test owns it and has to delete it.
  std::unique_ptr<feItem> before(system.CreateItemType("ItemImage"));
  EXPECT_EQ(dynamic_cast<OtherItem*>(before.get()), nullptr);
  // The system works through a pointer to this factory, so the new class is used from the next
  // creation on, while the item made before stays what it was.
  factories.items.Register<OtherItem>();
  std::unique_ptr<feItem> after(system.CreateItemType("ItemImage"));
  EXPECT_NE(dynamic_cast<OtherItem*>(after.get()), nullptr);
  // Asking for an unknown type directly gives null; it is reading a block of such a type that is
  // fatal.
  EXPECT_EQ(system.CreateItemType("ItemSlider"), nullptr);
  EXPECT_EQ(system.CreateScreenType("Nothing"), nullptr);
  EXPECT_EQ(factories.items.GetMethod("Nothing"), nullptr);
}

}  // namespace
