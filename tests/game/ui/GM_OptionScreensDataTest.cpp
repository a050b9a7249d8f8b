// The sample disc's option screens as the front end reads them: each screen under its name with its class,
// help line and focus, and every text they show present in the English and the French tables.
#include "files/ST_StringTable.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenAudioOptions.h"
#include "game/ui/screens/GM_ScreenControlConfigOptions.h"
#include "game/ui/screens/GM_ScreenControlOptions.h"
#include "game/ui/screens/GM_ScreenExit.h"
#include "game/ui/screens/GM_ScreenOptions.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/framework/FE_System.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both tests read their files through `root`, a temporary data root that SetUp fills with copies
// of the sample disc's files. The dictionary manager is started before a test body runs and shut
// down after it, so neither test starts it itself.
class OptionScreensData : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    // The sample is read under "userinterface" but written under "UserInterface", the spelling the
    // test loads by; on a file system that tells case apart the two are different folders.
    for (const char* name : {"00Common.tmd", "PreGame/00PreGame.tmd", "PreGame/01Options.tdb"}) {
      root.Write(std::string("UserInterface/UIData/") + name,
                 ts::SampleDataFile(std::string("userinterface/UIData/") + name));
    }
    for (const char* language : {"English", "French"}) {
      const std::string name = std::string("Strings/") + language + ".txt";
      root.Write(name, ts::SampleDataFile(name));
    }
  }
  void TearDown() override { dbDictionaryManager::Shutdown(); }
  tsTempDataRoot root;
};

TEST_F(OptionScreensData, EveryOptionScreenIsReadUnderItsNameWithItsClassHelpLineAndFocus) {
  // The dictionary is held across Startup and released straight after it, so what is checked below
  // comes from the screens Startup built.
  dbDictionary* dictionary = dbDictionaryManager::LoadDictionary("/UserInterface/UIData/PreGame/00PreGame.tmd");
  ASSERT_NE(dictionary, nullptr);
  const std::string files[] = {"/UserInterface/UIData/PreGame/01Options", ""};
  gmUISystem::Startup(files, gmUISystemBase::DataType_Text, "OptionsScreen", false);
  dbDictionaryManager::ReleaseDictionary(dictionary);
  feSystem* system = gmUISystem::GetInstance()->GetSystem();
  const struct {
    const char* name;
    const char* type;
    const char* help;
  } screens[] = {
      {"OptionsScreen", gmScreenOptions::Type, "KEY_HELPTEXT_OPTIONS"},
      {"AudioSettings", gmScreenAudioOptions::Type, "KEY_HELPTEXT_AUDIO"},
      {"ControllerSettings", gmScreenControlOptions::Type, gmScreenControlOptions::c_helpDiagram},
      {"ControllerConfiguration", gmScreenControlConfigOptions::Type, "KEY_HELPTEXT_CONTROLLERCONFIG"},
      {"ExitScreen", gmScreenExit::Type, "KEY_HELPTEXT_EXIT"},
  };
  // Collects the help keys as copies, so they outlive the UI's shutdown and can be looked up in
  // the string tables afterwards.
  std::vector<std::string> keys;
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    feScreen* screen = system->GetScreen(s.name);
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->GetType(), s.type);
    EXPECT_TRUE(static_cast<gmScreen*>(screen)->GetRenderToSurface()) << "drawn on the room's screen texture";
    // A missing item and an item of another class both come out of the cast as null, so the one
    // assertion below covers both.
    auto* help = dynamic_cast<gmItemHelpText*>(screen->GetItem("HelpText"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetShownLine1(), s.help) << "no table yet: the key itself";
    EXPECT_NE(screen->GetItem("Focus"), nullptr);
    EXPECT_EQ(screen->GetDefaultFocusedItemName(), "Focus");
    keys.push_back(s.help);
  }
  // The name given to Startup decides which screen is active first.
  EXPECT_EQ(gmUISystem::GetInstance()->GetActiveScreen(), system->GetScreen("OptionsScreen"));
  gmUISystem::Shutdown(false);

  // What the screens write besides their help lines.
  for (const char* key : {"KEY_OPTIONS", "KEY_AUDIOSETTINGS", "KEY_CONTROLLERSETTINGS", "KEY_AUDIO_SET",
                          "KEY_MUSICVOLUME", "KEY_FXVOLUME", "KEY_CONTROLLER_SET", "KEY_CTL_SETUP", "KEY_INVERTYAXIS",
                          "KEY_VIBRATION", "KEY_LOOKSPRING", "KEY_YES", "KEY_NO", "KEY_EXITMENU", "KEY_CTL_ROBOT",
                          "KEY_CTL_VEHICLE", gmScreenControlOptions::c_helpChoices}) {
    keys.push_back(key);
  }
  for (const char* key : gmScreenControlConfigOptions::c_labelKeys) keys.push_back(key);
  for (const char* language : {"English", "French"}) {
    SCOPED_TRACE(language);
    parlix::stringtable::StringTable table;
    ASSERT_TRUE(table.SerialiseFromFilename((std::string("Strings/") + language + ".txt").c_str()));
    for (const std::string& key : keys) EXPECT_NE(table.Find(key.c_str()), nullptr) << key;
  }
}

// An untranslated text shows up as its own key, so the test fills a panel for each hero and
// expects something other than the key. It needs no list of translations and still catches a text
// missing from either language.
TEST_F(OptionScreensData, TheCharacterPanelsTextsAreInBothLanguages) {
  const char* prefixes[] = {"KEY_MI_VC_", "KEY_MI_BK_", "KEY_MI_MX_"};
  const char* names[] = {"KEY_VALCOR", "KEY_BRISKO", "KEY_MEDRIX"};
  for (const char* language : {"English", "French"}) {
    SCOPED_TRACE(language);
    parlix::stringtable::StringTable table;
    ASSERT_TRUE(table.SerialiseFromFilename((std::string("Strings/") + language + ".txt").c_str()));
    // The table becomes the default after its load was asserted, so a failed load returns with the
    // default untouched. The default is put back at the end of the pass, before this local table
    // is destroyed.
    parlix::stringtable::SetDefaultStringTable(table);
    for (unsigned short hero = 0; hero < 3; ++hero) {
      gmItemExtraInfoHeliant panel;
      panel.SetInfoHeliant(hero);
      EXPECT_NE(panel.GetTitle(), names[hero]) << hero;
      EXPECT_NE(panel.GetDescription(), std::string(names[hero]) + "_DESC") << hero;
      // Searching backwards from position 0 can match at the very start and nowhere else, so npos
      // means the line does not begin with "KEY_". A translated line with those letters further in
      // would still pass. The prefix is used in the failure message alone.
      for (int line = 0; line < gmItemExtraInfoHeliant::c_lineCount; ++line) {
        EXPECT_EQ(panel.GetLine(line).rfind("KEY_", 0), std::string::npos) << prefixes[hero] << " line " << line;
      }
    }
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
  }
}

}  // namespace
