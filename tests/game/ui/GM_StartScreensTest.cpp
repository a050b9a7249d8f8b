// The intro's start screens: the start menu's rows, idle time-out and controller check, the difficulty and
// new-game slot screens, and the sound and picture set-up with its picture steps, tint and option writes.
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/items/GM_ItemText.h"
#include "game/ui/screens/GM_ScreenStartDifficulty.h"
#include "game/ui/screens/GM_ScreenStartMenu.h"
#include "game/ui/screens/GM_ScreenStartNewGameSelect.h"
#include "game/ui/screens/GM_ScreenStartOptionsMenu.h"
#include "game/ui/screens/GM_ScreenStartVideoOptions.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderScheme.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An intro whose controller the test plugs in and pulls out.
class TestIntro : public gmUIIntro {
 public:
  // The tests never hand the intro to a screen; while this object exists, the start menu follows
  // the flag set here.
  void SetController(bool connected) { m_controllerConnected = connected; }
};

// Has no texture behind it, since the tests read back nothing but the display offset stored in it.
class TestFrameBuffer : public gxFrameBuffer {
 public:
  TestFrameBuffer() : gxFrameBuffer(640, 448, 32) {}
  gxTexture* GetTexture() const override { return nullptr; }
};

// Two frame buffers, so that the picture's position has somewhere to live.
class TestScheme : public gxRenderScheme {
 public:
  // Any status other than Front is answered with the back buffer. The casts are needed because a
  // const method has to return buffers that can be written to; the scheme object in the fixture is
  // not const, so writing through them is allowed.
  gxFrameBuffer* GetFrameBuffer(gxFrameBufferStatus status) const override {
    return status == gxFrameBufferStatus_Front ? const_cast<TestFrameBuffer*>(&front)
                                               : const_cast<TestFrameBuffer*>(&back);
  }
  TestFrameBuffer front;
  TestFrameBuffer back;
};

// The options, the episode, the game-started flag, the localisation and the display mode setter
// are all global, so each test starts them from a known state and TearDown puts them back. Tests
// build a screen with Make, send it input directly, and read the outcome from the answer, from
// Pending, from the sounds heard or from the options.
class StartScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    gmOptions::Startup();
    s_modes.clear();
    // The lambda captures nothing and can reach only static data, which is why s_modes is static
    // and has to be emptied for each test.
    gmUIFrontEnd::SetDisplayModeSetter([](int mode, bool) { s_modes.push_back(mode); });
    device.renderSchemeAnswer = &scheme;
    // The episode data is not created by this fixture and outlives it, so the value found here is
    // written back in TearDown.
    episode = gmMetaGame::GetEpisodeData()->GetEpisode();
  }
  void TearDown() override {
    // Taken out first, so that nothing done while the screens are deleted is recorded as a mode
    // change.
    gmUIFrontEnd::SetDisplayModeSetter(nullptr);
    system.DeleteAllScreens();
    // The screens' texts loaded their font; none is left loaded for the tests after.
    gxxFontManager::Shutdown();
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    gmUIIntro::s_gameStarted = false;
    gmOptions::Shutdown();
    utLocalisation_ResetForTesting();
  }
  // The screen under the name, with a help text and a message, shown and active.
  template <class Screen>
  Screen* Make(const std::string& name) {
    auto* screen = new Screen;
    system.AddScreen(name, screen);
    // The items go in before Show, so the screen finds them when it is entered.
    screen->AddItem("HelpText", new gmItemHelpText);
    screen->AddItem("Message1", new gmItemText);
    screen->SetSpeeds(100.0f, 100.0f);
    Show(screen);
    return screen;
  }
  void Show(feScreen* screen) {
    // Going to the screen and then forcing it active saves stepping through its move-in. To have
    // an open screen entered afresh, the tests set it to Inactive before calling this.
    system.GoToScreen(*screen->GetName(), false);
    screen->SetTransition(feTransition_Active);
  }
  // A plain screen to go to.
  void Target(const std::string& name) { system.AddScreen(name, new gmScreen); }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  // The screen the system goes to: the one waiting, or the one already shown when nothing held it up.
  std::string Pending() const {
    const feScreen* screen = system.GetPendingScreen() != nullptr ? system.GetPendingScreen() : system.GetActiveScreen();
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }

  tsRecordingDevice device;
  TestScheme scheme;
  feSystem system{nullptr, nullptr};
  tsUISoundsHeard sounds;
  int episode = 0;
  static inline std::vector<int> s_modes;  // the display modes asked of the device
};

// ---------------------------------------------------------------------------------------------------------
// The start menu.

TEST_F(StartScreens, ContinueIsSkippedUntilAGameHasBeenPlayedAndExtrasAlways) {
  // The rows are New Game 0, Continue 1, Options 2 and Extras 3. Down from 2 lands on Extras,
  // which is skipped, and wraps to 0; Up from 0 wraps to 3 and moves on to 2. Before any game
  // Continue is skipped as well, so just 0 and 2 can be reached.
  const struct {
    bool gameStarted;
    int from;
    feInput input;
    int to;
  } cases[] = {
      {false, 0, feInput_Down, 2},  // over Continue
      {false, 2, feInput_Down, 0},  // over Extras, round to the top
      {false, 0, feInput_Up, 2},    // round the foot past Extras
      {false, 2, feInput_Up, 0},    // over Continue again
      {true, 0, feInput_Down, 1},
      {true, 1, feInput_Down, 2},
      {true, 2, feInput_Down, 0},  // Extras still passed over
      {true, 0, feInput_Up, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameStarted) + " from " + std::to_string(c.from) + " input " +
                 std::to_string(c.input));
    // Set before the menu is made, because entering the menu already depends on it.
    gmUIIntro::s_gameStarted = c.gameStarted;
    // Each case adds a screen under the same name, so the previous one is removed first.
    system.DeleteAllScreens();
    auto* menu = Make<gmScreenStartMenu>("StartMenu");
    EXPECT_TRUE(menu->IsRowSkipped(gmScreenStartMenu::Row_Extras));
    EXPECT_EQ(menu->IsRowSkipped(gmScreenStartMenu::Row_Continue), !c.gameStarted);
    menu->SetCurrentRow(c.from);
    menu->ProcessInput(c.input, 0);
    EXPECT_EQ(menu->GetCurrentRow(), c.to);
  }
}

// The selection can be left on a row that is not allowed, so the menu has to correct it on entry
// and not just while scrolling.
TEST_F(StartScreens, ReenteringOnContinueBeforeAnyGameMovesTheSelectionToNewGame) {
  auto* menu = Make<gmScreenStartMenu>("StartMenu");
  menu->SetCurrentRow(gmScreenStartMenu::Row_Continue);
  // Makes the Show below count as a new entry; the correction is not made on a screen that simply
  // stays active.
  menu->SetTransition(feTransition_Inactive);
  Show(menu);
  EXPECT_EQ(menu->GetCurrentRow(), gmScreenStartMenu::Row_NewGame);
  // Once a game has been played, Continue is kept and ends the intro at once.
  gmUIIntro::s_gameStarted = true;
  menu->SetCurrentRow(gmScreenStartMenu::Row_Continue);
  menu->SetTransition(feTransition_Inactive);
  Show(menu);
  EXPECT_EQ(menu->GetCurrentRow(), gmScreenStartMenu::Row_Continue);
  // Continue answers with a command to the caller, while choices leading to another screen answer
  // null and go through the system.
  EXPECT_STREQ(menu->ProcessInput(feInput_Select, 0), "@exit");
  EXPECT_EQ(Count("UI_Intro_Select"), 1);
}

TEST_F(StartScreens, SelectLeadsToDifficultyWithTheClockAtZeroOrToTheOptions) {
  const struct {
    int row;
    const char* next;
  } cases[] = {{gmScreenStartMenu::Row_NewGame, "StartDifficulty"}, {gmScreenStartMenu::Row_Options, "StartOptions"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    system.DeleteAllScreens();
    Target("StartDifficulty");
    Target("StartOptions");
    auto* menu = Make<gmScreenStartMenu>("StartMenu");
    // A value other than zero, so that the reset is visible: New Game brings 75 back to 0, and
    // Options must leave 75 alone.
    gmGame::SetElapsedTimePlaying(75.0f);
    menu->SetCurrentRow(c.row);
    EXPECT_EQ(menu->ProcessInput(feInput_Select, 0), nullptr);
    EXPECT_EQ(Pending(), c.next);
    EXPECT_EQ(menu->GetTransitionState(), feTransition_MoveOut);
    EXPECT_EQ(gmGame::GetElapsedTimePlaying(), c.row == gmScreenStartMenu::Row_NewGame ? 0.0f : 75.0f);
  }
}

// Update adds the time and ProcessInput then decides, so an input arriving in the very step that
// reaches 120 s still wins over the time-out. The last step shows that answering does not restart
// the clock: with no input, the same answer comes again 5 s later.
TEST_F(StartScreens, TwoMinutesWithoutInputGoBackToTheTitleAndAnyInputRestartsTheClock) {
  TestIntro intro;
  intro.SetController(true);
  auto* menu = Make<gmScreenStartMenu>("StartMenu");
  const struct {
    float dt;
    feInput input;
    const char* answer;
  } steps[] = {
      {119.5f, feInput_None, nullptr},
      {0.4f, feInput_None, nullptr},         // 119.9 s
      {0.1f, feInput_Down, nullptr},         // 120 s, but the input restarts the clock
      {119.9f, feInput_None, nullptr},
      {0.1f, feInput_None, "%TitleScreen"},  // exactly 120 s
      {5.0f, feInput_None, "%TitleScreen"},
  };
  for (const auto& s : steps) {
    menu->Update(s.dt);
    const char* answer = menu->ProcessInput(s.input, 0);
    EXPECT_STREQ(answer != nullptr ? answer : "(none)", s.answer != nullptr ? s.answer : "(none)")
        << "idle " << menu->GetIdleTime();
  }
}

// The clock is held, not reset: 10 s before unplugging and 5 s after plugging in again make 15.
// The 200 s step would pass the two-minute limit by itself if it were counted.
TEST_F(StartScreens, WithoutAControllerTheMenuHidesAndTheClockStops) {
  TestIntro intro;
  auto* menu = Make<gmScreenStartMenu>("StartMenu");
  feItem* message = menu->GetItem("Message1");
  ASSERT_NE(message, nullptr);
  const struct {
    bool connected;
    float dt;
    float idle;
  } steps[] = {{true, 10.0f, 10.0f}, {false, 200.0f, 10.0f}, {false, 1.0f, 10.0f}, {true, 5.0f, 15.0f}};
  for (const auto& s : steps) {
    intro.SetController(s.connected);
    menu->Update(s.dt);
    EXPECT_FLOAT_EQ(menu->GetIdleTime(), s.idle);
    EXPECT_EQ(menu->IsDrawEnabled(), s.connected);
    EXPECT_EQ(message->GetFlags(), s.connected ? 1 : 0);
    EXPECT_EQ(menu->ProcessInput(feInput_None, 0), nullptr) << "no time-out while unplugged";
  }
}

// ---------------------------------------------------------------------------------------------------------
// Difficulty and new-game slots.

TEST_F(StartScreens, HardAndExtremeAreNeverSelectableSoANewGameIsAtNormal) {
  // Difficulty, episode and hero are first set to values a new game must not keep, so that each
  // reset made by Select can be seen.
  auto* difficulty = Make<gmScreenStartDifficulty>("StartDifficulty");
  gmOptions::SetOptionInt(gmOptions::NameInt_Difficulty, 2);
  gmMetaGame::GetEpisodeData()->SetEpisode(3);
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(2);
  for (feInput input : {feInput_Down, feInput_Down, feInput_Up, feInput_Up, feInput_Up}) {
    difficulty->ProcessInput(input, 0);
    EXPECT_EQ(difficulty->GetCurrentRow(), gmScreenStartDifficulty::Row_Normal);
  }
  // One refusal sound for each of the five inputs, although none of them moved the selection.
  EXPECT_EQ(Count("UI_Dead"), 5);
  EXPECT_STREQ(difficulty->ProcessInput(feInput_Select, 0), "@exit");
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty), 0);
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetEpisode(), gmMetaGameEpisodeData::c_noEpisode);
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetHeliantData()->GetHeliant(), 0);
  EXPECT_EQ(Count("UI_Intro_Select"), 1);
}

// The option stays at 1 even though the screen can only stand on Normal, so the row is written by
// Select and not by merely visiting the screen.
TEST_F(StartScreens, CancelOnTheDifficultyGoesBackWithoutTouchingTheProgress) {
  Target("StartMenu");
  auto* difficulty = Make<gmScreenStartDifficulty>("StartDifficulty");
  gmOptions::SetOptionInt(gmOptions::NameInt_Difficulty, 1);
  gmMetaGame::GetEpisodeData()->SetEpisode(3);
  EXPECT_EQ(difficulty->ProcessInput(feInput_Cancel, 0), nullptr);
  EXPECT_EQ(Pending(), "StartMenu");
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetEpisode(), 3);
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty), 1);
  EXPECT_EQ(Count("UI_Intro_Cancel"), 1);
}

// The screen is put together by hand here because Make shows it before the slot items could be
// added.
TEST_F(StartScreens, TheSlotItemsFollowTheSelectionAndSelectOrCancelLeave) {
  auto* slots = new gmScreenStartNewGameSelect;
  system.AddScreen("NewGame", slots);
  for (const char* item : gmScreenStartNewGameSelect::c_slotItems) slots->AddItem(item, new gmItemText);
  Target("StartDifficulty");
  Target("StartMenu");
  Show(slots);
  const struct {
    feInput input;
    int focused;
  } steps[] = {{feInput_Down, 1}, {feInput_Down, 2}, {feInput_Down, 0}, {feInput_Up, 2}, {feInput_Left, 2}};
  // Down goes 1, 2 and round to 0, and Up goes back round to 2. Left does nothing, which is why
  // five inputs make four scroll sounds. Checking all the slots each time also proves that the old
  // one lost its focus.
  for (const auto& s : steps) {
    slots->ProcessInput(s.input, 0);
    for (int slot = 0; slot < gmScreenStartNewGameSelect::c_slotCount; ++slot) {
      EXPECT_EQ(slots->GetItem(gmScreenStartNewGameSelect::c_slotItems[slot])->IsFocused(), slot == s.focused)
          << "slot " << slot << " row " << slots->GetCurrentRow();
    }
  }
  EXPECT_EQ(Count("UI_Intro_Scroll"), 4);
  slots->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(Pending(), "StartDifficulty");
  // Select has already left the screen, so Cancel is tried on a new one; the old pointer must not
  // be used after this line. The new screen has no slot items, and Cancel has to work without
  // them.
  system.DeleteAllScreens();
  slots = Make<gmScreenStartNewGameSelect>("NewGame");
  Target("StartMenu");
  slots->ProcessInput(feInput_Cancel, 0);
  EXPECT_EQ(Pending(), "StartMenu");
}

// ---------------------------------------------------------------------------------------------------------
// Sound and picture set-up.

class StartOptions : public StartScreens {
 protected:
  // The base set-up runs first, since Make depends on it. "StartMenu" is added because Cancel on
  // this screen goes there.
  void SetUp() override {
    StartScreens::SetUp();
    Target("StartMenu");
    options = Make<gmScreenStartOptionsMenu>("StartOptions");
  }
  mlVector2D Player() const { return gmUIFrontEnd::GetPlayerOffset(); }
  // Enters the mode in which the directions move the picture and not the selection. The menu must
  // not be adjusting already, or Select would end the mode, so tests leave it with Select or
  // Cancel before calling this again. A failed assertion returns from this helper alone, not from
  // the test.
  void Adjust() {
    options->SetCurrentRow(gmScreenStartOptionsMenu::Row_ScreenPos);
    options->ProcessInput(feInput_Select, 0);
    ASSERT_TRUE(options->IsAdjusting());
  }
  gmScreenStartOptionsMenu* options = nullptr;
};

// Both limits are sixteen steps away: 16 at 1 a step across, and 32 at 2 a step up and down. That
// is why one expected step count serves all four directions.
TEST_F(StartOptions, ThePictureMovesSixteenAcrossByOneAndThirtyTwoUpAndDownByTwo) {
  const struct {
    feInput input;
    float x, y;
  } cases[] = {
      {feInput_Right, 16.0f, 0.0f},
      {feInput_Left, -16.0f, 0.0f},
      {feInput_Down, 0.0f, 32.0f},
      {feInput_Up, 0.0f, -32.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.input));
    gmUIFrontEnd::SetPlayerOffset(mlVector2D(0.0f, 0.0f));
    sounds.Clear();
    Adjust();
    // Choosing the row and pressing Select may make sounds of their own, which must not count as
    // steps.
    sounds.Clear();
    int steps = 0;
    // Every press until the limit is one step with a click; the one after it plays nothing.
    for (; steps < 40; ++steps) {
      const mlVector2D before = Player();
      EXPECT_STREQ(options->ProcessInput(c.input, 0), "");
      // On the seventeenth press the offset is unchanged, so the count must still be 16, and the
      // loop breaks before `steps` is raised. It therefore ends at the number of presses that
      // moved the picture.
      const bool moved = before.x != Player().x || before.y != Player().y;
      EXPECT_EQ(Count("UI_Intro_Scroll"), moved ? steps + 1 : steps) << "one click a step";
      if (!moved) break;
    }
    EXPECT_EQ(steps, 16);
    EXPECT_FLOAT_EQ(Player().x, c.x);
    EXPECT_FLOAT_EQ(Player().y, c.y);
    EXPECT_EQ(Count("UI_Intro_Scroll"), 16) << "a step past the limit plays nothing";
    // Ends the adjusting, so that the next direction can start it again from a centred picture.
    options->ProcessInput(feInput_Cancel, 0);
  }
}

TEST_F(StartOptions, BothFrameBuffersHoldThePlayersOffsetPlusTheStandardsOwn) {
  // PAL has an offset of its own; PAL60 is shown as NTSC, which has none.
  for (bool pal60 : {false, true}) {
    SCOPED_TRACE(pal60);
    // The localisation is global and keeps its mode, so each pass starts it afresh before the
    // screen is entered again.
    utLocalisation_ResetForTesting();
    utLocalisation::Startup();
    utLocalisation::SetPAL60Mode(pal60);
    gmUIFrontEnd::SetPlayerOffset(mlVector2D(0.0f, 0.0f));
    options->SetTransition(feTransition_Inactive);
    Show(options);
    Adjust();
    options->ProcessInput(feInput_Right, 0);
    options->ProcessInput(feInput_Up, 0);
    // Asked for after the mode was set, since it depends on it. Right adds 1 across and Up takes 2
    // off, so a standard with no offset of its own expects (1, -2).
    const mlVector2D standardOffset = utLocalisation::GetBroadcastDisplayOffset();
    // With the offset in one buffer alone, the picture would jump between two positions as the
    // buffers are swapped.
    for (const TestFrameBuffer* buffer : {&scheme.front, &scheme.back}) {
      EXPECT_FLOAT_EQ(buffer->GetDisplayOffset().x, standardOffset.x + 1.0f);
      EXPECT_FLOAT_EQ(buffer->GetDisplayOffset().y, standardOffset.y - 2.0f);
    }
    options->ProcessInput(feInput_Cancel, 0);
  }
}

TEST_F(StartOptions, SelectKeepsThePictureInTheOptionsAndCancelPutsItBack) {
  // The offset is set before the screen is entered again, so the adjusting begins at (3, 4). Three
  // presses of Left bring x to 0 and leave y at 4.
  gmUIFrontEnd::SetPlayerOffset(mlVector2D(3.0f, 4.0f));
  options->SetTransition(feTransition_Inactive);
  Show(options);
  Adjust();
  for (int i = 0; i < 3; ++i) options->ProcessInput(feInput_Left, 0);
  options->ProcessInput(feInput_Select, 0);
  EXPECT_FALSE(options->IsAdjusting());
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetX), 0.0f);
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetY), 4.0f);
  // A second adjustment cancelled goes back to the one kept, and writes nothing.
  Adjust();
  // Moves the picture from (0, 4) to (1, 6), so a Cancel that restored just one axis would be
  // noticed.
  options->ProcessInput(feInput_Down, 0);
  options->ProcessInput(feInput_Right, 0);
  options->ProcessInput(feInput_Cancel, 0);
  EXPECT_FALSE(options->IsAdjusting());
  EXPECT_FLOAT_EQ(Player().x, 0.0f);
  EXPECT_FLOAT_EQ(Player().y, 4.0f);
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetY), 4.0f);
  EXPECT_EQ(options->GetTransitionState(), feTransition_Active) << "Cancel while adjusting stays on the screen";
  // Cancel on the menu puts the picture at the kept offset too.
  Adjust();
  options->ProcessInput(feInput_Right, 0);
  options->ProcessInput(feInput_Select, 0);
  // The Select before this ended the adjusting with x = 1 kept, so this Cancel acts on the menu
  // itself: it leaves for the start menu and must not return to an older offset.
  options->ProcessInput(feInput_Cancel, 0);
  EXPECT_FLOAT_EQ(Player().x, 1.0f);
  EXPECT_EQ(Pending(), "StartMenu");
}

// The fade advances once a Render, not with time, and takes ten frames either way. By the steps
// worked out in the next test, the ninth frame has k = trunc(115.2) = 115 and a channel of 229,
// just short of white. Rounding in the repeated tenths must neither hold the end colour back nor
// bring it early.
TEST_F(StartOptions, TheTintIsWhiteOnTheTenthFrameOfAdjustingAndBlackOnTheTenthAfter) {
  Adjust();
  for (int frame = 1; frame <= 10; ++frame) {
    options->Render();
    if (frame < 10) {
      EXPECT_NE(options->GetTint(), gmScreenStartOptionsMenu::c_white) << "frame " << frame;
    } else {
      EXPECT_EQ(options->GetTint(), gmScreenStartOptionsMenu::c_white);
    }
  }
  // Checks the lowest channel as a plain number, independently of the constant used above.
  EXPECT_EQ(options->GetTint() & 0xFFu, 0xFFu);
  options->ProcessInput(feInput_Select, 0);
  for (int frame = 1; frame <= 10; ++frame) {
    options->Render();
    if (frame < 10) {
      EXPECT_NE(options->GetTint(), gmScreenStartOptionsMenu::c_black) << "frame " << frame;
    } else {
      EXPECT_EQ(options->GetTint(), gmScreenStartOptionsMenu::c_black);
    }
  }
}

// Starts at black and looks at the first two frames. 23 is 0x17 and 49 is 0x31, the same in the
// three lower channels, while the top byte stays at 0xFF. Both divisions drop the remainder, so
// blending with unrounded fractions would give other values on some frames.
TEST_F(StartOptions, TheTintBlendsEachChannelInStepsOfAHundredAndTwentyEighth) {
  Adjust();
  options->Render();
  // k = trunc(128 * 0.1) = 12: each channel 255 * 12 / 128 = 23.
  EXPECT_EQ(options->GetTint(), 0xFF171717u);
  options->Render();
  EXPECT_EQ(options->GetTint(), 0xFF313131u);  // k = trunc(25.6) = 25: 255 * 25 / 128 = 49
}

// The stored sound mode is the row's choice plus one. The display mode is set once per save
// whichever way wide screen is chosen, so the expected count is the same for every case.
TEST_F(StartOptions, SaveWritesEachOptionAndSetsTheDisplayModeOnce) {
  const struct {
    int soundChoice;
    int widescreenChoice;
    int soundMode;
  } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soundChoice);
    // Emptied for each case, as the list would otherwise keep growing over the saves.
    s_modes.clear();
    options->SetCurrentChoice(gmScreenStartOptionsMenu::Row_SoundMode, c.soundChoice);
    options->SetCurrentChoice(gmScreenStartOptionsMenu::Row_Widescreen, c.widescreenChoice);
    options->SaveOptions();
    EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode), c.soundMode);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen), c.widescreenChoice == 1);
    EXPECT_EQ(s_modes.size(), 1u) << "the display mode set once";
  }
}

// Modes 1 to 3 open on choices 0 to 2, and anything outside that range, here 0 and 7, opens on
// choice 0. Cancel must bring back the stored value itself: writing the choice plus one would turn
// 7 into 1.
TEST_F(StartOptions, OpeningReadsTheOptionsAndCancelRestoresThem) {
  const struct {
    int soundMode;
    bool widescreen;
    int soundChoice;
  } cases[] = {{1, false, 0}, {2, true, 1}, {3, false, 2}, {0, true, 0}, {7, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soundMode);
    gmOptions::SetOptionInt(gmOptions::NameInt_SoundMode, c.soundMode);
    gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, c.widescreen);
    options->SetTransition(feTransition_Inactive);
    Show(options);
    EXPECT_EQ(options->GetCurrentChoice(gmScreenStartOptionsMenu::Row_SoundMode), c.soundChoice);
    EXPECT_EQ(options->GetCurrentChoice(gmScreenStartOptionsMenu::Row_Widescreen), c.widescreen ? 1 : 0);
    options->ProcessInput(feInput_Right, 0);  // sound mode changes
    options->ProcessInput(feInput_Down, 0);
    options->ProcessInput(feInput_Right, 0);  // wide screen changes
    // The options are also overwritten behind the screen's back, so Cancel has to write the values
    // read on opening; merely not saving the changed rows would leave these in place.
    gmOptions::SetOptionInt(gmOptions::NameInt_SoundMode, 2);
    gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, !c.widescreen);
    options->ProcessInput(feInput_Cancel, 0);
    EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_SoundMode), c.soundMode);
    EXPECT_EQ(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen), c.widescreen);
    EXPECT_EQ(Pending(), "StartMenu");
    // Lets the change to the start menu go ahead before the next case opens this screen again.
    system.Update(1.0f);
  }
}

// The screen position is row 2, the last, so Up from 0 wraps round to it and Down from 1 steps
// onto it. Leaving it either way brings back the menu's own text. Select comes last because it
// starts the adjusting, where directions no longer change the row.
TEST_F(StartOptions, TheHelpTextNamesTheScreenPositionOnTheWayInAndTheMenuOnTheWayOut) {
  auto* help = dynamic_cast<gmItemHelpText*>(options->GetItem("HelpText"));
  ASSERT_NE(help, nullptr);
  const struct {
    int from;
    feInput input;
    const char* key;  // null: no change
  } cases[] = {
      {0, feInput_Up, "KEY_HELPTEXT_AVSETUP_SP"},   {1, feInput_Down, "KEY_HELPTEXT_AVSETUP_SP"},
      {2, feInput_Up, "KEY_HELPTEXT_AVSETUP2"},     {2, feInput_Down, "KEY_HELPTEXT_AVSETUP2"},
      {2, feInput_Select, "KEY_HELPTEXT_AVSETUP_SP_ACTIVE2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " input " + std::to_string(c.input));
    options->SetCurrentRow(c.from);
    options->ProcessInput(c.input, 0);
    // The pending line is read because no update runs here, so the new text is waiting and not yet
    // shown.
    EXPECT_EQ(help->GetPendingLine1(), c.key);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Video options.

TEST_F(StartScreens, VideoOptionsApplyWideScreenAtOnceAndCancelRestoresOnlyWhatDiffers) {
  Target("StartOptions");
  gmOptions::SetOptionBool(gmOptions::NameBool_Widescreen, false);
  auto* video = Make<gmScreenStartVideoOptions>("Video");
  for (feInput input : {feInput_Down, feInput_Up, feInput_Down}) {
    video->ProcessInput(input, 0);
    EXPECT_EQ(video->GetCurrentRow(), gmScreenStartVideoOptions::Row_Widescreen) << "the position row is never chosen";
  }
  // Drops whatever was set while the screen opened, so that the count belongs to the next input
  // alone.
  s_modes.clear();
  video->ProcessInput(feInput_Right, 0);
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen));
  EXPECT_EQ(s_modes.size(), 1u) << "the display set again at once";
  video->ProcessInput(feInput_Left, 0);
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen));
  s_modes.clear();
  video->ProcessInput(feInput_Cancel, 0);
  EXPECT_TRUE(s_modes.empty()) << "nothing differs after two changes";
  EXPECT_EQ(Pending(), "StartOptions");
  // One change then Cancel puts it back.
  system.Update(1.0f);
  system.Update(1.0f);
  video->SetTransition(feTransition_Inactive);
  Show(video);
  // Left switched the setting off earlier and switches it on here, so with two choices either
  // direction flips it.
  video->ProcessInput(feInput_Left, 0);
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen));
  s_modes.clear();
  video->ProcessInput(feInput_Cancel, 0);
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_Widescreen));
  EXPECT_EQ(s_modes.size(), 1u) << "the display set back";
}

}  // namespace
