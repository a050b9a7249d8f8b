// The list-menu base: the selection round skipped rows, sliders and choices, the bars sliding with the
// transition, the scroll click's rules and the table's limits.
#include "game/ui/ingame/GM_ScreenInGMenu.h"

#include "game/ui/framework/FE_System.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A concrete menu drawn the in-game way, counting its clicks.
class TestMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenTestMenu";
  const char* GetType() const override { return Type; }
  void Render() override { RenderAsInGame(); }
  void PlayScrollClick() const override { ++clicks; }
  mutable int clicks = 0;
};

class ListMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    system.SetDevice(&device);
    factories.screens.Register<TestMenu>();
  }
  void TearDown() override { system.DeleteAllScreens(); }
  // A menu of `rows` plain rows, active.
  TestMenu* Menu(const std::string& name, int rows) {
    auto* menu = static_cast<TestMenu*>(system.CreateScreenType(TestMenu::Type));
    system.AddScreen(name, menu);
    menu->SetRowCount(rows);
    menu->SetSpeeds(2.0f, 2.0f);
    system.GoToScreen(name, false);
    system.Update(0.0f);
    return menu;
  }
  void Press(TestMenu* menu, feInput input) { menu->ProcessInput(input, 0); }

  feTest::Factories factories;
  tsRecordingDevice device;
  feSystem system{&factories.items, &factories.screens};
};

TEST_F(ListMenu, UpAndDownWrapRoundTheRowsPassingSkippedOnes) {
  TestMenu* menu = Menu("Rows", 5);
  menu->SetRowSkipped(1, true);
  menu->SetRowSkipped(4, true);
  const struct {
    int from;
    feInput input;
    int to;
  } cases[] = {
      {0, feInput_Up, 3},    // wraps to the last row that is not skipped
      {3, feInput_Down, 0},  // past the skipped last row round to row 0
      {0, feInput_Down, 2},  // over skipped row 1
      {2, feInput_Up, 0},
      {2, feInput_Down, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " input " + std::to_string(c.input));
    menu->SetCurrentRow(c.from);
    Press(menu, c.input);
    EXPECT_EQ(menu->GetCurrentRow(), c.to);
  }
}

TEST_F(ListMenu, WithEveryOtherRowSkippedTheSelectionStaysAndAllSkippedEndsTheSearch) {
  TestMenu* menu = Menu("Lonely", 4);
  for (int row : {0, 1, 3}) menu->SetRowSkipped(row, true);
  menu->SetCurrentRow(2);
  for (feInput input : {feInput_Up, feInput_Down, feInput_Down, feInput_Up}) {
    Press(menu, input);
    EXPECT_EQ(menu->GetCurrentRow(), 2);
  }
  // Every row skipped: one pass round the rows, and the selection stays where it was.
  menu->SetRowSkipped(2, true);
  Press(menu, feInput_Down);
  EXPECT_EQ(menu->GetCurrentRow(), 2);
  Press(menu, feInput_Up);
  EXPECT_EQ(menu->GetCurrentRow(), 2);
  // No rows at all: the selection stays at row 0 and Left and Right change nothing.
  TestMenu* empty = Menu("Empty", 0);
  for (feInput input : {feInput_Up, feInput_Down, feInput_Left, feInput_Right}) Press(empty, input);
  EXPECT_EQ(empty->GetCurrentRow(), 0);
}

TEST_F(ListMenu, SlidersClampAndChoicesWrap) {
  TestMenu* menu = Menu("Options", 2);
  menu->SetSlider(0, true);
  menu->SetChoice(1, true);
  menu->SetChoiceCount(1, 3);
  menu->SetCurrentRow(0);
  menu->SetSliderValue(0, 10);
  Press(menu, feInput_Right);
  EXPECT_EQ(menu->GetSliderValue(0), 10);
  Press(menu, feInput_Left);
  EXPECT_EQ(menu->GetSliderValue(0), 9);
  menu->SetSliderValue(0, 0);
  Press(menu, feInput_Left);
  EXPECT_EQ(menu->GetSliderValue(0), 0);
  menu->SetCurrentRow(1);
  Press(menu, feInput_Left);
  EXPECT_EQ(menu->GetCurrentChoice(1), 2) << "wraps to the last choice";
  Press(menu, feInput_Right);
  Press(menu, feInput_Right);
  EXPECT_EQ(menu->GetCurrentChoice(1), 1);
  EXPECT_EQ(menu->GetSliderValue(0), 0) << "the slider is not the selected row";
}

TEST_F(ListMenu, HalfWayInEveryBarIs391FromRestAndTheGridMidGrey) {
  TestMenu* menu = Menu("Sliding", 3);
  menu->SetChoice(1, true);
  menu->SetChoiceCount(1, 2);
  // Inactive: off screen, black.
  menu->SetTransition(feTransition_Inactive);
  menu->SetBarPositions();
  EXPECT_EQ(menu->GetTitleOffset(), 432.0f);
  EXPECT_EQ(menu->GetSubtitleOffset(), 400.0f);
  EXPECT_EQ(menu->GetBackgroundColour(), 0xFF000000u);
  // At rest (active) the bar table's positions.
  system.GoToScreen("Sliding", false);
  system.Update(1.0f);
  ASSERT_EQ(menu->GetTransitionState(), feTransition_Active);
  menu->SetBarPositions();
  std::vector<gmScreenInGMenu::Bar> rest;
  for (int i = 0; i < menu->GetBarCount(); ++i) rest.push_back(menu->GetBar(i));
  ASSERT_EQ(rest.size(), 2u + 2u + 4u + 2u) << "title, plain row, choice row's two parts, plain row";
  EXPECT_EQ(rest[0].x1, 0.0f);
  EXPECT_EQ(rest[0].x2, 400.0f);
  EXPECT_EQ(rest[2].x1, 640.0f) << "a plain row runs from the right edge";
  EXPECT_EQ(rest[2].x2, 240.0f);
  EXPECT_EQ(rest[2].y1, 310.0f) << "row 0 lowered by the row drop of 50";
  EXPECT_EQ(rest[4].x2, 244.0f) << "a choice row's label part";
  EXPECT_EQ(rest[6].x2, 440.0f) << "a choice row's value part";
  EXPECT_EQ(rest[8].y1, 230.0f) << "rows 40 apart";
  EXPECT_EQ(menu->GetBackgroundColour(), 0xFFFFFFFFu);
  // Moving out half way: each bar 391 further out, left-anchored ones left and right-anchored ones right.
  menu->SetTransition(feTransition_MoveOut);
  menu->Update(0.25f);
  ASSERT_NEAR(menu->GetTransitionFraction(), 0.5f, 1e-6f);
  menu->SetBarPositions();
  for (int i = 0; i < menu->GetBarCount(); ++i) {
    SCOPED_TRACE(i);
    const float shift = menu->GetBar(i).x1 - rest[static_cast<std::size_t>(i)].x1;
    EXPECT_EQ(std::abs(shift), 391.0f);
    EXPECT_EQ(menu->GetBar(i).x2 - rest[static_cast<std::size_t>(i)].x2, shift);
  }
  EXPECT_LT(menu->GetBar(0).x1, 0.0f) << "the title slides out to the left";
  EXPECT_GT(menu->GetBar(2).x1, 640.0f) << "a plain row slides out to the right";
  EXPECT_EQ(menu->GetBackgroundColour(), 0xFF7F7F7Fu) << "mid-grey";
}

TEST_F(ListMenu, TheScrollClickNeedsAnEpisodeAndTheOverlayFlagExceptOnConfirmQuit) {
  // Outside an episode (the meta game's state is not 1) no menu clicks but the quit confirmation.
  for (const char* name : {"Options", "ConfirmQuit"}) {
    SCOPED_TRACE(name);
    TestMenu* menu = Menu(name, 3);
    menu->SetRenderTargets(false, true);
    Press(menu, feInput_Down);
    Press(menu, feInput_Up);
    EXPECT_EQ(menu->clicks, std::string(name) == "ConfirmQuit" ? 2 : 0);
  }
}

TEST_F(ListMenu, ThePulseRunsAtSixRadiansASecondAndWraps) {
  TestMenu* menu = Menu("Pulse", 1);
  menu->Update(0.5f);
  EXPECT_FLOAT_EQ(menu->GetPulsePhase(), 3.0f);
  menu->Update(0.75f);
  EXPECT_NEAR(menu->GetPulsePhase(), 7.5f - 2.0f * 3.14159265f, 1e-4f);
  // At phase π/2 the selected text is fully the normal colour; at 3π/2 fully white.
  menu->Update((3.14159265f / 2.0f - menu->GetPulsePhase() + 2.0f * 3.14159265f) / 6.0f);
  EXPECT_NEAR(menu->PulseColour().r, gmScreenInGMenu::c_normalTextColor.r, 1e-4f);
}

using ListMenuDeathTest = ListMenu;

TEST_F(ListMenuDeathTest, MoreRowsOrChoicesThanTheTableHoldsAreFatalNamingTheMenu) {
  TestMenu* menu = Menu("TooLong", 1);
  EXPECT_EXIT(menu->SetRowCount(8), ::testing::ExitedWithCode(1), "menu \"TooLong\": 8 rows");
  EXPECT_EXIT(menu->SetChoiceCount(0, 5), ::testing::ExitedWithCode(1), "menu \"TooLong\": 5 choices in row 0");
  EXPECT_EXIT(menu->SetRowLabel(7, "KEY_X"), ::testing::ExitedWithCode(1), "menu \"TooLong\": the label of row 7");
}

}  // namespace
