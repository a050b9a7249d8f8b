// The intro's screens read from a scripted pad in the front end's command mode: the title's start press
// (ignored while the title moves in, then three start sounds and the start menu in the same update) and the
// intro movie's skip (any button on "Attract", never a stick, only select or start anywhere else).
#include "game/flow/input/GM_InputManager.h"
#include "game/ui/items/GM_ItemIntroFMV.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/screens/GM_ScreenPrGTitle.h"
#include "game/ui/framework/FE_System.h"
#include "platform/pad/PAD_State.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class TitlePad : public ::testing::Test {
 protected:
  void SetUp() override {
    pad.Start();
    pad.input.SetCommandMode(gmInputCmdMode_FrontEnd);
    pad.Frame();
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    system.SetDevice(&device);
  }
  void TearDown() override {
    system.DeleteAllScreens();
    pad.Stop();
  }
  // One pad frame with the buttons held (and the sticks where given, 128 the centre).
  void Hold(std::uint16_t buttons, std::uint8_t leftX = 128, std::uint8_t rightX = 128) {
    platform::pad::State& state = pad.pads.pads[0];
    state.buttons = buttons;
    state.PressuresFromButtons();
    state.axes[0] = rightX;
    state.axes[1] = 128;
    state.axes[2] = leftX;
    state.axes[3] = 128;
    pad.Frame();
  }
  std::string Active() const {
    const feScreen* screen = system.GetActiveScreen();
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }

  testsupport::GameCommandPad pad;
  tsRecordingDevice device;
  feSystem system{nullptr, nullptr};
};

TEST_F(TitlePad, StartWhileTheTitleMovesInDoesNothingAndOnceInPlaysThreeStartSoundsAndLeavesInThatUpdate) {
  tsSoundGame sound;
  sound.Start(tsSoundListFile({{"UI_PressStart", 1.0f, 1.0f, 1.0f, 1.0f, 2, {"Start"}}}));
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(gmScreenPrGTitle::c_startSound, static_cast<int>(gmSoundID_UI_PressStart));

  system.AddScreen(gmScreenPrGTitle::c_startMenu, new gmScreen);
  auto* title = new gmScreenPrGTitle;
  system.AddScreen("TitleScreen", title);
  title->SetSpeeds(1.0f, 1.0f);  // a second to move in
  system.GoToScreen("TitleScreen", false);
  system.Update(0.05f);
  ASSERT_EQ(title->GetTransitionState(), feTransition_MoveIn);

  // Pressed and held through the move-in: no sound, no change of screen, the slow pulse.
  Hold(platform::pad::kStart);
  const float phase = title->GetPulsePhase();
  system.Update(0.05f);
  ASSERT_EQ(title->GetTransitionState(), feTransition_MoveIn);
  EXPECT_EQ(title->GetStartVoice(), 0u);
  EXPECT_EQ(Active(), "TitleScreen");
  EXPECT_NEAR(title->GetPulsePhase() - phase, 0.05f * gmScreenPrGTitle::c_pulseSpeed, 1e-4f);
  Hold(0);
  for (int i = 0; i < 30 && title->GetTransitionState() != feTransition_Active; ++i) system.Update(0.05f);
  ASSERT_EQ(title->GetTransitionState(), feTransition_Active);
  EXPECT_EQ(title->GetStartVoice(), 0u) << "the press during the move-in is not kept";
  EXPECT_EQ(Active(), "TitleScreen");

  // Fully in: one press plays the start sound three times (the last one's voice kept) and goes on at once.
  const unsigned before = player->PlayVoiceImmediate(gmSoundID_UI_PressStart, 0.0f, false);
  Hold(platform::pad::kStart);
  title->ExecTransition_MoveIn();  // the pulse from black, rising
  system.Update(0.01f);
  EXPECT_EQ(title->GetStartVoice(), before + gmScreenPrGTitle::c_startSoundRepeats) << "three voices started";
  EXPECT_TRUE(player->IsVoicePlaying(title->GetStartVoice(), true));
  EXPECT_EQ(Active(), gmScreenPrGTitle::c_startMenu) << "at once, the title moving out";
  EXPECT_EQ(title->GetTransitionState(), feTransition_MoveOut);
  EXPECT_NEAR(title->GetPulsePhase(), 0.01f * gmScreenPrGTitle::c_pressedPulseSpeed, 1e-4f) << "twelve times faster";
  // Held on: no further sounds.
  Hold(platform::pad::kStart);
  const unsigned voice = title->GetStartVoice();
  title->Update(0.01f);
  EXPECT_EQ(title->GetStartVoice(), voice);
  if (gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
}

// The intro movie item on a screen of the name, with no movie playing (skips are seen in its finished flag).
class IntroMovieSkip : public TitlePad {
 protected:
  gmItemIntroFMV* Movie(const std::string& screenName) {
    system.DeleteAllScreens();
    auto* screen = new gmScreen;
    system.AddScreen(screenName, screen);
    auto* item = new gmItemIntroFMV;
    item->Initialise(screen, screen->AddItem("Movie", item));
    return item;
  }
};

TEST_F(IntroMovieSkip, OnAttractEveryButtonSkipsButNoStickElsewhereOnlySelectOrStart) {
  // Qualified: tests built into one unit with this one name a kCross of their own (a command number).
  namespace pad = platform::pad;
  const struct {
    const char* what;
    std::uint16_t buttons;
    std::uint8_t leftX, rightX;
    bool skipsAttract, skipsOther;
  } cases[] = {
      {"start", pad::kStart, 128, 128, true, true},
      {"cross", pad::kCross, 128, 128, true, false},
      {"triangle", pad::kTriangle, 128, 128, true, false},
      {"square", pad::kSquare, 128, 128, true, false},
      {"circle", pad::kCircle, 128, 128, true, false},
      {"left", pad::kLeft, 128, 128, true, false},
      {"right", pad::kRight, 128, 128, true, false},
      {"up", pad::kUp, 128, 128, true, false},
      {"down", pad::kDown, 128, 128, true, false},
      {"L1", pad::kL1, 128, 128, true, false},
      {"L2", pad::kL2, 128, 128, true, false},
      {"R1", pad::kR1, 128, 128, true, false},
      {"R2", pad::kR2, 128, 128, true, false},
      {"right stick right", 0, 128, 255, false, false},  // a stick is never pressed, only pushed
      {"left stick right", 0, 255, 128, false, false},
      {"left stick left", 0, 0, 128, false, false},
      {"select button", pad::kSelect, 128, 128, false, false},  // no command of 17 to 33
      {"nothing", 0, 128, 128, false, false},
  };
  for (const auto& c : cases) {
    for (const bool attract : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (attract ? " on Attract" : " elsewhere"));
      gmItemIntroFMV* movie = Movie(attract ? gmItemIntroFMV::c_attractScreen : "LogoMovie");
      Hold(0);
      Hold(c.buttons, c.leftX, c.rightX);
      movie->ProcessInput(feInput_None, 0);
      EXPECT_EQ(movie->IsFinished(), attract ? c.skipsAttract : c.skipsOther);
    }
  }
  // The UI's select skips anywhere.
  gmItemIntroFMV* movie = Movie("LogoMovie");
  Hold(0);
  movie->ProcessInput(feInput_Select, 0);
  EXPECT_TRUE(movie->IsFinished());
}

}  // namespace
