/*
 * Checks the game's option store through its static interface: what a reset restores and what it
 * leaves alone, which setters fire an apply action, and how a bad index ends the program. The
 * fixture installs a defaults source and three apply actions that log a word each, then starts the
 * store. Each test compares stored values, the log or the exit message with what it expects.
 */
#include "game/flow/GM_Options.h"

#include "game/flow/GM_OptionsData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At namespace scope so that the captureless lambdas in SetUp can append to it; it outlives each
// test, hence the clear at the start of SetUp.
std::vector<std::string> s_applied;

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    s_applied.clear();
    // Installed before Startup, whose reset has to read these values already: the stereo and 0.75
    // checked in the first test come from here.
    gmOptions::SetDefaultsSource([](gmOptionsData& data) {
      data.ints[gmOptions::NameInt_SoundMode] = gmOptions::SoundMode_Stereo;
      data.floats[gmOptions::NameFloat_MusicVolume] = 0.75f;
      data.ints[gmOptions::NameInt_ControllerConfiguration] = 9;  // not the configuration's to reset
    });
    gmOptions::SetApplyAction(gmOptions::NameBool_Widescreen, [] { s_applied.push_back("widescreen"); });
    gmOptions::SetApplyAction(gmOptions::NameInt_ControllerConfiguration, [] { s_applied.push_back("controller"); });
    gmOptions::SetApplyAction(gmOptions::NameFloat_MusicVolume, [] { s_applied.push_back("music"); });
    gmOptions::Startup();
  }
  void TearDown() override {
    gmOptions::Shutdown();
    // The store's hooks are static and would otherwise carry over into later tests in the same
    // process.
    gmOptions::SetDefaultsSource(nullptr);
    gmOptions::SetApplyAction(gmOptions::NameBool_Widescreen, nullptr);
    gmOptions::SetApplyAction(gmOptions::NameInt_ControllerConfiguration, nullptr);
    gmOptions::SetApplyAction(gmOptions::NameFloat_MusicVolume, nullptr);
  }
};

TEST_F(Options, StartupResetsToTheDefaults) {
  EXPECT_TRUE(gmOptions::IsStarted());
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring));
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_Vibration));
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode), gmOptions::SoundMode_Stereo);
  // The source wrote 9, yet 0 is read back: a reset does not take this option from the source.
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_ControllerConfiguration), 0);
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume), 0.75f);
  EXPECT_TRUE(s_applied.empty()) << "resetting applies nothing";
}

TEST_F(Options, ResetKeepsTheControllerConfigurationAndScreenPosition) {
  gmOptions::SetOptionInt(gmOptions::NameInt_ControllerConfiguration, 2);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetX, 4.0f);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, -3.0f);
  gmOptions::SetOptionInt(gmOptions::NameInt_SoundMode, gmOptions::SoundMode_Mono);
  gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, false);
  gmOptions::ResetToDefaults();
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_ControllerConfiguration), 2);
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetX), 4.0f);
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetY), -3.0f);
  // Mono was stored above, so stereo here shows the source was consulted again. The look spring
  // returns to true although the source never sets it.
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode), gmOptions::SoundMode_Stereo);
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring));
}

TEST_F(Options, SettingStoresThenAppliesOnlyWhereAnActionExists) {
  gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, 0.5f);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_DialogueVolume, 0.25f);
  EXPECT_TRUE(s_applied.empty()) << "effects and dialogue volumes change nothing else";
  gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, 0.5f);
  gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, true);
  gmOptions::SetOptionInt(gmOptions::NameInt_ControllerConfiguration, 1);
  gmOptions::ApplyOptionBool(gmOptions::NameBool_Widescreen);
  gmOptions::ApplyOptionInt(gmOptions::NameInt_ControllerConfiguration);
  // The first three entries come from the setters in call order, the last two from the Apply
  // calls, which run the action without a new value.
  EXPECT_EQ(s_applied, (std::vector<std::string>{"music", "widescreen", "controller", "widescreen", "controller"}));
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume), 0.5f);
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen));
}

// An index outside its table stops the program before anything is stored.
TEST_F(Options, AnIndexOutsideItsTableIsFatal) {
  // 5 is the first index past the table's end. The statement runs in a child process, so the exit
  // does not end the test program.
  EXPECT_EXIT(gmOptions::SetOptionFloat(static_cast<gmOptions::NameFloat>(5), 1.0f), ::testing::ExitedWithCode(1),
              "gmOptions: float option 5 outside 0..4");
  EXPECT_EXIT(gmOptions::ApplyOptionInt(static_cast<gmOptions::NameInt>(-1)), ::testing::ExitedWithCode(1),
              "gmOptions: integer option -1 outside 0..3");
}

}  // namespace
