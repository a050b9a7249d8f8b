// Screens: the transition fraction, focus moves past disabled items, screen commands and the state push,
// the render order.
#include "tests/game/ui/framework/FE_TestUI.h"

#include <gtest/gtest.h>

namespace {

using feTest::Factories;
using feTest::LogItem;

// Drives one feScreen at a time by calling SetTransition, Update, ProcessInput and Render on it
// directly; the system creates the screens and holds the state stack. SetTransition starts a move,
// Update advances its fraction, and the screen itself turns MoveIn into Active and MoveOut into
// Inactive when the fraction reaches its end. Log screens and items add their hooks to the
// fixture's log, so comparing the whole log checks which hooks ran and in what order.
class UIScreen : public feTest::SystemFixture {};

TEST_F(UIScreen, FractionRunsAtTheScreensSpeeds) {
  // The fraction changes by time multiplied by speed. Moving in at speed 2, an update of 0.3 adds
  // 0.6.
  feScreen* screen = feTest::AddLogScreen(system, "A", {"I"}, 2.0f, 0.5f);
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
  screen->Update(0.3f);
  EXPECT_FLOAT_EQ(screen->GetTransitionFraction(), 0.6f);
  EXPECT_EQ(screen->GetTransitionState(), feTransition_MoveIn);
  screen->Update(0.3f);
  EXPECT_EQ(screen->GetTransitionFraction(), 1.0f) << "1.2 is clamped";
  EXPECT_EQ(screen->GetTransitionState(), feTransition_Active);
  EXPECT_EQ(feTest::Item(screen, "I")->GetTransition(), feTransition_Active);
  screen->SetTransition(feTransition_MoveOut);
  // Starting the move out leaves the fraction at 1; only the updates that follow count it down.
  EXPECT_EQ(screen->GetTransitionFraction(), 1.0f);
  screen->Update(1.0f);
  EXPECT_FLOAT_EQ(screen->GetTransitionFraction(), 0.5f);
  // 1.5 at speed 0.5 takes off 0.75, more than the 0.5 that is left, so the fraction stops at
  // exactly 0 and the screen becomes Inactive.
  screen->Update(1.5f);
  EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
  EXPECT_EQ(screen->GetTransitionState(), feTransition_Inactive);
}

TEST_F(UIScreen, SpeedZeroArrivesInsideTheCallHookBeforeItems) {
  feScreen* screen = feTest::AddLogScreen(system, "A", {"I"});
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(screen->GetTransitionState(), feTransition_Active);
  EXPECT_EQ(screen->GetTransitionFraction(), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"screen A:MoveIn", "I:MoveIn", "screen A:Active", "I:Active"}));
  EXPECT_TRUE(feTest::Item(screen, "I")->IsFocused()) << "the default item takes the focus on entry";
  log.clear();
  screen->SetTransition(feTransition_MoveOut);
  EXPECT_EQ(screen->GetTransitionState(), feTransition_Inactive);
  EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"screen A:MoveOut", "I:MoveOut", "screen A:Inactive", "I:Inactive"}));
}

TEST_F(UIScreen, ResponsesPassOverDisabledItems) {
  struct Case {
    const char* name;
    std::vector<std::string> disabled;
    // Down responses of A, B, C.
    const char* a;
    const char* b;
    const char* c;
    const char* focus;  // where the focus ends when Start answers "A"
  };
  // A disabled item hands the move on to its own Down response until an enabled item is found. In
  // the fourth case the chain circles between B and C without coming back to A, so a search that
  // stopped only at its first item would never end.
  const std::vector<Case> cases = {
      {"an enabled item takes the focus", {}, "B", "C", "A", "A"},
      {"disabled A answering B focuses B", {"A"}, "B", "C", "A", "B"},
      {"A and B answering each other keep the focus", {"A", "B"}, "B", "A", "", "Start"},
      {"disabled A to B to C to B never ends", {"A", "B", "C"}, "B", "C", "B", "Start"},
      {"a screen command on the way keeps the focus", {"A"}, "$Other", "", "", "Start"},
      {"no response on the way keeps the focus", {"A"}, "", "", "", "Start"},
      {"an unknown item keeps the focus", {"A"}, "Nobody", "", "", "Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system.DeleteAllScreens();
    feScreen* screen = feTest::AddLogScreen(system, "S", {"Start", "A", "B", "C"});
    feTest::Item(screen, "Start")->SetResponse(feInput_Down, "A");
    feTest::Item(screen, "A")->SetResponse(feInput_Down, c.a);
    feTest::Item(screen, "B")->SetResponse(feInput_Down, c.b);
    feTest::Item(screen, "C")->SetResponse(feInput_Down, c.c);
    for (const std::string& name : c.disabled) screen->GetItem(name)->SetFlags(feItem::c_disabled);
    screen->SetFocusedItem("Start");
    // Null means the screen dealt with the input itself. That holds even for "$Other": a command
    // met on the way past a disabled item is neither carried out nor returned.
    EXPECT_EQ(screen->ProcessInput(feInput_Down, 0), nullptr);
    EXPECT_EQ(*screen->GetFocusedItem()->GetName(), c.focus);
  }
}

TEST_F(UIScreen, CommandsGoToTheSystemAndPushesSaveTheState) {
  struct Case {
    const char* response;
    const char* returned;
    int pushedFlags;  // -1: nothing pushed
  };
  // "@push;" is cut off and the rest is returned for the system to act on. What follows decides
  // the saved flags: "%" gives c_wait, "$" gives 0.
  for (const Case& c : {Case{"@push;%B", "%B", feState::c_wait}, Case{"@push;$B", "$B", 0}, Case{"%B", "%B", -1},
                        Case{"$B", "$B", -1}, Case{"@pop", "@pop", -1}, Case{"@exit", "@exit", -1},
                        Case{"@other", "@other", -1}}) {
    SCOPED_TRACE(c.response);
    // The counts below rely on this emptying the state stack as well: the second case expects one
    // state, not two, and the third expects none.
    system.DeleteAllScreens();
    feScreen* screen = feTest::AddLogScreen(system, "A", {"Row", "Other"});
    feTest::Item(screen, "Row")->SetResponse(feInput_Select, c.response);
    screen->SetFocusedItem("Row");
    const char* returned = screen->ProcessInput(feInput_Select, 0);
    ASSERT_NE(returned, nullptr);
    EXPECT_STREQ(returned, c.returned);
    if (c.pushedFlags < 0) {
      EXPECT_TRUE(system.GetStates().empty());
    } else {
      ASSERT_EQ(system.GetStates().size(), 1u);
      EXPECT_EQ(system.GetStates().back().m_flags, c.pushedFlags);
      EXPECT_EQ(system.GetStates().back().m_returnScreen, "A");
      EXPECT_EQ(system.GetStates().back().m_focusedItem, "Row");
    }
  }
  // Pop and exit have to match the whole string, while a push needs more than the bare word.
  EXPECT_TRUE(feScreen::IsCommand_Pop("@pop"));
  EXPECT_FALSE(feScreen::IsCommand_Pop("@pop;"));
  EXPECT_FALSE(feScreen::IsCommand_Exit("@exit2"));
  EXPECT_FALSE(feScreen::IsCommand_Push("@push"));
}

TEST_F(UIScreen, RenderOrderDrawsVisibleLiveItemsInOrder) {
  feScreen* screen = feTest::AddLogScreen(system, "A", {"Front", "Middle", "Background"});
  screen->SetTransition(feTransition_MoveIn);
  // False moves an item to the start of the order, where it is drawn first, and true moves it to
  // the end. Front, Middle, Background becomes Background, Front, Middle and then Background,
  // Middle, Front; Middle is left out of the drawing below.
  EXPECT_TRUE(screen->ChangeItemRenderOrder("Background", false));
  EXPECT_FALSE(screen->ChangeItemRenderOrder("Nobody", true));
  EXPECT_TRUE(screen->ChangeItemRenderOrder("Front", true));
  screen->GetItem("Middle")->SetFlags(feItem::c_disabled);  // not visible
  log.clear();
  screen->Render();
  EXPECT_EQ(log, (std::vector<std::string>{"screen A:Render", "Background:Render", "Front:Render"}));
}

}  // namespace
