// The front end's option screens: where each leads, the volumes shown as notches and stored, applied at once
// and restored, the control choices stored only on Select, the help line by row, the exit question and the
// controller diagram's legend frame.
#include "game/ui/screens/GM_ScreenOptions.h"

#include "files/ST_StringTable.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenAudioOptions.h"
#include "game/ui/screens/GM_ScreenControlConfigOptions.h"
#include "game/ui/screens/GM_ScreenControlOptions.h"
#include "game/ui/screens/GM_ScreenExit.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "sound/game/GM_MusicManager.h"
#include "graphics/device/GX_Immediate.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every test builds its screen through Make, which puts it straight into the active state, sends
// it inputs by ProcessInput and then reads the pending screen, the sounds heard and the stored
// options. Because Make empties the system first, a test that loops over cases gets a new screen
// for each and must not keep the old pointer.
class OptionScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fonts have to be written under the temporary root before the font manager starts, since
    // it is started on that folder.
    ts::WriteSampleUIFonts(root);
    gxxFontManager::Startup("/fonts", true);
    gmOptions::Startup();
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
  }
  void TearDown() override {
    // The screen gives back its resources while the font manager and the options are still up, so
    // this comes before both shutdowns.
    Clear();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    // This flag is static and the exit test sets it, so it would otherwise carry over into the
    // tests that run later.
    gmUIPreGame::s_RunIntro = false;
    gmOptions::Shutdown();
  }
  // A new system's only screen of the class under the name, among plain screens to go to, with a help text,
  // loaded, shown and active.
  template <class Screen>
  Screen* Make(const std::string& name) {
    // Clearing at the start lets a looping test call Make again, as the previous screen is
    // unloaded and removed before the names are added anew.
    Clear();
    for (const char* target :
         {"MainMenuRing", "OptionsScreen", "AudioSettings", "ControllerSettings", "ControllerConfiguration"}) {
      // The name of the screen under test is skipped, so that a lookup by that name can only reach
      // the real screen and not a plain one.
      if (name != target) system.AddScreen(target, new gmScreen);
    }
    auto* screen = new Screen;
    system.AddScreen(name, screen);
    // The help text goes in before LoadResources and Show, so the item is already part of the
    // screen when it loads and opens.
    screen->AddItem("HelpText", new gmItemHelpText);
    screen->SetSpeeds(100.0f, 100.0f);
    screen->LoadResources();
    // Set only once the resources are loaded, because Clear calls UnloadResources on whatever this
    // points to.
    made = screen;
    Show(screen);
    return screen;
  }
  // The screens gone, the one made giving its resources back first.
  void Clear() {
    // The pointer is used before DeleteAllScreens and then reset, so a second Clear, such as the
    // one in TearDown, does not unload twice.
    if (made != nullptr) made->UnloadResources();
    made = nullptr;
    system.DeleteAllScreens();
  }
  void Show(feScreen* screen) {
    // The screen is entered by its own name, then forced to active without running any frames.
    // Tests also call this to enter the same screen a second time.
    system.GoToScreen(*screen->GetName(), false);
    screen->SetTransition(feTransition_Active);
  }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  // The screen the system goes to, or "" when the shown one stays.
  std::string Pending() const {
    const feScreen* screen = system.GetPendingScreen();
    // A screen without a name also reads as "", so the result can be compared with a plain string
    // in each case.
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }
  static float Volume(gmOptions::NameFloat name) { return gmOptions::GetOptionFloat(name); }

  tsTempDataRoot root;
  gmTextureArchive archive;
  tsRecordingDevice device;
  feSystem system{nullptr, nullptr};
  feScreen* made = nullptr;
  tsUISoundsHeard sounds;
};

// ---------------------------------------------------------------------------------------------------------
// Options.

TEST_F(OptionScreens, TheOptionsRowsLeadToTheirScreensAndCancelToTheRing) {
  // An empty target means the input must leave no pending screen, as with Down, which only
  // scrolls.
  const struct {
    int row;
    feInput input;
    const char* to;
    const char* sound;
  } cases[] = {
      {0, feInput_Select, "AudioSettings", "UI_Select"},
      {1, feInput_Select, "ControllerSettings", "UI_Select"},
      {0, feInput_Cancel, "MainMenuRing", "UI_Cancel"},
      {1, feInput_Down, "", "UI_Scroll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.to) + " " + std::to_string(c.input));
    // The log is emptied before the screen is made. The whole list is compared below, so a sound
    // made while opening would fail the case as well.
    sounds.Clear();
    auto* options = Make<gmScreenOptions>("OptionsScreen");
    EXPECT_EQ(options->GetRowCount(), 2);
    options->SetCurrentRow(c.row);
    options->ProcessInput(c.input, 0);
    EXPECT_EQ(Pending(), c.to);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{c.sound});
  }
}

// ---------------------------------------------------------------------------------------------------------
// Audio.

TEST_F(OptionScreens, VolumesShowAsRoundedNotchesAndConfirmingStoresTenthsWithDialogueFollowingEffects) {
  // The expected notches equal ten times the volume plus a half, cut to a whole number: 0.24 gives
  // 2.9 and so 2, 0.66 gives 7.1 and so 7, and 0.05 gives 1.0 and so 1.
  const struct {
    float music, effects;
    int musicNotches, effectsNotches;
  } cases[] = {
      {0.25f, 0.25f, 3, 3},  // 3.0 rounds down to 3, and is stored as 0.3
      {0.24f, 0.0f, 2, 0},
      {1.0f, 0.66f, 10, 7},
      {0.05f, 0.14f, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.effects));
    gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, c.music);
    gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, c.effects);
    // None of the cases stores 0.9 for the effects, so finding the effects' value here afterwards
    // proves that the dialogue volume was written.
    gmOptions::SetOptionFloat(gmOptions::NameFloat_DialogueVolume, 0.9f);
    auto* audio = Make<gmScreenAudioOptions>("AudioSettings");
    EXPECT_EQ(audio->GetSliderValue(0), c.musicNotches);
    EXPECT_EQ(audio->GetSliderValue(1), c.effectsNotches);
    audio->ProcessInput(feInput_Select, 0);
    // Confirming stores the notch and not the volume the screen opened with: 0.24 shows as 2 and
    // comes back as 0.2, even though no slider was moved.
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_MusicVolume), c.musicNotches / 10.0f);
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_EffectsVolume), c.effectsNotches / 10.0f);
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_DialogueVolume), c.effectsNotches / 10.0f);
    EXPECT_EQ(Pending(), "OptionsScreen");
  }
}

TEST_F(OptionScreens, SlidersApplyAtOnceAndCancelRestoresBothVolumesInTheFrontEndAndInGame) {
  // Four inputs are sent before Cancel: Right, Down, Left, Left. In the front end all four click,
  // which makes 4; in game the Down is not counted under this sound, which leaves 3.
  const struct {
    const char* name;
    const char* cancelResponse;
    const char* pending;
    const char* scroll;
    int scrolls;  // the front end's screen clicks on Down too
    const char* cancel;
  } cases[] = {
      {"AudioSettings", nullptr, "OptionsScreen", "UI_Scroll", 4, "UI_Cancel"},
      {"InGAudioSettings", "@pop", "", "UI_InGame_Scroll", 3, "UI_InGame_Cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sounds.Clear();
    gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, 0.5f);
    gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, 0.8f);
    gmOptions::SetOptionFloat(gmOptions::NameFloat_DialogueVolume, 0.1f);
    auto* audio = Make<gmScreenAudioOptions>(c.name);
    // The screen opens on the music row, so Right takes the music from 5 notches to 6 without any
    // row being set.
    audio->ProcessInput(feInput_Right, 0);
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_MusicVolume), 0.6f) << "the music changes at once";
    audio->ProcessInput(feInput_Down, 0);
    // After Down the effects row is current, and two steps left take 8 notches to 6. The option is
    // read before Cancel, so the change must already be in force.
    audio->ProcessInput(feInput_Left, 0);
    audio->ProcessInput(feInput_Left, 0);
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_EffectsVolume), 0.6f);
    EXPECT_EQ(Count(c.scroll), c.scrolls);
    const char* response = audio->ProcessInput(feInput_Cancel, 0);
    // A null cancelResponse leaves the returned text unchecked, as the front end's case is judged
    // by its pending screen instead.
    if (c.cancelResponse != nullptr) {
      ASSERT_NE(response, nullptr);
      EXPECT_STREQ(response, c.cancelResponse);
    }
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_MusicVolume), 0.5f);
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_EffectsVolume), 0.8f);
    // Dialogue started at 0.1 and ends at 0.8: Cancel does not bring back its own earlier value
    // but gives it the restored effects volume.
    EXPECT_FLOAT_EQ(Volume(gmOptions::NameFloat_DialogueVolume), 0.8f) << "dialogue follows the effects";
    EXPECT_EQ(Pending(), c.pending);
    EXPECT_EQ(Count(c.cancel), 1);
  }
}

TEST_F(OptionScreens, InGameTheAudioScreenConfirmsWithPopAndLeavesUpAndDownToTheMenuBase) {
  auto* audio = Make<gmScreenAudioOptions>("InGAudioSettings");
  EXPECT_TRUE(audio->IsInGame());
  audio->ProcessInput(feInput_Down, 0);
  // Down is sent before anything else, so the count of the front end's scroll sound is taken with
  // no slider moved yet.
  EXPECT_EQ(Count("UI_Scroll"), 0);
  audio->ProcessInput(feInput_Right, 0);
  const char* response = audio->ProcessInput(feInput_Select, 0);
  ASSERT_NE(response, nullptr);
  EXPECT_STREQ(response, "@pop");
  EXPECT_EQ(Count("UI_InGame_Select"), 1);
  EXPECT_EQ(Count("UI_Select"), 0);
  // In game the way out is the returned "@pop", so no screen may be pending in the system.
  EXPECT_EQ(Pending(), "");
}

TEST_F(OptionScreens, InGameTheMusicPausedForTheMenuPlaysWhileTheAudioScreenIsOpen) {
  // The manager may already be running. It is started here only if there is no instance, and shut
  // down at the end only in that case, so an instance that was there before stays.
  const bool started = gmMusicManager::Instance() == nullptr;
  if (started) gmMusicManager::Startup();
  gmMusicManager* music = gmMusicManager::Instance();
  for (const char* name : {"InGAudioSettings", "AudioSettings"}) {
    SCOPED_TRACE(name);
    const bool inGame = std::string(name) == "InGAudioSettings";
    // The pause is set before the screen opens. Opening in game must lift it, while the front
    // end's screen must leave it alone, hence the negated expectation.
    music->PauseMusic(true, 3, -1);
    auto* audio = Make<gmScreenAudioOptions>(name);
    EXPECT_EQ(music->IsPaused(), !inGame);
    // The pause is now lifted by hand before moving out, so a paused result can only come from the
    // screen. The in-game one pauses again; the other leaves the music playing.
    music->PauseMusic(false, 3, -1);
    audio->SetTransition(feTransition_MoveOut);
    EXPECT_EQ(music->IsPaused(), inGame);
  }
  if (started) gmMusicManager::Shutdown();
}

// ---------------------------------------------------------------------------------------------------------
// Control options.

TEST_F(OptionScreens, ControlChoicesFollowTheOptionsAndAreStoredOnlyBySelectOnAChoiceRow) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    gmOptions::SetOptionBool(gmOptions::NameBool_InvertYAxis, on);
    // Vibration is set opposite to the other two, so a screen that mixed up the rows or the
    // options would show the wrong choice.
    gmOptions::SetOptionBool(gmOptions::NameBool_Vibration, !on);
    gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, on);
    auto* control = Make<gmScreenControlOptions>("ControllerSettings");
    // Choice 0 stands for on and choice 1 for off. With on true, rows 1, 2 and 3 therefore show 0,
    // 1 and 0.
    EXPECT_EQ(control->GetCurrentChoice(1), on ? 0 : 1);
    EXPECT_EQ(control->GetCurrentChoice(2), on ? 1 : 0);
    EXPECT_EQ(control->GetCurrentChoice(3), on ? 0 : 1);
    // Every choice flipped, then Cancel: nothing stored.
    for (int row : {1, 2, 3}) {
      control->SetCurrentRow(row);
      control->ProcessInput(feInput_Right, 0);
    }
    control->ProcessInput(feInput_Cancel, 0);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis), on);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_Vibration), !on);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring), on);
    EXPECT_EQ(Pending(), "OptionsScreen");

    // Select on row 0 leaves for the diagram without storing.
    Show(control);
    // One choice is flipped before going to row 0, so that storing on the way to the diagram would
    // show up in the invert option.
    control->SetCurrentRow(1);
    control->ProcessInput(feInput_Left, 0);
    control->SetCurrentRow(0);
    control->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(Pending(), "ControllerConfiguration");
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis), on);
    // Entered again (the choices read afresh), all flipped, and Select on row 2 keeps all three.
    Show(control);
    EXPECT_EQ(control->GetCurrentChoice(1), on ? 0 : 1);
    for (int row : {1, 2, 3}) {
      control->SetCurrentRow(row);
      // Left must flip a choice from either side: from 1 it goes to 0, and from 0 it goes round to
      // 1. The two passes of the loop start each row once from each side.
      control->ProcessInput(feInput_Left, 0);
    }
    // The Select comes from row 2 alone, yet the options of rows 1 and 3 must change too, so the
    // rows are stored together.
    control->SetCurrentRow(2);
    control->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis), !on);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_Vibration), on);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring), !on);
    EXPECT_EQ(Pending(), "OptionsScreen");
  }
}

TEST_F(OptionScreens, TheControlHelpLineNamesTheDiagramOnRowZeroAndTheChoicesElsewhere) {
  auto* control = Make<gmScreenControlOptions>("ControllerSettings");
  // The cast relies on Make having added an item of this very class under the name.
  auto* help = static_cast<gmItemHelpText*>(control->GetItem("HelpText"));
  // A new line is expected only when the move enters or leaves row 0. Between rows 1 and 2 the
  // text stays, so those cases have null.
  const struct {
    int from;
    feInput input;
    int to;
    const char* help;  // the line faded to, or null for none
  } cases[] = {
      {0, feInput_Down, 1, "KEY_HELPTEXT_AVSETUP"},
      {1, feInput_Down, 2, nullptr},
      {3, feInput_Down, 0, "KEY_HELPTEXT_CONTROLLEROPTIONS"},  // round the foot
      {0, feInput_Up, 3, "KEY_HELPTEXT_AVSETUP"},              // round the top
      {1, feInput_Up, 0, "KEY_HELPTEXT_CONTROLLEROPTIONS"},
      {2, feInput_Up, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " input " + std::to_string(c.input));
    // A marker text is put in first, so a move that starts no fade is recognised by the marker
    // still being there.
    help->FadeToNewHelpText("none", "");
    control->SetCurrentRow(c.from);
    control->ProcessInput(c.input, 0);
    EXPECT_EQ(control->GetCurrentRow(), c.to);
    EXPECT_EQ(help->GetPendingLine1(), c.help != nullptr ? c.help : "none");
  }
}

// ---------------------------------------------------------------------------------------------------------
// Exit.

TEST_F(OptionScreens, TheExitQuestionOpensOnNoAndYesGoesBackToTheIntro) {
  // This name is not among the plain screens Make adds, so MainMenuRing is there for the answer
  // "no" to go to.
  auto* exit = Make<gmScreenExit>("ExitScreen");
  EXPECT_EQ(exit->GetCurrentRow(), gmScreenExit::Row_No);
  EXPECT_EQ(exit->GetRowCount(), 2);
  exit->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(Pending(), "MainMenuRing");
  EXPECT_FALSE(gmUIPreGame::s_RunIntro);

  // Back again after moving to yes: "no" once more.
  exit->SetTransition(feTransition_Inactive);
  // The row is moved while the screen is inactive, so it must be the entry in Show that brings it
  // back to "no".
  exit->SetCurrentRow(gmScreenExit::Row_Yes);
  Show(exit);
  EXPECT_EQ(exit->GetCurrentRow(), gmScreenExit::Row_No);
  exit->ProcessInput(feInput_Up, 0);
  EXPECT_EQ(exit->GetCurrentRow(), gmScreenExit::Row_Yes);
  // The earlier Select and the move up made their own sounds, which must not count towards the
  // single one expected for "yes".
  sounds.Clear();
  const char* response = exit->ProcessInput(feInput_Select, 0);
  ASSERT_NE(response, nullptr);
  EXPECT_STREQ(response, "@exit");
  EXPECT_TRUE(gmUIPreGame::s_RunIntro);
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Select"});
}

// ---------------------------------------------------------------------------------------------------------
// The controller diagram.

TEST_F(OptionScreens, TheDiagramOnlyAnswersCancelWhichGoesBackToTheControlSettings) {
  auto* diagram = Make<gmScreenControlConfigOptions>("ControllerConfiguration");
  EXPECT_EQ(diagram->GetRowCount(), 0);
  EXPECT_FLOAT_EQ(diagram->GetRowDrop(), 10.0f);
  // These inputs share one screen and one sound log, so the empty log checked after the loop
  // covers all five together.
  for (feInput input : {feInput_Up, feInput_Down, feInput_Left, feInput_Right, feInput_Select}) {
    diagram->ProcessInput(input, 0);
    EXPECT_EQ(Pending(), "") << input;
  }
  EXPECT_TRUE(sounds.Heard().empty());
  diagram->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(Pending(), "ControllerSettings");
  EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"UI_Cancel"});
}

TEST_F(OptionScreens, ALongerVehicleLegendWidensItsFrame) {
  // The immediate device is global and the recording one belongs to the fixture, so the earlier
  // device is kept and put back at the end.
  gxRenderDeviceBase* previous = gxImmediate::GetDevice();
  gxImmediate::SetDevice(&device);
  parlix::stringtable::StringTable table;
  table.Insert("KEY_CTL_ROBOT", "Robot");
  parlix::stringtable::SetDefaultStringTable(table);
  auto* diagram = Make<gmScreenControlConfigOptions>("ControllerConfiguration");
  // The right edge of the legend's frame: the largest x of the lines drawn.
  const auto frameRight = [&]() {
    // Dropping earlier calls limits the measurement to one rendering. The count of five lines at
    // the end also rests on this, as it reads the calls of the last rendering.
    device.ClearCalls();
    diagram->RenderControllerConfig();
    float right = 0.0f;
    for (const std::string& call : device.CallsNamed("RenderLine2D")) {
      float x0, y0, u0, v0, x1, y1, u1, v1;
      unsigned c0, c1;
      // The recorded call is parsed back into its two vertices, each with position, hexadecimal
      // colour and texture coordinates. Only a full match of ten values counts; other text is
      // passed over.
      if (std::sscanf(call.c_str(), "RenderLine2D({%f, %f, %x, %f, %f}, {%f, %f, %x, %f, %f})", &x0, &y0, &c0, &u0, &v0,
                      &x1, &y1, &c1, &u1, &v1) == 10) {
        // Both ends are taken, as a line may be drawn in either direction.
        right = std::max({right, x0, x1});
      }
    }
    return right;
  };
  table.Insert("KEY_CTL_VEHICLE", "Car");
  const float shortFrame = frameRight();
  EXPECT_FLOAT_EQ(shortFrame, diagram->GetLegendRight());
  EXPECT_GT(shortFrame, 335.0f) << "the robot legend, the longer, sets it";
  parlix::stringtable::StringTable longer;
  longer.Insert("KEY_CTL_ROBOT", "Robot");
  longer.Insert("KEY_CTL_VEHICLE", "Vehicule de course");
  parlix::stringtable::SetDefaultStringTable(longer);
  // The same diagram is drawn again without being loaded anew, so the frame has to take its width
  // from the texts at the time of drawing.
  const float longFrame = frameRight();
  EXPECT_GT(longFrame, shortFrame + 50.0f);
  EXPECT_EQ(device.CallsNamed("RenderLine2D").size(), 5u) << "the face buttons' line and the frame's four";

  // Both tables are local to this test, so the default has to be put back before they go out of
  // scope.
  parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
  gxImmediate::SetDevice(previous);
}

}  // namespace
