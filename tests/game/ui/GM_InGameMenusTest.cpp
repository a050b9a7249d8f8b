// The in-game menus on the sample disc's meta game: the pause menu's rows, options and quit road through the
// question, the question itself, the companion pick-up and exchange menus (overload test, the two cases,
// the blinking blank row, fusing, the cinemas on closing, their information panels) and the episode clear and lost screens.
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/items/GM_ItemDummyFocus.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/ingame/GM_ScreenInGConfirm.h"
#include "game/ui/ingame/GM_ScreenInGEpisodeClear.h"
#include "game/ui/ingame/GM_ScreenInGEpisodeLost.h"
#include "game/ui/ingame/GM_ScreenInGGizmiteExchangeMenu.h"
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/framework/FE_System.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Companions of the sample data: (ordinal, power cost, slot).
constexpr std::uint64_t Gizmite(int ordinal) {
  // Ordinals count from 1 and bits from 0, so Gizmite(1) is bit 0 and Gizmite(44) is bit 43. The
  // ordinal must stay within 1 to 64, since a shift by a negative count or by 64 is undefined.
  return 1ull << (ordinal - 1);
}
const std::uint64_t kCost8Slot0 = Gizmite(1);
const std::uint64_t kCost12Slot0 = Gizmite(23);
const std::uint64_t kCost12Slot2 = Gizmite(26);
const std::uint64_t kCost15Slot3 = Gizmite(40);
const std::uint64_t kCost20Slot1 = Gizmite(44);
const std::uint64_t kCost15Slot1 = Gizmite(32);
const std::uint64_t kCost10Slot1 = Gizmite(25);

// The episode-clear screen counting the base's click it must never play.
class CountingClear : public gmScreenInGEpisodeClear {
 public:
  void PlayScrollClick() const override { ++clicks; }
  // Mutable because the overridden click method is const and still has to count.
  mutable int clicks = 0;
};

// Runs the menus against a real meta game but builds the screens by hand, each with just the items
// a test needs. The meta game, options, cut scenes and several menu flags are global, so whatever
// a test changes there has to be put back in TearDown or it leaks into the next test.
class InGameMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
    // EpisodeLeft looks for game mode 0, so a test has to start in another mode for leaving the
    // episode to show.
    gmMetaGame::SetGameMode(kPlaying);
    gmOptions::Startup();
    // The recorder keeps a pointer to a member of this fixture, which is why TearDown sets it back
    // to null before the vector is destroyed.
    gmCallRecord::SetRecord(&record);
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    system.SetDevice(&device);
    hero()->SetHeliant(0);
    // Emptying the four slots makes the power total in a test the sum of what that test attaches
    // and nothing else.
    for (int slot = 0; slot < 4; ++slot) hero()->AttachGizmite(slot, 0);
  }
  void TearDown() override {
    // Screens go first, while the meta game, options and dictionaries they work with are still
    // running.
    system.DeleteAllScreens();
    gmCallRecord::SetRecord(nullptr);
    gmCutSceneSystem::Shutdown();
    // These are static members, which outlive the fixture; a leftover answer or next screen would
    // change how a later test starts.
    gmScreenInGConfirm::m_confirmed = false;
    gmUIPreGame::s_RunIntro = false;
    gmUIPreGame::SetNextScreen("MainMenuRing");
    gmOptions::Shutdown();
    gmMetaGame::SetGameMode(0);
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  static gmMetaGameHeliantData* hero() { return gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  static gmMetaGameProgressData* progress() { return gmMetaGame::GetProgressData(); }

  // The screen under the name with an invisible focus, fast transitions.
  template <class Screen>
  Screen* Add(const std::string& name, Screen* screen = new Screen) {
    // The system holds the screen from here on, so the returned pointer must not be used after
    // DeleteAllScreens.
    system.AddScreen(name, screen);
    screen->AddItem("Focus", new gmItemDummyFocus);
    screen->SetDefaultFocusedItemName("Focus");
    screen->SetSpeeds(4.0f, 4.0f);
    return screen;
  }
  // Frames until the active screen is fully in (or nothing is showing).
  void Settle() {
    // Up to 20 updates of 0.1, so 2 seconds of menu time at the most. Running out of updates is
    // not reported as a failure, so tests that depend on the outcome check Active() or the
    // transition state afterwards.
    for (int i = 0; i < 20; ++i) {
      system.Update(0.1f);
      const feScreen* screen = system.GetActiveScreen();
      // Both conditions matter: just after a request the old screen can still be fully active
      // while the new one is pending, and stopping there would leave the test on the wrong screen.
      if (system.GetPendingScreen() == nullptr && screen != nullptr &&
          screen->GetTransitionState() == feTransition_Active) {
        return;
      }
    }
  }
  template <class Screen>
  Screen* Show(const std::string& name) {
    // The result is looked up by name and cast without a check, so Screen must match the class
    // added under that name. The pointer comes back even if the screen has not become active.
    system.GoToScreen(name, false);
    Settle();
    return static_cast<Screen*>(system.GetScreen(name));
  }
  std::string Active() const {
    const feScreen* screen = system.GetActiveScreen();
    // An empty string stands for no active screen, so a comparison with a screen name simply fails
    // instead of reading through null.
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(record.begin(), record.end(),
                                          [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
  }
  // Going through the system makes it act on the screen's answer, so screens are pushed and
  // popped. Calling ProcessInput on a menu directly only returns that answer and leaves the screen
  // stack alone; tests use whichever of the two they need.
  void Select() { system.ProcessInput(feInput_Select, 0); }
  // Whether the meta game left the episode: its game mode back to none, its state back to the start of play.
  static bool EpisodeLeft() {
    return gmMetaGame::GetGameMode() == 0 && gmMetaGame::GetCurrentState() == gmMetaGame::State_StartPlaying;
  }
  static constexpr unsigned kPlaying = 1;  // as the game sets it when it starts

  tsTempDataRoot root;
  tsRecordingDevice device;
  // No item or screen factories are given, because the tests add their objects themselves.
  // Declared after the device it points to, so it is destroyed before it.
  feSystem system{nullptr, nullptr};
  std::vector<std::string> record;
};

// ---------------------------------------------------------------------------------------------------------
// The pause menu and the question.

TEST_F(InGameMenus, PauseRowsFollowTheWaitingMessageAndTheOptions) {
  // The second case flips the three flags of the first, so a row stuck at a fixed value fails in
  // one of the two.
  const struct {
    bool message;
    bool invert;
    bool spring;
  } cases[] = {{false, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Both passes use the same screen name, so the menu of the previous pass has to go before a
    // new one is added.
    system.DeleteAllScreens();
    gmCutSceneSystemTesting::SetHQCommWaiting(c.message);
    gmOptions::SetOptionBool(gmOptions::NameBool_InvertYAxis, c.invert);
    gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, c.spring);
    Add<gmScreenInGPause>("PauseScreen");
    auto* pause = Show<gmScreenInGPause>("PauseScreen");
    EXPECT_EQ(pause->GetRowCount(), 6);
    EXPECT_EQ(pause->IsRowSkipped(gmScreenInGPause::Row_LastHQComm), !c.message);
    // Choice 0 means on and choice 1 means off, the reverse of the bool: invert false is expected
    // as choice 1.
    EXPECT_EQ(pause->GetCurrentChoice(gmScreenInGPause::Row_InvertY), c.invert ? 0 : 1);
    EXPECT_EQ(pause->GetCurrentChoice(gmScreenInGPause::Row_LookSpring), c.spring ? 0 : 1);
    // Down from Resume passes a row with no message to play; Up from Audio comes back the same way.
    pause->ProcessInput(feInput_Down, 0);
    // Resume is row 0 and the message row is 1. Without a message Down goes from 0 past 1 to 2;
    // with one it stops at 1.
    EXPECT_EQ(pause->GetCurrentRow(), c.message ? 1 : 2);
    pause->SetCurrentRow(gmScreenInGPause::Row_AudioSettings);
    pause->ProcessInput(feInput_Up, 0);
    // The audio row is 2, so Up lands on 1, or on 0 when the message row is skipped.
    EXPECT_EQ(pause->GetCurrentRow(), c.message ? 1 : 0);
  }
}

TEST_F(InGameMenus, AChoiceChangedIsStoredOnTheNextPassWithoutLeavingTheMenu) {
  gmOptions::SetOptionBool(gmOptions::NameBool_InvertYAxis, false);
  gmOptions::SetOptionBool(gmOptions::NameBool_LookSpring, true);
  Add<gmScreenInGPause>("PauseScreen");
  auto* pause = Show<gmScreenInGPause>("PauseScreen");
  pause->SetCurrentRow(gmScreenInGPause::Row_InvertY);
  // The pass that reads Right only moves the choice, from 1 to 0. The option still has its old
  // value afterwards, and the check two lines down pins that delay.
  pause->ProcessInput(feInput_Right, 0);
  EXPECT_EQ(pause->GetCurrentChoice(gmScreenInGPause::Row_InvertY), 0);
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis));
  // A pass without any input is enough to store the choice, so the player does not have to press
  // anything more.
  pause->ProcessInput(feInput_None, 0);
  EXPECT_TRUE(gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis));
  pause->SetCurrentRow(gmScreenInGPause::Row_LookSpring);
  // Look spring starts on, which is choice 0; Left wraps round to choice 1, and the following pass
  // stores that as off.
  pause->ProcessInput(feInput_Left, 0);
  pause->ProcessInput(feInput_None, 0);
  EXPECT_FALSE(gmOptions::GetOptionBool(gmOptions::NameBool_LookSpring));
  EXPECT_EQ(pause->GetTransitionState(), feTransition_Active);
}

TEST_F(InGameMenus, QuitAnsweredNoReturnsToTheQuitRowWithTheEpisodeRunning) {
  Add<gmScreenInGPause>("PauseScreen");
  Add<gmScreenInGConfirm>("ConfirmQuit");
  auto* pause = Show<gmScreenInGPause>("PauseScreen");
  pause->SetCurrentRow(gmScreenInGPause::Row_Quit);
  Select();
  Settle();
  ASSERT_EQ(Active(), "ConfirmQuit");
  auto* question = static_cast<gmScreenInGConfirm*>(system.GetScreen("ConfirmQuit"));
  // The question opens on No, so a second press of Select without moving must not end the episode.
  EXPECT_EQ(question->GetCurrentRow(), gmScreenInGConfirm::Row_No);
  Select();
  Settle();
  ASSERT_EQ(Active(), "PauseScreen");
  EXPECT_EQ(pause->GetCurrentRow(), gmScreenInGPause::Row_Quit);
  EXPECT_EQ(pause->GetTransitionState(), feTransition_Active);
  // The mark for coming back from the question has to be used up by now, or a later opening of the
  // menu would be taken for such a return.
  EXPECT_FALSE(pause->IsQuitReturn());
  EXPECT_FALSE(EpisodeLeft());
  EXPECT_FALSE(gmUIPreGame::s_RunIntro);
}

TEST_F(InGameMenus, QuitAnsweredYesEndsTheEpisodeAsThePauseMenuSlidesOut) {
  Add<gmScreenInGPause>("PauseScreen");
  Add<gmScreenInGConfirm>("ConfirmQuit");
  auto* pause = Show<gmScreenInGPause>("PauseScreen");
  pause->SetCurrentRow(gmScreenInGPause::Row_Quit);
  Select();
  Settle();
  ASSERT_EQ(Active(), "ConfirmQuit");
  // Up moves from the default No to Yes; without it the Select below would answer No.
  system.ProcessInput(feInput_Up, 0);
  Select();
  // The pop brings the pause menu in once more; its move-in acts on the answer and starts the move-out.
  system.Update(0.1f);
  // Settle does not fit here: the returning menu turns to its move-out at once, so waiting for a
  // fully active screen would run on past the moment to be checked. At most three more updates are
  // allowed for the pop.
  for (int i = 0; i < 3 && Active() != "PauseScreen"; ++i) system.Update(0.1f);
  ASSERT_EQ(Active(), "PauseScreen");
  EXPECT_TRUE(EpisodeLeft());
  EXPECT_TRUE(gmUIPreGame::s_RunIntro);
  // The pause menu clears the answer once it has acted on it, so the same Yes cannot end another
  // episode.
  EXPECT_FALSE(gmScreenInGConfirm::m_confirmed);
  EXPECT_NE(pause->GetTransitionState(), feTransition_Active);
  EXPECT_EQ(pause->GetCurrentRow(), gmScreenInGPause::Row_Quit);
}

TEST_F(InGameMenus, ResumeAndTheMessageRowMoveTheMenuOutAndTheAudioRowPushesItsScreen) {
  gmCutSceneSystemTesting::SetHQCommWaiting(true);
  // The link starts from its reset state, so the state checked further down can only come from
  // selecting the message row.
  gmCutSceneSystemTesting::WaitingLink().Reset();
  // Two of the rows move the menu out, so each step begins with a new one. The call deletes the
  // previous screen, and the old pointer must be overwritten with the result.
  const auto fresh = [this] {
    system.DeleteAllScreens();
    Add<gmScreenInGPause>("PauseScreen");
    return Show<gmScreenInGPause>("PauseScreen");
  };
  auto* pause = fresh();
  // A null answer names no screen to go to; the menu closes by starting its own move-out.
  EXPECT_EQ(pause->ProcessInput(feInput_Select, 0), nullptr);
  EXPECT_EQ(pause->GetTransitionState(), feTransition_MoveOut);

  pause = fresh();
  pause->SetCurrentRow(gmScreenInGPause::Row_LastHQComm);
  pause->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(gmCutSceneSystemTesting::WaitingLink().GetState(), gmHQCommLink::State_AboutToPlay) << "the message replays";
  gmCutSceneSystemTesting::WaitingLink().Reset();
  EXPECT_EQ(pause->GetTransitionState(), feTransition_MoveOut);

  pause = fresh();
  pause->SetCurrentRow(gmScreenInGPause::Row_AudioSettings);
  // Called on the menu itself, so the name is returned but not followed: the stack still holds one
  // state and the menu stays active. The audio screen therefore need not exist in this test.
  EXPECT_STREQ(pause->ProcessInput(feInput_Select, 0), "%InGAudioSettings");
  ASSERT_EQ(system.GetStates().size(), 1u);
  EXPECT_EQ(pause->GetTransitionState(), feTransition_Active);
}

TEST_F(InGameMenus, TheQuestionAnswersPopAndLeavesTheAnswer) {
  Add<gmScreenInGConfirm>("ConfirmQuit");
  const struct {
    int row;
    bool confirmed;
  } cases[] = {{gmScreenInGConfirm::Row_Yes, true}, {gmScreenInGConfirm::Row_No, false}};
  for (const auto& c : cases) {
    auto* question = Show<gmScreenInGConfirm>("ConfirmQuit");
    // In the second pass the flag still holds the Yes of the first until the question comes in, so
    // this also proves that opening it clears the old answer.
    EXPECT_FALSE(gmScreenInGConfirm::m_confirmed);
    question->SetCurrentRow(c.row);
    EXPECT_STREQ(question->ProcessInput(feInput_Select, 0), "@pop");
    EXPECT_EQ(gmScreenInGConfirm::m_confirmed, c.confirmed);
    // The pop was returned, not carried out, so the screen is still up. Making it inactive by hand
    // lets the next pass bring it in anew.
    question->SetTransition(feTransition_Inactive);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The companion menus.

TEST_F(InGameMenus, ASlotIsOfferedWhenTheCostFitsWithoutTheCompanionAlreadyInIt) {
  // New: cost 20 for slot 1 (R2), with 12 + 12 + 15 in the other slots: 59 of 60.
  hero()->AttachGizmite(0, kCost12Slot0);
  hero()->AttachGizmite(2, kCost12Slot2);
  hero()->AttachGizmite(3, kCost15Slot3);
  // The companion being replaced must not count: the others make 39, plus 20 is 59, whatever slot
  // 1 holds. Counting the 15 as well would give 74 and wrongly refuse the slot.
  const struct {
    std::uint64_t inSlot;
    bool offered;
  } cases[] = {{0, true}, {kCost15Slot1, true}, {kCost10Slot1, true}};
  for (const auto& c : cases) {
    hero()->AttachGizmite(1, c.inSlot);
    EXPECT_EQ(gmScreenInGGizmitePickupMenu::IsOverloaded(kCost20Slot1, 1), !c.offered) << c.inSlot;
  }
  // One more point in another slot and it no longer fits.
  hero()->AttachGizmite(2, kCost15Slot1);
  // Now 12 + 15 + 15 in the other slots make 42, and 20 more is 62, above the limit of 60. Slot 1
  // still holds the companion of cost 10, which stays out of the sum.
  EXPECT_TRUE(gmScreenInGGizmitePickupMenu::IsOverloaded(kCost20Slot1, 1));
}

TEST_F(InGameMenus, AnOverloadedSlotLeavesOnlyTheHeadquartersRowAndItsBlankRowBlinks) {
  // The menu offers the companion unlocked last, so this has to come before the menu is shown.
  // With 12, 15 and 15 attached below, its cost of 20 brings the total to 62 of 60.
  progress()->UnlockGizmite(kCost20Slot1);
  hero()->AttachGizmite(0, kCost12Slot0);
  hero()->AttachGizmite(2, kCost15Slot1);
  hero()->AttachGizmite(3, kCost15Slot3);
  Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  auto* menu = Show<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  ASSERT_FALSE(menu->IsDualSlotCase());
  ASSERT_EQ(menu->GetRowCount(), 2);
  EXPECT_TRUE(menu->IsRowSkipped(0));
  EXPECT_EQ(menu->GetHintKey(0), "KEY_ATTACHR2");
  EXPECT_EQ(menu->GetWarningKey(0), "KEY_OVERLOAD_CANNOT");
  EXPECT_EQ(menu->GetCurrentRow(), 1);
  // Row 0 is skipped, so moving either way has to come round to row 1 again and never rest on the
  // blank row.
  for (feInput input : {feInput_Up, feInput_Down}) {
    menu->ProcessInput(input, 0);
    EXPECT_EQ(menu->GetCurrentRow(), 1);
  }
  // The hint while the slow pulse's sine is positive, the warning while it is negative, fading through black
  // where it changes (full brightness from |sin| 0.2 on). Phases reached by updates at 1.5 a second.
  const float pi = 3.14159265f;
  // Brightness is |sin| / 0.2, capped at 1. At pi - 0.1 the sine is 0.0998, which gives 0.4992; at
  // pi + 0.05 it is -0.04998, which gives 0.2499 and the other text. Keep the phases in rising
  // order, as the loop only moves time forward.
  const struct {
    float phase;
    const char* key;
    float brightness;
  } blink[] = {{pi / 2.0f, "KEY_ATTACHR2", 1.0f},
               {pi - 0.1f, "KEY_ATTACHR2", 0.4992f},
               {pi + 0.05f, "KEY_OVERLOAD_CANNOT", 0.24990f},
               {1.5f * pi, "KEY_OVERLOAD_CANNOT", 1.0f}};
  for (const auto& b : blink) {
    // Turns the wanted phase into a time step: from pi - 0.1 to pi + 0.05 is 0.15, and at speed
    // 1.5 that takes 0.1 seconds.
    menu->Update((b.phase - menu->GetBlinkPhase()) / gmScreenInGGizmitePickupMenu::c_blinkSpeed);
    EXPECT_EQ(menu->BlinkKey(0), b.key) << b.phase;
    EXPECT_NEAR(menu->BlinkColour().r, gmScreenInGGizmitePickupMenu::c_blinkColour.r * b.brightness, 1e-3f) << b.phase;
  }
}

TEST_F(InGameMenus, AnL2CompanionIsOfferedOnL2AndR2AndAFreeSlotFusesIt) {
  progress()->UnlockGizmite(kCost15Slot3);
  Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  auto* menu = Show<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  ASSERT_TRUE(menu->IsDualSlotCase());
  ASSERT_EQ(menu->GetRowCount(), 3);
  // Slot 3 is L2 and slot 1 is R2. The companion's own slot comes first, and the third row is the
  // headquarters.
  EXPECT_EQ(menu->GetOfferedSlot(0), 3);
  EXPECT_EQ(menu->GetOfferedSlot(1), 1);
  EXPECT_EQ(menu->GetCurrentRow(), 0);
  EXPECT_NE(progress()->GetNewlyUnlockedGizmites() & kCost15Slot3, 0u);
  // Picks R2, which is not the companion's own slot, to show that the slot offered by the row
  // decides where it goes. The slot is empty, so no question comes up.
  menu->SetCurrentRow(1);
  menu->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(hero()->GetAttachedGizmite(1), kCost15Slot3);
  // Fusing takes the companion off the newly unlocked set, where it was found just above while the
  // menu was open.
  EXPECT_EQ(progress()->GetNewlyUnlockedGizmites() & kCost15Slot3, 0u);
  EXPECT_EQ(menu->GetTransitionState(), feTransition_MoveOut);
}

TEST_F(InGameMenus, ATakenSlotAsksAboutTheSwapAndKeepingGoesBack) {
  progress()->UnlockGizmite(kCost10Slot1);
  hero()->AttachGizmite(1, kCost20Slot1);
  Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  Add<gmScreenInGGizmiteExchangeMenu>("GizmiteExchangeMenu");
  Show<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  Select();
  Settle();
  ASSERT_EQ(Active(), "GizmiteExchangeMenu");
  // The chosen slot reaches the exchange menu through this static member, so it must be set before
  // that menu comes in.
  EXPECT_EQ(gmScreenInGGizmitePickupMenu::m_Selection, 1);
  auto* exchange = static_cast<gmScreenInGGizmiteExchangeMenu*>(system.GetScreen("GizmiteExchangeMenu"));
  EXPECT_EQ(exchange->GetRowCount(), 2);
  EXPECT_EQ(exchange->GetCurrentRow(), 0);
  exchange->SetCurrentRow(gmScreenInGGizmiteExchangeMenu::Row_Keep);
  Select();
  Settle();
  EXPECT_EQ(Active(), "GizmitePickupMenu");
  // Looking at the swap changes nothing by itself; the slot is written only when the swap is
  // confirmed.
  EXPECT_EQ(hero()->GetAttachedGizmite(1), kCost20Slot1);

  // Swapping this time: the new companion takes the slot.
  Select();
  Settle();
  ASSERT_EQ(Active(), "GizmiteExchangeMenu");
  // Row_Keep was selected on the last visit, yet Select swaps now without moving: the exchange
  // menu goes back to its first row each time it opens.
  Select();
  EXPECT_EQ(hero()->GetAttachedGizmite(1), kCost10Slot1);
  EXPECT_EQ(exchange->GetTransitionState(), feTransition_MoveOut);
}

TEST_F(InGameMenus, TheHeroesOwnFirstCompanionGivesItsSlotUpWithoutAsking) {
  progress()->UnlockGizmite(kCost12Slot0);
  hero()->AttachGizmite(0, kCost8Slot0);  // companion 1
  Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  auto* menu = Show<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  // The slot is taken, but by companion 1, so the new one goes in at once and the menu closes
  // without the exchange question.
  menu->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(hero()->GetAttachedGizmite(0), kCost12Slot0);
  EXPECT_EQ(menu->GetTransitionState(), feTransition_MoveOut);
}

TEST_F(InGameMenus, ThePickupPanelShowsTheNewCompanionOrNoneAndSlidesOutWithTheMenu) {
  const std::uint64_t unknown = 1ull << 63;
  // The second case depends on this id having no data. If the sample data ever gained such a
  // companion, the test stops here instead of failing on the title.
  ASSERT_EQ(gmMetaGame::GetStaticData()->GetGizmiteStaticData(unknown), nullptr);
  const gmMetaGameGizmiteStaticData* known = gmMetaGame::GetStaticData()->GetGizmiteStaticData(kCost15Slot3);
  ASSERT_NE(known, nullptr);
  const std::string name = known->GetNameKey().c_str();
  const struct {
    std::uint64_t id;
    std::string title;
    int icon, team;
  } cases[] = {{kCost15Slot3, "KEY_GIZMITE_NAME_" + name, known->m_icon, known->m_team},
               {unknown, "KEY_NULL", gmScreenInGGizmitePickupMenu::c_unknownIcon,
                gmScreenInGGizmitePickupMenu::c_unknownTeam}};
  auto* menu = Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  auto* panel = new gmItemExtraInfo;
  menu->AddItem(gmScreenInGGizmitePickupMenu::c_extraInfoItem, panel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Clearing the progress first leaves this case's companion as the last one unlocked, which is
    // the one the panel describes.
    progress()->ClearData();
    progress()->UnlockGizmite(c.id);
    ASSERT_EQ(progress()->GetLastGizmiteUnlocked(), c.id);
    system.GoToScreen("GizmitePickupMenu", false);
    // An update of no time starts the move-in without advancing it. A longer step could carry the
    // panel past Slide_In before it is checked.
    system.Update(0.0f);
    ASSERT_EQ(menu->GetTransitionState(), feTransition_MoveIn);
    EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_In) << "filled and shown at the menu's move-in";
    EXPECT_TRUE(panel->IsGizmite());
    EXPECT_EQ(panel->GetTitle(), c.title);
    EXPECT_EQ(panel->GetIconIndex(), c.icon);
    EXPECT_EQ(panel->GetTeam(), c.team);
    EXPECT_TRUE(panel->GetCallerFlag());
    Settle();
    EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Shown);
    // Sending it to the headquarters moves the menu out, and the panel with it.
    menu->SetCurrentRow(menu->GetRowCount() - 1);
    // The slide-out is checked with no update in between, so the panel has to be told to leave in
    // the same call that moves the menu out.
    Select();
    EXPECT_EQ(menu->GetTransitionState(), feTransition_MoveOut);
    EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Out);
    // The menu has to be fully gone, or the next case would not see a fresh move-in fill the panel
    // again.
    for (int i = 0; i < 10 && menu->GetTransitionState() != feTransition_Inactive; ++i) system.Update(0.1f);
  }
}

TEST_F(InGameMenus, TheExchangePanelsShowTheNewCompanionLeftAndTheOneInTheSlotRightAndHideOnEitherAnswer) {
  progress()->UnlockGizmite(kCost10Slot1);
  const gmMetaGameStaticData* data = gmMetaGame::GetStaticData();
  const std::string newName = data->GetGizmiteStaticData(kCost10Slot1)->GetNameKey().c_str();
  Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  auto* exchange = Add<gmScreenInGGizmiteExchangeMenu>("GizmiteExchangeMenu");
  auto* left = new gmItemExtraInfoGizmiteSmall;
  auto* right = new gmItemExtraInfoGizmiteSmall;
  // The new companion's panel is the left one and the old one's is the right; the placements
  // checked below follow from these item names.
  exchange->AddItem(gmScreenInGGizmiteExchangeMenu::c_newPanelItem, left);
  exchange->AddItem(gmScreenInGGizmiteExchangeMenu::c_oldPanelItem, right);
  // In the slot: a companion with data, then one without (its panel says so).
  const std::uint64_t unknown = 1ull << 63;
  const struct {
    std::uint64_t inSlot;
    std::string oldTitle;
    int oldIcon;
  } cases[] = {{kCost20Slot1, std::string("KEY_GIZMITE_NAME_") + data->GetGizmiteStaticData(kCost20Slot1)->GetNameKey().c_str(),
                data->GetGizmiteStaticData(kCost20Slot1)->m_icon},
               {unknown, "KEY_NULL", gmScreenInGGizmitePickupMenu::c_unknownIcon}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldTitle);
    // The slot is filled before the menus open, because the pick-up menu asks about a swap only
    // for a taken slot and the right panel reads what is in it.
    hero()->AttachGizmite(1, c.inSlot);
    Show<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
    Select();
    Settle();
    ASSERT_EQ(Active(), "GizmiteExchangeMenu");
    for (gmItemExtraInfoGizmiteSmall* panel : {left, right}) {
      EXPECT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Shown);
      EXPECT_TRUE(panel->IsGizmite());
    }
    EXPECT_EQ(left->GetPlacement(), gmItemExtraInfoGizmiteSmall::Placement_Left);
    EXPECT_EQ(right->GetPlacement(), gmItemExtraInfoGizmiteSmall::Placement_Right);
    EXPECT_EQ(left->GetTitle(), "KEY_GIZMITE_NAME_" + newName);
    EXPECT_EQ(left->GetDescription(), "KEY_GIZMITE_DESC_LONG_" + newName) << "the long description alone";
    EXPECT_EQ(right->GetTitle(), c.oldTitle);
    EXPECT_EQ(right->GetIconIndex(), c.oldIcon);
    // Keeping the old one hides both and goes back to the pick-up menu.
    exchange->SetCurrentRow(gmScreenInGGizmiteExchangeMenu::Row_Keep);
    Select();
    // No update has run since the answer, so the panels must start leaving together with it and
    // not when the menu is gone.
    EXPECT_EQ(left->GetSlideState(), gmItemExtraInfo::Slide_Out);
    EXPECT_EQ(right->GetSlideState(), gmItemExtraInfo::Slide_Out);
    Settle();
    ASSERT_EQ(Active(), "GizmitePickupMenu");
  }
  // Swapping hides them too.
  Select();
  Settle();
  ASSERT_EQ(Active(), "GizmiteExchangeMenu");
  Select();
  // The slot still held the companion without data from the last case, so this also shows that an
  // unknown one can be swapped out.
  EXPECT_EQ(hero()->GetAttachedGizmite(1), kCost10Slot1);
  EXPECT_EQ(left->GetSlideState(), gmItemExtraInfo::Slide_Out);
  EXPECT_EQ(right->GetSlideState(), gmItemExtraInfo::Slide_Out);
}

TEST_F(InGameMenus, ClosingAfterEpisodeSixTriggersTheCinemaOfTheCompanionsLeft) {
  const gmMetaGameEpisodeStaticData* home = gmMetaGame::GetStaticData()->GetEpisodeStaticData(7);
  ASSERT_NE(home, nullptr);
  // The number of companions to find comes from episode 7's data, so the cases are built from what
  // is left instead of fixed totals.
  const int total = home->m_gizmiteCount;
  Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
  const struct {
    int left;
    const char* cinema;
  } cases[] = {{3, "HQ_GizmiteQuest03ToGo"}, {2, "HQ_GizmiteQuest02ToGo"}, {1, "HQ_GizmiteQuest01ToGo"},
               {0, "HQ_ToFerronis"}, {4, nullptr}};
  for (const auto& c : cases) {
    // Having more left than there are would need a negative number found, so such a case is passed
    // over.
    if (c.left > total) continue;
    SCOPED_TRACE(c.left);
    progress()->ClearData();
    // Must follow ClearData, which would wipe the completed episode again.
    progress()->SetEpisodeCompleted(6);
    // Spreads the finds over episodes 0 to 6 and gives each a companion of its own, from the
    // second on. With 5 in total and 3 left, i runs over 0 and 1 and finds companions 2 and 3.
    for (int i = 0; i < total - c.left; ++i) progress()->IncrementNumberOfGizmitesFound(i % 7, Gizmite(i + 2));
    ASSERT_EQ(progress()->GetTotalNumberOfGizmitesFound(), total - c.left);
    record.clear();
    gmCutSceneSystemTesting::EnsureInstance();
    // Replaces whatever cinema the previous case left pending, so the case with 4 left can tell
    // that nothing was queued.
    gmCutSceneSystem::TriggerCinema("", gmCutSceneSystem::Type_None, 0.0f);
    auto* menu = Show<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu");
    menu->SetCurrentRow(menu->GetRowCount() - 1);  // the headquarters
    menu->ProcessInput(feInput_Select, 0);
    // A cinema of the event kind, queued for 1.5 s.
    EXPECT_EQ(gmCutSceneSystemTesting::PendingType(), c.cinema != nullptr ? gmCutSceneSystem::Type_Event : 0);
    if (c.cinema != nullptr) {
      EXPECT_EQ(gmCutSceneSystemTesting::PendingName(), c.cinema);
      EXPECT_FLOAT_EQ(gmCutSceneSystemTesting::PendingDelay(), 1.5f);
    }
    // Ends the move-out at once so that the next case can show the same menu again from the start.
    menu->SetTransition(feTransition_Inactive);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The episode's ends.

TEST_F(InGameMenus, TheClearScreenIgnoresUpAndDownAndContinueGoesToTheAutosave) {
  // Held through the base class pointer that Add returns, hence the cast below to read the click
  // count.
  auto* clear = Add<gmScreenInGEpisodeClear>("EpisodeClear", new CountingClear);
  // A plain screen is enough as the place to arrive at, since only its name is checked.
  Add<gmScreen>("CardAutosaveTest");
  Show<gmScreenInGEpisodeClear>("EpisodeClear");
  for (feInput input : {feInput_Up, feInput_Down}) {
    clear->ProcessInput(input, 0);
    EXPECT_EQ(clear->GetCurrentRow(), 0);
  }
  EXPECT_EQ(static_cast<CountingClear*>(clear)->clicks, 0);
  // Sent through the system so that the screen change is really made; the episode is already left
  // before any update runs.
  Select();
  EXPECT_TRUE(EpisodeLeft());
  Settle();
  EXPECT_EQ(Active(), "CardAutosaveTest");
}

TEST_F(InGameMenus, ContinuingKeepsEpisodeFivesOtherDirectoryOnlyAfterAGateWasUsed) {
  Add<gmScreenInGEpisodeLost>("EpisodeLostScreen");
  for (bool gateUsed : {false, true}) {
    SCOPED_TRACE(gateUsed);
    gmMetaGame::GetEpisodeData()->SetEpisode(5);
    progress()->SetUseAlternativeEpisodeDirectory(5, true);
    // Set before the save below, so that the gate's state belongs to what is restored on
    // continuing.
    progress()->SetLastWarpGateUsed(5, 1, gateUsed);
    gmMetaGame::SynchroniseLastSave();
    // The live flag is set to the opposite of the expected result: true when no gate was used,
    // where false is wanted, and false when one was. Continuing without touching the flag would
    // thus fail in both passes.
    progress()->SetUseAlternativeEpisodeDirectory(5, !gateUsed);  // undone by the restore
    // Reset in each pass, so that the true seen below comes from this Continue and not from the
    // one before.
    g_hackStartWarpGateOpen = false;
    auto* lost = Show<gmScreenInGEpisodeLost>("EpisodeLostScreen");
    EXPECT_EQ(lost->GetCurrentRow(), gmScreenInGEpisodeLost::Row_Continue);
    lost->ProcessInput(feInput_Select, 0);
    EXPECT_EQ(progress()->GetUseAlternativeEpisodeDirectory(5), gateUsed);
    EXPECT_TRUE(g_hackStartWarpGateOpen);
    // State 8 sends the hero back to the warp gate and hands on to the start of play at once.
    EXPECT_EQ(gmMetaGame::GetCurrentState(), 1);
    EXPECT_EQ(lost->GetTransitionState(), feTransition_MoveOut);
    lost->SetTransition(feTransition_Inactive);
  }
  // A global that no fixture step resets, so it is put back here for the tests that follow.
  g_hackStartWarpGateOpen = false;
  gmMetaGame::GetEpisodeData()->SetEpisode(0);
}

TEST_F(InGameMenus, TheLostScreensQuitAnsweredNoComesBackOnTheQuitRowAndHeadquartersSetsTheNextScreen) {
  Add<gmScreenInGEpisodeLost>("EpisodeLostScreen");
  Add<gmScreenInGConfirm>("ConfirmQuit");
  auto* lost = Show<gmScreenInGEpisodeLost>("EpisodeLostScreen");
  lost->SetCurrentRow(gmScreenInGEpisodeLost::Row_Quit);
  Select();
  Settle();
  ASSERT_EQ(Active(), "ConfirmQuit");
  Select();  // no
  Settle();
  ASSERT_EQ(Active(), "EpisodeLostScreen");
  // The quit row is remembered across the question, although the screen opens on Continue when it
  // is first shown.
  EXPECT_EQ(lost->GetCurrentRow(), gmScreenInGEpisodeLost::Row_Quit);
  EXPECT_FALSE(EpisodeLeft());

  // A different name is put in first; otherwise the expected one could be a leftover and the check
  // would prove nothing.
  gmUIPreGame::SetNextScreen("Elsewhere");
  lost->SetCurrentRow(gmScreenInGEpisodeLost::Row_ReturnToHQ);
  lost->ProcessInput(feInput_Select, 0);
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "MainMenuRing");
  EXPECT_TRUE(EpisodeLeft());
}

}  // namespace
