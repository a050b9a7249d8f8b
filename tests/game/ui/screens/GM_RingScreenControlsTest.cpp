// What the ring screens share: the stick's click once a deflection over a scripted pad, the rotation loop's
// start and stop thresholds with one voice at most, the information panel's toggle and the inputs it holds,
// and the items a ring screen cannot run without.
#include "game/ui/screens/GM_RingScreenControls.h"

#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_GameCommandPad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Controls whose loop voices are numbered from 1 and noted instead of played.
class CountingControls : public gmRingScreenControls {
 public:
  std::vector<std::string> voices;
  std::vector<gmSoundID> loops;  // the sound of each voice started

 protected:
  unsigned int StartLoop(gmSoundID loop) override {
    loops.push_back(loop);
    voices.push_back("start " + std::to_string(++next));
    return next;
  }
  void StopLoop(unsigned int voice) override { voices.push_back("stop " + std::to_string(voice)); }

 private:
  unsigned int next = 0;
};

class RingControls : public ::testing::Test {
 protected:
  void TearDown() override {
    // The panel gives its fonts back before the screens go.
    if (panel != nullptr) panel->UnloadResources();
    system.DeleteAllScreens();
  }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  // A screen with a help text and a loaded panel.
  feScreen* Screen(const std::string& name) {
    auto* screen = new gmScreen;
    system.AddScreen(name, screen);
    help = new gmItemHelpText;
    help->Initialise(screen, screen->AddItem("HelpText", help));
    panel = new gmItemExtraInfo;
    panel->Initialise(screen, screen->AddItem("ExtraInfo", panel));
    panel->LoadResources();
    return screen;
  }
  void Slide(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) panel->Update(0.05f);
  }

  tsUISoundsHeard sounds;
  feSystem system{nullptr, nullptr};
  gmItemHelpText* help = nullptr;
  gmItemExtraInfo* panel = nullptr;
};

TEST_F(RingControls, TheLoopStartsAboveThreeTenthsStopsBelowTwoAndNeverTwice) {
  CountingControls controls;
  const struct {
    float toGo;
    unsigned int voice;  // after the frame
  } frames[] = {
      {0.0f, 0},  {0.3f, 0},  // not above the start
      {0.4f, 1},              // a one-face turn from rest: 0.2 of a turn is 0.4 of a half turn
      {0.8f, 1},              // a second turn while it plays: no second voice
      {0.25f, 1}, {0.2f, 1},  // between the two, and at the stop itself: nothing changes
      {0.19f, 0},             // below the stop
      {0.1f, 0},  {0.31f, 2},
  };
  for (const auto& f : frames) {
    controls.UpdateRotationSound(f.toGo, gmSoundID_UI_Menu_Rotate);
    EXPECT_EQ(controls.GetRotationVoice(), f.voice) << f.toGo;
  }
  EXPECT_EQ(controls.voices, (std::vector<std::string>{"start 1", "stop 1", "start 2"}));
  EXPECT_EQ(controls.loops, (std::vector<gmSoundID>{gmSoundID_UI_Menu_Rotate, gmSoundID_UI_Menu_Rotate}));
  controls.StopRotationSound();
  controls.StopRotationSound();
  EXPECT_EQ(controls.voices.back(), "stop 2");
  EXPECT_EQ(controls.voices.size(), 4u) << "stopping with no voice does nothing";
}

TEST_F(RingControls, TheInfoCommandShowsAHiddenPanelHidesAShownOneAndOnlyRefillsOneSliding) {
  Screen("CharacterSelectRing");
  gmRingScreenControls controls;
  controls.TogglePanel(*panel, *help, "KEY_OWN", "KEY_OWN2");
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_HELPTEXT_EXTRAINFO");
  EXPECT_EQ(help->GetPendingLine2(), "");
  // Still sliding in: nothing changes.
  help->FadeToNewHelpText("unchanged", "");
  controls.TogglePanel(*panel, *help, "KEY_OWN", "KEY_OWN2");
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  EXPECT_EQ(help->GetPendingLine1(), "unchanged");
  Slide(0.3f);
  controls.TogglePanel(*panel, *help, "KEY_OWN", "KEY_OWN2");
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_OWN");
  EXPECT_EQ(help->GetPendingLine2(), "KEY_OWN2");
}

TEST_F(RingControls, APanelNotHiddenHoldsEveryInputAndCancelClosesIt) {
  Screen("LevelSelectRing");
  gmRingScreenControls controls;
  for (feInput input : {feInput_Left, feInput_Right, feInput_Select, feInput_Cancel, feInput_None}) {
    EXPECT_FALSE(controls.PanelHoldsInput(input, *panel, *help, "KEY_OWN", "")) << "hidden: " << input;
  }
  panel->SetState(true);
  panel->Update(0.1f);  // still arriving
  for (feInput input : {feInput_Left, feInput_Right, feInput_Up, feInput_Select, feInput_None}) {
    EXPECT_TRUE(controls.PanelHoldsInput(input, *panel, *help, "KEY_OWN", "")) << input;
    EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In);
  }
  EXPECT_TRUE(sounds.Heard().empty());
  EXPECT_TRUE(controls.PanelHoldsInput(feInput_Cancel, *panel, *help, "KEY_OWN", "KEY_OWN2"));
  EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(help->GetPendingLine1(), "KEY_OWN");
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Cancel"});
  // Sliding out still holds the input until it is gone.
  EXPECT_TRUE(controls.PanelHoldsInput(feInput_Left, *panel, *help, "KEY_OWN", ""));
  Slide(0.3f);
  EXPECT_FALSE(controls.PanelHoldsInput(feInput_Left, *panel, *help, "KEY_OWN", ""));
}

using RingControlsDeathTest = RingControls;

TEST_F(RingControlsDeathTest, ARingScreenWithoutItsHelpTextOrPanelIsFatalNamingBoth) {
  auto* bare = new gmScreen;
  system.AddScreen("MainMenuRing", bare);
  EXPECT_EXIT(gmRingScreenControls::RequireHelpText(*bare), ::testing::ExitedWithCode(1),
              "screen \"MainMenuRing\" has no help text item \"HelpText\"");
  // An item of the wrong class under the name does not count.
  bare->AddItem("ExtraInfo", new gmItemHelpText);
  EXPECT_EXIT(gmRingScreenControls::RequireExtraInfo(*bare), ::testing::ExitedWithCode(1),
              "screen \"MainMenuRing\" has no information panel item \"ExtraInfo\"");
  feScreen* full = Screen("CharacterSelectRing");
  EXPECT_EQ(&gmRingScreenControls::RequireHelpText(*full), help);
  EXPECT_EQ(&gmRingScreenControls::RequireExtraInfo(*full), panel);
}

// ---------------------------------------------------------------------------------------------------------
// Over a scripted pad in the front end's command mode.

class RingControlsPad : public RingControls {
 protected:
  void SetUp() override {
    RingControls::SetUp();
    pad.Start();
    pad.input.SetCommandMode(gmInputCmdMode_FrontEnd);
    pad.Frame();
  }
  void TearDown() override {
    pad.Stop();
    RingControls::TearDown();
  }
  // One frame with the buttons held and the left stick at x (128 the centre); whether a button was pressed.
  bool Frame(std::uint16_t buttons, std::uint8_t stickX = 128) {
    platform::pad::State& state = pad.pads.pads[0];
    state.buttons = buttons;
    state.PressuresFromButtons();
    state.axes[2] = stickX;
    state.axes[3] = 128;
    pad.Frame();
    return controls.ReadButtonsAndStick();
  }
  testsupport::GameCommandPad pad;
  gmRingScreenControls controls;
};

TEST_F(RingControlsPad, TheStickClicksOnceADeflectionAndTheButtonsAreReportedOnTheirPress) {
  const struct {
    std::uint16_t buttons;
    std::uint8_t x;
    bool pressed;
    int clicks;  // so far
  } frames[] = {
      {0, 128, false, 0},
      {0, 255, false, 1},  // pushed right: one click
      {0, 255, false, 1},  // held: the repeat does not click again
      {0, 250, false, 1},
      {0, 180, false, 1},  // back within half of the way: free again, no click
      {0, 0, false, 2},    // pushed left: a new click
      {0, 40, false, 2},
      {platform::pad::kRight, 128, true, 2},  // a button press is the screen's to sound
      {platform::pad::kRight, 128, false, 2},
      {platform::pad::kLeft, 128, true, 2},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE("buttons " + std::to_string(f.buttons) + " x " + std::to_string(f.x));
    EXPECT_EQ(Frame(f.buttons, f.x), f.pressed);
    EXPECT_EQ(Count("UI_Scroll"), f.clicks);
  }
}

TEST_F(RingControlsPad, TheInfoRequestIsTakenOnlyWhileTheScreenIsActive) {
  Frame(platform::pad::kCircle);
  controls.NoteInfoRequest(feTransition_Active);
  EXPECT_TRUE(controls.IsInfoRequested());
  Frame(platform::pad::kCircle);
  controls.NoteInfoRequest(feTransition_Active);
  EXPECT_FALSE(controls.IsInfoRequested()) << "held, not pressed";
  Frame(0);
  Frame(platform::pad::kCircle);
  controls.NoteInfoRequest(feTransition_MoveIn);
  EXPECT_FALSE(controls.IsInfoRequested()) << "moving in: the flag is left as it was";
  controls.NoteInfoRequest(feTransition_Active);
  EXPECT_TRUE(controls.IsInfoRequested());
  controls.NoteInfoRequest(feTransition_MoveOut);
  EXPECT_TRUE(controls.IsInfoRequested());
  controls.ClearInfoRequest();
  EXPECT_FALSE(controls.IsInfoRequested());
}

}  // namespace
