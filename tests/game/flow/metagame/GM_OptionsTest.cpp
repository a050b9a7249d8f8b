// The options: defaults from the game configuration and the region, what setting each applies, and the
// index checks.
#include "game/flow/metagame/GM_Options.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/UT_GameConfig.h"
#include "graphics/device/GX_DisplayMode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

// Writes a game configuration to a temporary root, starts the options on it and checks what the
// getters and the systems behind them then report. Start runs the dictionary manager, the
// configuration, the localisation and the options in that order, since the options draw their
// defaults from the two before them. Tests call Start themselves so that they can pass changed
// values or an aspect, which reaches the localisation through s_aspect. Effects are read from the
// sound hooks, the input manager's port data and the global widescreen flag.
int s_aspect = 0;

class Options : public ::testing::Test {
 protected:
  void Start(const ts::GameConfigChanges& changes = {}, int aspect = 0) {
    dbDictionaryManager::Startup(true);
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    s_aspect = aspect;
    // The aspect is stored first because the source may be asked during the startups below. A
    // namespace variable lets the lambda do without a capture, so it holds no reference to a
    // fixture.
    utLocalisation::SetAspectRatioSource([] { return s_aspect; });
    utLocalisation::Startup();
    gmOptions::Startup();
  }
  void TearDown() override {
    gmOptions::Shutdown();
    utLocalisation_ResetForTesting();
    // The widescreen test runs TearDown by hand and the framework then calls it once more, so the
    // steps here have to bear being run twice.
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
    // The flag is global and starting the options does not write it, so a true left over would
    // fail the check that starting applies nothing.
    g_isWidescreen = false;
  }

  tsTempDataRoot m_root;
};

TEST_F(Options, TheConfigurationGivesTheDefaults) {
  ts::GameConfigChanges changes;
  changes.values = {{"vibrationEnabled", "false"}, {"invertYAxis", "true"},         {"difficulty", "Extreme"},
                    {"soundMode", "Mono"},         {"soundVolumeDialogue", "0.25"}, {"soundVolumeEffects", "0.5"},
                    {"soundVolumeMusic", "0.75"}};
  Start(changes);
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_Vibration));
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis));
  // Look spring and widescreen are absent from the changes above, so these two lines check the
  // base configuration.
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring));
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen));
  // Words in the configuration become numbers in the store: "Extreme" is read back as 2.
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty), 2);
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode), gmOptions::SoundMode_Mono);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_DialogueVolume), 0.25f);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume), 0.5f);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume), 0.75f);
  // The sound layer reads them.
  EXPECT_EQ(gmSoundSystem3::Hooks().getVolumeOption(2), 0.75f);
  EXPECT_EQ(gmSoundSystem3::Hooks().getSoundMode(), gmOptions::SoundMode_Mono);
  // Index 1 is the effects volume, as index 2 above was the music volume. A value stored through
  // the hook comes back from the getter, so both reach the same setting.
  gmSoundSystem3::Hooks().setVolumeOption(1, 0.125f);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume), 0.125f);
}

TEST_F(Options, ResetKeepsTheControllerConfigurationAndScreenPosition) {
  Start();
  gmOptions::SetOptionInt(gmOptions::NameInt_ControllerConfiguration, 2);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetX, 4.0f);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_ScreenOffsetY, -3.0f);
  gmOptions::SetOptionInt(gmOptions::NameInt_SoundMode, gmOptions::SoundMode_Mono);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, 0.1f);
  gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, false);
  // Three of the six values set above survive this call. The other three go back: sound mode from
  // mono to stereo, music volume from 0.1 to 0.8 and look spring from false to true.
  gmOptions::ResetToDefaults();
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_ControllerConfiguration), 2);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetX), 4.0f);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetY), -3.0f);
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode), gmOptions::SoundMode_Stereo);
  EXPECT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume), 0.8f);
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring));
}

// A region whose default aspect is widescreen starts in widescreen though the configuration says no; the
// shell's apply sets the display's flag.
TEST_F(Options, AWidescreenRegionStartsInWidescreen) {
  for (const int aspect : {0, 1, 2}) {
    SCOPED_TRACE(aspect);
    Start({}, aspect);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen), aspect == 2);
    EXPECT_FALSE(g_isWidescreen) << "starting applies nothing";
    // Applying pushes the stored value to the display without changing it, so the flag turns true
    // for aspect 2 and stays false for 0 and 1.
    gmOptions::ApplyOptionBool(gmOptions::NameBool_Widescreen);
    EXPECT_EQ(g_isWidescreen, aspect == 2);
    // Setting stores and applies in one call, which is why the flag is now true for aspects 0 and
    // 1 as well.
    gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, true);
    EXPECT_TRUE(g_isWidescreen);
    // Shuts everything down by hand so that the next pass can call Start again and finds the flag
    // cleared.
    TearDown();
  }
}

TEST_F(Options, TheControllerConfigurationReachesPlayer0) {
  Start();
  gmInputConfigUtil::InitConfigMaps();
  // The options are not handed this object and find it by themselves, so it has to exist before
  // the controller option is set.
  gmInputManager input;
  gmOptions::SetOptionInt(gmOptions::NameInt_ControllerConfiguration, gmInputConfig_C);
  EXPECT_EQ(input.GetPortData().m_configuration, gmInputConfig_C);
  EXPECT_EQ(input.GetButtonMappingFromCommand(0, 45), 6) << "CIRCLE in C";
  // Moves the port to A behind the options' back. The stored option is still C, so the apply that
  // follows has something to put back.
  input.SetInputConfiguration(0, gmInputConfig_A);
  gmOptions::ApplyOptionInt(gmOptions::NameInt_ControllerConfiguration);
  EXPECT_EQ(input.GetPortData().m_configuration, gmInputConfig_C) << "applied again";
  gmOptions::SetOptionInt(gmOptions::NameInt_Unused, 3);
  EXPECT_EQ(input.GetPortData().m_configuration, gmInputConfig_C) << "integer 3 applies nothing";
}

// An index outside its table stops the program before anything is read or stored.
TEST_F(Options, AnIndexOutsideItsTableIsFatal) {
  Start();
  // The indices lie just past an end of their tables: 4 for the booleans, 5 for the floats, -1 and
  // 4 for the integers. EXPECT_EXIT runs its statement in a child process, so the test carries on
  // after the exit. The expected text is a regular expression, in which each dot matches any
  // character.
  EXPECT_EXIT(gmOptions::SetOptionBool(static_cast<gmOptions::NameBool>(4), true), ::testing::ExitedWithCode(1),
              "gmOptions: boolean option 4 outside 0..3");
  EXPECT_EXIT(gmOptions::SetOptionFloat(static_cast<gmOptions::NameFloat>(5), 1.0f), ::testing::ExitedWithCode(1),
              "gmOptions: float option 5 outside 0..4");
  EXPECT_EXIT(gmOptions::ApplyOptionInt(static_cast<gmOptions::NameInt>(-1)), ::testing::ExitedWithCode(1),
              "gmOptions: integer option -1 outside 0..3");
  EXPECT_EXIT(gmOptions::GetOptionInt(static_cast<gmOptions::NameInt>(4)), ::testing::ExitedWithCode(1),
              "gmOptions: integer option 4 outside 0..3");
  for (int i = 0; i < gmOptions::kBoolCount; ++i)
    EXPECT_EQ(gmOptions::GetOptionBool(static_cast<gmOptions::NameBool>(i)), i == 0 || i == 2) << i;
}

}  // namespace
