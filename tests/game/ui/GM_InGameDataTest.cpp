// The sample disc's in-game UI data as the game reads it: the pause menu's audio settings under their in-game
// name, and the information panels of the companion pick-up and exchange menus with their classes.
#include "files/data/DB_DictionaryManager.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenAudioOptions.h"
#include "game/ui/ingame/GM_ScreenInGGizmiteExchangeMenu.h"
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/framework/FE_System.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds the sample disc's UI data through the real dictionary manager and UI system, then checks
// the screens that result by name, class and items. SetUp has an order to keep: the data files go
// into the temporary root first, then the in-game dictionary is loaded, and after that gmUISystem
// starts in text mode on the same path. The tests work on the feSystem that gmUISystem hands out,
// so they look screens up and never build one. TearDown undoes the steps in reverse.
class InGameData : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    for (const char* name : {"00Common.tmd", "InGame/00InGame.tmd", "InGame/00InGame.tdb"}) {
      root.Write(std::string("UserInterface/UIData/") + name,
                 ts::SampleDataFile(std::string("userinterface/UIData/") + name));
    }
    dictionary = dbDictionaryManager::LoadDictionary("/UserInterface/UIData/InGame/00InGame.tmd");
    ASSERT_NE(dictionary, nullptr);
    const std::string files[] = {"/UserInterface/UIData/InGame/00InGame", ""};
    gmUISystem::Startup(files, gmUISystemBase::DataType_Text, "", false);
    system = gmUISystem::GetInstance()->GetSystem();
  }
  void TearDown() override {
    // A failed assertion in SetUp skips the test body but still runs TearDown, so either object
    // may be absent here.
    if (gmUISystem::GetInstance() != nullptr) gmUISystem::Shutdown(false);
    if (dictionary != nullptr) dbDictionaryManager::ReleaseDictionary(dictionary);
    dbDictionaryManager::Shutdown();
  }
  tsTempDataRoot root;
  dbDictionary* dictionary = nullptr;
  // Borrowed from gmUISystem and not to be used after its Shutdown; the fixture does not delete
  // it.
  feSystem* system = nullptr;
};

TEST_F(InGameData, ThePauseMenusAudioRowReachesTheAudioScreenUnderItsInGameName) {
  auto* pause = dynamic_cast<gmScreenInGPause*>(system->GetScreen("PauseScreen"));
  ASSERT_NE(pause, nullptr);
  // The name the audio row answers with, less the "%".
  const std::string target = std::string(gmScreenInGPause::c_audioSettingsResponse).substr(1);
  // The row's answer and the screen's name are two separate constants; if they drifted apart, the
  // lookup below would miss the screen.
  ASSERT_EQ(target, gmScreenAudioOptions::c_inGameName);
  auto* audio = dynamic_cast<gmScreenAudioOptions*>(system->GetScreen(target));
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsInGame());
  EXPECT_TRUE(audio->GetRenderToOverlay()) << "drawn over the game like the pause menu";
  EXPECT_FALSE(audio->GetRenderToSurface());
  EXPECT_EQ(audio->GetDefaultFocusedItemName(), "Focus");
  EXPECT_NE(audio->GetItem("Focus"), nullptr);
  auto* help = dynamic_cast<gmItemHelpText*>(audio->GetItem("HelpText"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetShownLine1(), "KEY_HELPTEXT_AUDIO");
}

TEST_F(InGameData, TheCompanionMenusHoldTheirPanelsOneFullAndTwoHalves) {
  feScreen* pickup = system->GetScreen(gmItemExtraInfo::c_pickupScreen);
  feScreen* exchange = system->GetScreen(gmItemExtraInfo::c_exchangeScreen);
  // A cast of a null pointer gives null, so these two assertions catch a missing screen as well as
  // one of the wrong class.
  ASSERT_NE(dynamic_cast<gmScreenInGGizmitePickupMenu*>(pickup), nullptr);
  ASSERT_NE(dynamic_cast<gmScreenInGGizmiteExchangeMenu*>(exchange), nullptr);
  feItem* panel = pickup->GetItem(gmScreenInGGizmitePickupMenu::c_extraInfoItem);
  ASSERT_NE(panel, nullptr);
  // Comparing the type text pins the exact class, where a dynamic_cast would also accept a derived
  // one.
  EXPECT_STREQ(panel->GetType(), gmItemExtraInfo::Type);
  for (const char* name :
       {gmScreenInGGizmiteExchangeMenu::c_newPanelItem, gmScreenInGGizmiteExchangeMenu::c_oldPanelItem}) {
    SCOPED_TRACE(name);
    feItem* half = exchange->GetItem(name);
    ASSERT_NE(half, nullptr);
    EXPECT_STREQ(half->GetType(), gmItemExtraInfoGizmiteSmall::Type);
    // The half panels belong to the exchange menu alone, so the same names must find nothing in
    // the pick-up menu.
    EXPECT_EQ(pickup->GetItem(name), nullptr);
  }
  // Each menu keeps its invisible focus.
  for (feScreen* screen : {pickup, exchange}) EXPECT_NE(screen->GetItem("Focus"), nullptr);
}

}  // namespace
